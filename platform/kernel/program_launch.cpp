#include "platform/kernel/program_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The folder an installation of this build puts the programs in (the
// install prefix's, never a build folder): looked at last, when
// PLATFORM_PROGRAMS_DIR is not set, for copies of a program made outside
// the installation (the installer's). Nothing else is compiled in, so an
// installed program never looks into the folder it was built in, and two
// builds of the same sources in different folders are the same bytes.
#ifndef PLATFORM_INSTALLED_PROGRAMS_DIR
#define PLATFORM_INSTALLED_PROGRAMS_DIR ""
#endif

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string PlatformProgramsFolder() {
  const char* setting = std::getenv("PLATFORM_PROGRAMS_DIR");
  if (setting && *setting) return setting;
  return PLATFORM_INSTALLED_PROGRAMS_DIR;
}

std::vector<std::string> PlatformProgramFolders() {
  std::vector<std::string> folders;
  const std::string own = ProgramFolder();
  if (!own.empty()) folders.push_back(own);
  // The setting stands in for every other folder, so that it can also say
  // "nowhere else".
  const char* setting = std::getenv("PLATFORM_PROGRAMS_DIR");
  if (setting && *setting) {
    folders.emplace_back(setting);
    return folders;
  }
  // A build's program reaches the build's programs folder through the link
  // the build left beside it; without one nothing relative to the program
  // is searched, since its parent folders may be anyone's.
  if (!own.empty()) {
    const std::string link = Joined(own, kBuildProgramsLink);
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0) folders.push_back(link);
  }
  if (*PLATFORM_INSTALLED_PROGRAMS_DIR) folders.emplace_back(PLATFORM_INSTALLED_PROGRAMS_DIR);
  return folders;
}

std::string ProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string FindPlatformProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  for (const std::string& folder : PlatformProgramFolders()) {
    const std::string path = Joined(folder, name);
    if (IsExecutableFile(path)) return path;
  }
  return {};
}

bool StartDetachedProgram(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!IsExecutableFile(path)) return fail(path + ": not an executable file");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The exec result comes back through a close-on-exec pipe: nothing read
  // means the program runs; an errno means it could not start.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  const pid_t middle = ::fork();
  if (middle < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return fail(std::string("fork: ") + std::strerror(errno));
  }
  if (middle == 0) {
    // The middle process starts the program and leaves at once, so the
    // program is adopted by init and never becomes our zombie.
    ::close(pipeFds[0]);
    ::setsid();
    const pid_t child = ::fork();
    if (child == 0) {
      int err = 0;
      if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) {
        err = errno;
      } else {
        ::execv(path.c_str(), argv.data());
        err = errno;
      }
      (void)!::write(pipeFds[1], &err, sizeof err);
      ::_exit(127);
    }
    int err = child < 0 ? errno : 0;
    if (child < 0) (void)!::write(pipeFds[1], &err, sizeof err);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  do got = ::read(pipeFds[0], &err, sizeof err);
  while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (got == static_cast<ssize_t>(sizeof err))
    return fail(path + ": " + (workingFolder.empty() ? "" : "in " + workingFolder + ": ") + std::strerror(err));
  return true;
}

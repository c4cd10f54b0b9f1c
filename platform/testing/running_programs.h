// Finding processes that a test did not start itself (programs started
// detached by the program under test), so that the test can check them and
// end them:
//
//   ProcessesRunning  the processes running a program (by the file name of
//                     their executable) whose environment variable `name`
//                     is set to a value that `matches` accepts
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/testing/wait_until.h"

inline std::vector<pid_t> ProcessesRunning(const std::string& program, const std::string& name,
                                           const std::function<bool(const std::string& value)>& matches) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  const std::string setting = name + "=";
  while (dirent* entry = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    const std::string folder = "/proc/" + std::string(entry->d_name);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(folder + "/exe", error);
    if (error || exe.filename() != program) continue;
    // The environment: NAME=value entries, each ended by a NUL.
    const std::string environ = ReadAll(folder + "/environ");
    for (std::size_t at = 0; at < environ.size();) {
      std::size_t end = environ.find('\0', at);
      if (end == std::string::npos) end = environ.size();
      if (environ.compare(at, setting.size(), setting) == 0 &&
          matches(environ.substr(at + setting.size(), end - at - setting.size()))) {
        found.push_back(pid);
        break;
      }
      at = end + 1;
    }
  }
  ::closedir(proc);
  return found;
}

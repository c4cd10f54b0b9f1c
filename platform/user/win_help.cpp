// WinHelp: starts the platform's help viewer (winhelp) on the help file as
// a process of its own and returns at once, or calls the implementation a
// test installed (win_help_hook.h).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <sys/stat.h>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/program_launch.h"
#include "platform/user/user.h"
#include "platform/user/win_help_hook.h"
#include "platform/user/wm_context.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The file the viewer is to open, as a full path. A bare name is looked
// for in the current folder, then in the calling program's folder; when
// neither has it, the viewer gets the current folder's name and says that
// the file is missing.
std::string HelpFilePath(LPCSTR helpFile) {
  // The name in the file system's characters first: the drive's folder
  // the mapping puts in front is in them already.
  const std::string name = AnsiToOem(helpFile);
  std::string path;
  if (DosPathToLinux(name, path) != DOS_OK) path = name;
  if (!path.empty() && path.front() == '/') return path;
  const std::string inCurrent = Joined(CurrentFolder(), path);
  if (path.find('/') == std::string::npos && !IsRegularFile(inCurrent)) {
    const std::string inProgramFolder = Joined(ProgramFolder(), path);
    if (!ProgramFolder().empty() && IsRegularFile(inProgramFolder)) return inProgramFolder;
  }
  return inCurrent;
}

BOOL StartHelpViewer(LPCSTR helpFile, UINT command) {
  if (command == HELP_QUIT) return TRUE;  // each viewer is closed by its reader
  if (!helpFile || !*helpFile) {
    std::fprintf(stderr, "WinHelp: no help file named\n");
    return FALSE;
  }
  const std::string viewer = FindPlatformProgram("winhelp");
  if (viewer.empty()) {
    std::string searched;
    for (const std::string& folder : PlatformProgramFolders()) searched += " " + folder;
    std::fprintf(stderr, "WinHelp: the help viewer winhelp is in none of:%s (PLATFORM_PROGRAMS_DIR adds one)\n",
                 searched.c_str());
    return FALSE;
  }
  std::string error;
  if (!StartDetachedProgram(viewer, {HelpFilePath(helpFile)}, "", &error)) {
    std::fprintf(stderr, "WinHelp: the help viewer could not be started: %s\n", error.c_str());
    return FALSE;
  }
  return TRUE;
}

}  // namespace

WinHelpImplementation SetWinHelpImplementation(WinHelpImplementation impl) {
  return std::exchange(wm::Ctx().hooks.winHelp, impl);
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
  if (const WinHelpImplementation help = wm::Ctx().hooks.winHelp) return help(window, helpFile, command, data);
  return StartHelpViewer(helpFile, command);
}

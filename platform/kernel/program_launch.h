// Finding and starting the platform's own programs (the shell, the help
// viewer) from a program running on the platform.
//
//   PlatformProgramsFolder   $PLATFORM_PROGRAMS_DIR, else the folder an
//                            installation puts the programs in
//   PlatformProgramFolders   the folders searched, in order: next to the
//                            calling program (the installed layout keeps
//                            them together), then $PLATFORM_PROGRAMS_DIR
//                            or, when it is not set, the build's programs
//                            folder when the build left a link to it next
//                            to the program (<program folder>/
//                            .platform-programs) and the installation's
//                            folder
//   FindPlatformProgram      the first of those folders that has the program
//   ProgramFolder            the folder of the running program
//   StartDetachedProgram     starts a program in a folder and returns at
//                            once; it is never left as a zombie
//   StartWatchedProgram      the same, and the caller can tell meanwhile
//                            whether the program still runs, is stopped or
//                            has ended, and how (the shell's start)
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The link a build puts next to each program it makes, to the build's
// programs folder. Only someone who can write the program's own folder can
// make one, so it is trusted as much as the program itself; installations
// and the installer's copies carry none.
inline constexpr const char* kBuildProgramsLink = ".platform-programs";

std::string PlatformProgramsFolder();

// Where FindPlatformProgram looks, in order (folders not known are left out).
std::vector<std::string> PlatformProgramFolders();

// The folder of the running program's executable ("" when unknown).
std::string ProgramFolder();

// The path of the executable `name`, or "" when neither place has one.
std::string FindPlatformProgram(const std::string& name);

// Starts `path` with `arguments` (argv[1..]) in `workingFolder` (empty:
// the current folder), detached from this process. False, with a reason
// in `error`, when the program could not be started.
bool StartDetachedProgram(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, std::string* error = nullptr);

// A program started by StartWatchedProgram. A small process of ours (the
// program's parent) waits for it and reports its end; when this object goes
// that process is ended and the program, adopted by init, runs on detached.
class WatchedProgram {
 public:
  WatchedProgram() = default;
  ~WatchedProgram();
  WatchedProgram(WatchedProgram&& other) noexcept;
  WatchedProgram& operator=(WatchedProgram&& other) noexcept;
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;

  pid_t Pid() const { return pid_; }
  // True once the program has ended; `waitStatus` then gets its status as
  // waitpid() gives it, or -1 when it is not known.
  bool Ended(int* waitStatus = nullptr);
  // True while the program is stopped (by a signal, or traced).
  bool Stopped();

 private:
  friend bool StartWatchedProgram(const std::string&, const std::vector<std::string>&, const std::string&,
                                  WatchedProgram*, std::string*);
  void Release();

  pid_t pid_ = -1;
  pid_t watcher_ = -1;
  int endFd_ = -1;  // the watcher writes the wait status here
  bool ended_ = false;
  int status_ = -1;
};

// As StartDetachedProgram, and the program is watched through `started`.
bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, WatchedProgram* started, std::string* error = nullptr);

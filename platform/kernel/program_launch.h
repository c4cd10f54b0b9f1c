// Finding and starting the platform's own programs (the shell, the help
// viewer) from a program running on the platform.
//
//   PlatformProgramsFolder   where the platform's programs were built or
//                            installed: $PLATFORM_PROGRAMS_DIR, else the
//                            folder compiled in at build time
//   FindPlatformProgram      a program next to the calling program, then in
//                            the platform's programs folder
//   ProgramFolder            the folder of the running program
//   StartDetachedProgram     starts a program in a folder and returns at
//                            once; it is never left as a zombie
#pragma once

#include <string>
#include <vector>

std::string PlatformProgramsFolder();

// The folder of the running program's executable ("" when unknown).
std::string ProgramFolder();

// The path of the executable `name`, or "" when neither place has one.
std::string FindPlatformProgram(const std::string& name);

// Starts `path` with `arguments` (argv[1..]) in `workingFolder` (empty:
// the current folder), detached from this process. False, with a reason
// in `error`, when the program could not be started.
bool StartDetachedProgram(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, std::string* error = nullptr);

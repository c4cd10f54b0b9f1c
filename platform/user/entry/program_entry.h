// What every program's process entry does before its WinMain: join the
// session (unique handles, the previous instance), remember font choices
// and realized fonts between runs, then run the program. The common main()
// (main.cpp) and a program with a process entry of its own (winhelp, which
// reads its command line) both call it, so none of them starts slower or
// lonelier than the others.
#pragma once

#include <string>

#include "platform/user/program_start.h"

int RunPlatformProgram(const std::string& moduleName, ProgramEntry entry);

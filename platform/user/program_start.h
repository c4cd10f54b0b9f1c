// Starting a program on the platform: the display backend (the start
// option, else PLATFORM_DISPLAY: headless | sdl; sdl when unset; a program
// that cannot open its display stops with exit code 1, see
// platform/display/program_display.h), the show command
// from PLATFORM_SHOW (normal | minimized | maximized; normal when unset),
// the previous instance, the run-time error box, then the program's entry
//   int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// Programs define WinMain and link platform_main, whose main() does this.
// The command line is not passed on: the programs read none.
#pragma once

#include <string>

#include "platform/kernel/types.h"

using ProgramEntry = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// The entry every program defines; platform_main's main() runs it.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// The previous instance of a module (another live process of the same
// program in the session), 0 for none. The session layer installs it.
using PreviousInstanceFinder = HINSTANCE (*)(const char* moduleName);
void SetPreviousInstanceFinder(PreviousInstanceFinder finder);

// Work to do once the platform is up, before the program's entry runs
// (registering the standard control classes, joining the session...).
using StartupStep = void (*)();
void AddStartupStep(StartupStep step);

struct ProgramStartOptions {
  std::string moduleName;           // e.g. "quillet"
  std::string display;              // backend name; empty: PLATFORM_DISPLAY, else sdl
  int showCommand = -1;             // -1: from PLATFORM_SHOW
  bool keepCurrentDisplay = false;  // tests: use the display already installed
};

// Parses PLATFORM_SHOW; false (and a message in `error`) for an unknown value.
bool ShowCommandFromSetting(const char* value, int& showCommand, std::string& error);

// Sets the platform up and runs `entry`; returns its exit code. A bad
// setting (show command, unknown display name) gives a message on stderr
// and exit code 2, a display that cannot be opened exit code 1, without
// running it.
// A headless program that would wait forever gets a message and code 3.
int RunProgram(ProgramEntry entry, const ProgramStartOptions& options);

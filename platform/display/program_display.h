// The display a program runs on, chosen by the platform setting
// PLATFORM_DISPLAY: "headless" for no screen at all; "sdl" or unset for the
// real display. When the real display cannot be opened, a program stops
// with a clear message instead of running (or hanging) without windows.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

// The chosen backend, or nullptr with `error` set ("cannot open a display
// ...").
std::unique_ptr<DisplayBackend> OpenProgramDisplay(std::string* error);

// For the program entry: installs the chosen backend (UseDisplay), or
// prints the error on stderr and exits with status 1.
void UseProgramDisplayOrExit();

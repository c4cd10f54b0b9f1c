// The one place that chooses the display a program runs on:
//   RequestedDisplay  what asked for which backend: a program start option,
//                     else the platform setting PLATFORM_DISPLAY, else the
//                     default, the real display ("sdl")
//   IsDisplayBackendName  whether a name is one of the backends
//   OpenDisplay       opens it; nullptr and a message naming what asked
//                     when it cannot (never a silent headless run)
// The program entry (RunProgram) and the display accessor (Display()) both
// go through here.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

struct DisplayRequest {
  std::string name;    // "sdl" or "headless" (anything else is refused)
  std::string source;  // what asked, for messages: "PLATFORM_DISPLAY", ...
};

// `option`: the program's own start option; empty leaves the choice to
// PLATFORM_DISPLAY, and an unset or empty PLATFORM_DISPLAY means "sdl".
DisplayRequest RequestedDisplay(const std::string& option = std::string());

// Whether `name` is a display backend ("sdl", "headless").
bool IsDisplayBackendName(const std::string& name);

// The requested backend, or nullptr with `error` set ("cannot open a
// display: ...").
std::unique_ptr<DisplayBackend> OpenDisplay(const DisplayRequest& request, std::string* error);

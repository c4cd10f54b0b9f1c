/*
 * Turns a display choice into an open backend in two steps: RequestedDisplay settles a name and
 * who asked for it without checking the name, and OpenDisplay then looks it up in kBackends, the
 * table IsDisplayBackendName searches too.
 */
#include "platform/display/program_display.h"

#include <cstdlib>

#include "platform/display/headless.h"
#include "platform/display/sdl/sdl_display.h"

namespace {

constexpr const char* kDefaultDisplay = "sdl";

std::unique_ptr<DisplayBackend> OpenHeadless(std::string*) { return std::make_unique<HeadlessDisplay>(); }

struct Backend {
  const char* name;
  std::unique_ptr<DisplayBackend> (*open)(std::string* error);
};

// A new backend needs a row here, and the error text at the end of OpenDisplay, which spells out
// the names, has to follow.
constexpr Backend kBackends[] = {
    {"sdl", &OpenSdlDisplay},
    {"headless", &OpenHeadless},
};

}  // namespace

DisplayRequest RequestedDisplay(const std::string& option) {
  if (!option.empty()) return DisplayRequest{option, "the program's start option"};
  const char* setting = std::getenv("PLATFORM_DISPLAY");
  if (setting && *setting) return DisplayRequest{setting, "PLATFORM_DISPLAY"};
  return DisplayRequest{kDefaultDisplay, "the default (PLATFORM_DISPLAY unset)"};
}

bool IsDisplayBackendName(const std::string& name) {
  for (const Backend& backend : kBackends)
    if (name == backend.name) return true;
  return false;
}

std::unique_ptr<DisplayBackend> OpenDisplay(const DisplayRequest& request, std::string* error) {
  for (const Backend& backend : kBackends) {
    if (request.name != backend.name) continue;
    // Local, so open gets a valid pointer even when the caller passed no `error`.
    std::string why;
    auto display = backend.open(&why);
    if (!display && error) *error = why + " (display \"" + request.name + "\" asked for by " + request.source + ")";
    // The match ends the search even when it failed to open, so no other backend is tried in its
    // place.
    return display;
  }
  if (error)
    *error = "cannot open a display: " + request.source + " names \"" + request.name +
             "\", which is no display backend (use sdl or headless)";
  return nullptr;
}

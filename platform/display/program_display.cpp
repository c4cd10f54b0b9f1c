#include "platform/display/program_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display/headless.h"
#include "platform/display/sdl/sdl_display.h"

std::unique_ptr<DisplayBackend> OpenProgramDisplay(std::string* error) {
  const char* setting = std::getenv("PLATFORM_DISPLAY");
  const std::string name = setting && *setting ? setting : "sdl";
  if (name == "headless") return std::make_unique<HeadlessDisplay>();
  if (name == "sdl") return OpenSdlDisplay(error);
  if (error)
    *error = "cannot open a display: PLATFORM_DISPLAY='" + name +
             "' names no display backend (use sdl or headless)";
  return nullptr;
}

void UseProgramDisplayOrExit() {
  std::string error;
  std::unique_ptr<DisplayBackend> display = OpenProgramDisplay(&error);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  UseDisplay(std::move(display));
}

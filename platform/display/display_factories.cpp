// The backends built into the display library. A backend that lives in its
// own library (SDL) registers itself here with one more line.
#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/display/sdl/sdl_display.h"

void RegisterBuiltInDisplays() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDisplayFactory("headless", [] { return std::unique_ptr<DisplayBackend>(new HeadlessDisplay()); });
  RegisterDisplayFactory("sdl", [] { return OpenSdlDisplay(nullptr); });
}

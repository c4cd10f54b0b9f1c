#include "platform/display/sdl/window_class.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/program_class.h"

namespace sdl {

void NameWindowClass() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return;
  const std::string name = ProgramClassName(std::string(buffer, static_cast<size_t>(n)));
  // SDL reads these when its video subsystem starts (X11 and Wayland).
  ::setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 0);
}

}  // namespace sdl

// The yardstick for start-up and memory: a bare SDL2 window of the same
// client size as the test program's, shown through the window surface with
// the same hints, white, waiting in SDL's event wait until closed (or
// BARE_SECONDS, default 30, pass).
#include <SDL2/SDL.h>

#include <cstdlib>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Bare SDL", 24, 42, 332, 214, 0);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
  const char* seconds = std::getenv("BARE_SECONDS");
  const Uint32 end = SDL_GetTicks() + 1000u * static_cast<Uint32>(seconds ? std::atoi(seconds) : 30);
  SDL_Event e;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    if (!SDL_WaitEventTimeout(&e, 200)) continue;
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// The yardstick for start-up and memory: a bare SDL2 window of the same
// client size as the test program's, shown through the window surface with
// the same hints, white, waiting in SDL's event wait until closed (or
// BARE_SECONDS, default 30, pass). With BARE_TICK_MS set it repaints a
// 60 x 16 area every that many milliseconds, as the clock program does.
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
  const char* tickText = std::getenv("BARE_TICK_MS");
  const Uint32 tick = tickText ? static_cast<Uint32>(std::atoi(tickText)) : 0;
  Uint32 nextTick = SDL_GetTicks() + tick;
  int ticks = 0;
  SDL_Event e;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    if (tick && SDL_TICKS_PASSED(SDL_GetTicks(), nextTick)) {
      nextTick += tick;
      SDL_Rect counter{10, 10, 60, 16};
      const Uint8 shade = ++ticks % 2 ? 0 : 255;
      SDL_FillRect(surface, &counter, SDL_MapRGB(surface->format, shade, shade, shade));
      SDL_UpdateWindowSurfaceRects(window, &counter, 1);
    }
    const Uint32 now = SDL_GetTicks();
    const int wait = tick ? static_cast<int>(SDL_TICKS_PASSED(now, nextTick) ? 0 : nextTick - now) : 200;
    if (!SDL_WaitEventTimeout(&e, wait)) continue;
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

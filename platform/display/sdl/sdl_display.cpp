#include "platform/display/sdl/sdl_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/display/sdl/presentation.h"
#include "platform/display/sdl/native_text.h"
#include "platform/display/sdl/window_class.h"
#include "platform/display/sdl/x11_connection.h"
#include "platform/display/sdl/x11_errors.h"
#include "platform/display/sdl/x11_window_manager.h"

namespace {

// The size a screen must show at a scale for that scale to be chosen.
constexpr SIZE kTypicalWindow{640, 480};

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string("'") + value + "'" : std::string("unset");
}

bool IsRealDriver(const char* name) {
  return name && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
}

// Whether the window surface stores pixels as 0x??RRGGBB words, so that
// framebuffer rows can be written into it directly.
bool IsXrgbSurface(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(std::string* error) {
  // Before SDL starts: a window surface without GL, the screensaver left
  // alone, Ctrl+C left to the default handler (SDL would turn it into a
  // quit event nobody asked for), and a click on an inactive window both
  // activates it and clicks.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL would otherwise fall back to its off-screen driver when there is
  // no display; an explicit SDL_VIDEODRIVER still wins over this hint.
  // Wayland is tried only where a compositor is named (its library
  // complains on stderr otherwise).
  const bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : wayland ? "wayland" : "x11");
  sdl::ReportXErrorsInsteadOfExiting();
  sdl::EndAtOnceWhenConnectionIsLost();
  sdl::NameWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || (!IsRealDriver(SDL_GetCurrentVideoDriver()) &&
                                                     !std::getenv("SDL_VIDEODRIVER"))) {
    if (error)
      *error = std::string("cannot open a display: no X11 or Wayland display could be opened (DISPLAY ") +
               EnvText("DISPLAY") + ", WAYLAND_DISPLAY " + EnvText("WAYLAND_DISPLAY") + ": " + SDL_GetError() +
               "); set PLATFORM_DISPLAY=headless to run without a screen";
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const Uint32 wake = SDL_RegisterEvents(1);
  sdl::ScaleSources sources;
  sources.setting = std::getenv("PLATFORM_SCALE");
  sources.gdkScale = std::getenv("GDK_SCALE");
  const bool onX11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (onX11) {
    sources.desktopDpi = sdl::XftDpiFrom(sdl::DesktopResources());
    if (SDL_GetDisplayDPI(0, &sources.screenDpi, nullptr, nullptr) != 0) sources.screenDpi = 0;
  }
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = sdl::ChooseScale(sources, kTypicalWindow, SIZE{usable.w, usable.h});
  return std::unique_ptr<SdlDisplay>(new SdlDisplay(wake, scale));
}

SdlDisplay::SdlDisplay(Uint32 wakeEventType, int scale)
    : wakeEventType_(wakeEventType), scale_(scale), wakeEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SdlDisplay::~SdlDisplay() {
  StopDescriptorWaker();  // it wakes through this display
  for (auto& [id, w] : windows_) SDL_DestroyWindow(w.window);
  windows_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (wakeEvent_ >= 0) close(wakeEvent_);
}

SIZE SdlDisplay::ScreenSize() const {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  return SIZE{usable.w / scale_, usable.h / scale_};
}

SdlDisplay::NativeWindow* SdlDisplay::Find(NativeWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

SdlDisplay::NativeWindow* SdlDisplay::FindSdl(Uint32 sdlWindowId, NativeWindowId* id) {
  auto it = bySdlId_.find(sdlWindowId);
  if (it == bySdlId_.end()) return nullptr;
  if (id) *id = it->second;
  return Find(it->second);
}

void SdlDisplay::CreateNativeWindow(const NativeWindowShape& shape) {
  DestroyNativeWindow(shape.id);
  const POINT offset = sdl::ClientOffset(shape.outer, shape.surfaceSize);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (shape.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!shape.hasCaption) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* window = SDL_CreateWindow(sdl::Utf8FromPlatform(shape.title).c_str(),
                                        (shape.outer.left + offset.x) * scale_, (shape.outer.top + offset.y) * scale_,
                                        std::max(1, shape.surfaceSize.cx * scale_),
                                        std::max(1, shape.surfaceSize.cy * scale_), flags);
  if (!window) {
    // A window the system refuses stays a platform window without a
    // native one; the program keeps running.
    SDL_Log("cannot create a native window: %s", SDL_GetError());
    return;
  }
  NativeWindow& w = windows_[shape.id];
  w.window = window;
  w.shape = shape;
  bySdlId_[SDL_GetWindowID(window)] = shape.id;
  if (!x11_.display) {
    x11_ = sdl::X11ConnectionOf(window);
    ownWait_ = x11_.display != nullptr && wakeEvent_ >= 0;
  }
  if (x11_.display) IntroduceToWindowManager(w);
}

void SdlDisplay::IntroduceToWindowManager(NativeWindow& w) {
  w.xwindow = sdl::X11WindowOf(w.window);
  if (!w.xwindow) return;
  if (windowManager_ < 0) windowManager_ = sdl::HasWindowManager(x11_.display) ? 1 : 0;
  if (const NativeWindow* owner = w.shape.owner ? Find(w.shape.owner) : nullptr; owner && owner->xwindow)
    sdl::SetTransientFor(x11_.display, w.xwindow, owner->xwindow);
  if (windowManager_ != 1 || !frameRequestsAnswered_) return;
  // A manager that answers at all answers at once; one that does not is
  // not asked again.
  constexpr int kFrameAnswerMs = 500;
  if (!sdl::RequestFrameExtents(x11_.display, w.xwindow, kFrameAnswerMs, &w.frame)) {
    frameRequestsAnswered_ = false;
    return;
  }
  w.framed = true;
  MoveNative(w);
}

POINT SdlDisplay::ClientOffset(const NativeWindow& w) const {
  if (w.framed) return POINT{(w.frame.left + scale_ - 1) / scale_, (w.frame.top + scale_ - 1) / scale_};
  return sdl::ClientOffset(w.shape.outer, w.shape.surfaceSize);
}

void SdlDisplay::MoveNative(NativeWindow& w) {
  if (w.framed) {
    sdl::MoveFrameTo(x11_.display, w.xwindow, w.shape.outer.left * scale_, w.shape.outer.top * scale_);
    return;
  }
  const POINT offset = ClientOffset(w);
  SDL_SetWindowPosition(w.window, (w.shape.outer.left + offset.x) * scale_, (w.shape.outer.top + offset.y) * scale_);
}

bool SdlDisplay::WindowManagerFrame(NativeWindowId id, NativeFrame* frame) {
  NativeWindow* w = Find(id);
  if (!w || !w->framed) return false;
  auto up = [this](int v) { return (v + scale_ - 1) / scale_; };
  *frame = NativeFrame{up(w->frame.left), up(w->frame.top), up(w->frame.right), up(w->frame.bottom)};
  return true;
}

void SdlDisplay::DestroyNativeWindow(NativeWindowId id) {
  NativeWindow* w = Find(id);
  if (!w) return;
  bySdlId_.erase(SDL_GetWindowID(w->window));
  SDL_DestroyWindow(w->window);
  windows_.erase(id);
  if (focused_ == id) focused_ = 0;
}

void SdlDisplay::SetTitle(NativeWindowId id, const std::string& title) {
  if (NativeWindow* w = Find(id)) {
    w->shape.title = title;
    SDL_SetWindowTitle(w->window, sdl::Utf8FromPlatform(title).c_str());
  }
}

void SdlDisplay::SetIcon(NativeWindowId id, const Surface& image, const std::vector<bool>& mask) {
  NativeWindow* w = Find(id);
  if (!w || image.width <= 0 || image.height <= 0) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      const bool opaque = i < mask.size() ? mask[i] : true;
      row[x] = opaque ? (0xFF000000u | (image.pixels[i] & 0xFFFFFF)) : 0;
    }
  }
  SDL_SetWindowIcon(w->window, icon);
  SDL_FreeSurface(icon);
}

void SdlDisplay::SetShowState(NativeWindowId id, NativeShowState state) {
  NativeWindow* w = Find(id);
  if (!w || w->state == state) return;
  // Bring SDL's idea of the window up to date first: a window the user has
  // just iconified may still count as shown, and SDL would skip mapping it.
  SDL_PumpEvents();
  if (w->xwindow && windowManager_ == 1 && w->state == NativeShowState::Hidden) {
    // A window that is to start iconic says so before it is mapped: the
    // window manager never shows it (SDL's own show would wait for that
    // forever), and an iconify request could only follow a normal map.
    // Any other map starts normal.
    const bool firstIconic = state == NativeShowState::Minimized;
    sdl::SetInitialIconic(x11_.display, w->xwindow, firstIconic);
    if (firstIconic) {
      w->state = state;
      w->settling = false;
      sdl::MapWithoutWaiting(x11_.display, w->xwindow);
      return;
    }
  }
  // Showing a hidden window normally asks nothing of the window manager;
  // every other change is carried out by it, later.
  w->settling = !(w->state == NativeShowState::Hidden && state == NativeShowState::Normal) &&
                state != NativeShowState::Hidden;
  w->state = state;
  // SDL_ShowWindow also maps a window the window manager has iconified
  // (SDL then only knows it as hidden); it does nothing to a shown one.
  switch (state) {
    case NativeShowState::Hidden: SDL_HideWindow(w->window); break;
    case NativeShowState::Normal:
      SDL_ShowWindow(w->window);
      SDL_RestoreWindow(w->window);
      break;
    case NativeShowState::Minimized:
      SDL_ShowWindow(w->window);
      SDL_MinimizeWindow(w->window);
      break;
    case NativeShowState::Maximized:
      SDL_ShowWindow(w->window);
      SDL_MaximizeWindow(w->window);
      break;
  }
}

void SdlDisplay::Raise(NativeWindowId id) {
  // Raising asks the window manager to activate the window, which would
  // also bring an iconic one back.
  NativeWindow* w = Find(id);
  if (w && (w->state == NativeShowState::Normal || w->state == NativeShowState::Maximized)) SDL_RaiseWindow(w->window);
}

void SdlDisplay::Place(NativeWindowId id, const RECT& outer, SIZE surfaceSize) {
  NativeWindow* w = Find(id);
  if (!w) return;
  const POINT oldOffset = ClientOffset(*w);
  const POINT oldClient{w->shape.outer.left + oldOffset.x, w->shape.outer.top + oldOffset.y};
  const bool resized = surfaceSize.cx != w->shape.surfaceSize.cx || surfaceSize.cy != w->shape.surfaceSize.cy;
  w->shape.outer = outer;
  w->shape.surfaceSize = surfaceSize;
  const POINT offset = ClientOffset(*w);
  const bool moved = outer.left + offset.x != oldClient.x || outer.top + offset.y != oldClient.y;
  // A maximised window is placed by the window manager.
  if (w->state == NativeShowState::Maximized) return;
  if (resized) {
    SDL_SetWindowSize(w->window, std::max(1, surfaceSize.cx * scale_), std::max(1, surfaceSize.cy * scale_));
    // The window manager presents the resized surface next.
    w->surfaceLost = true;
  }
  // A framed window is placed again after any resize too: SDL may move a
  // fixed-size window while it changes its size limits.
  if (moved || (resized && w->framed)) MoveNative(*w);
}

// Nothing of the surface is kept here: what a lost window surface needs
// again comes from the window manager's own surface (LoseSurface).
void SdlDisplay::Present(NativeWindowId id, const Surface& surface, const std::vector<RECT>& changed) {
  NativeWindow* w = Find(id);
  if (!w) return;
  if (w->surfaceLost || w->shownSize.cx != surface.width || w->shownSize.cy != surface.height) {
    w->surfaceLost = false;
    w->shownSize = SIZE{surface.width, surface.height};
    // Beyond the surface (a window manager that made the window larger)
    // the native window is grey.
    if (SDL_Surface* target = SDL_GetWindowSurface(w->window))
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0xC0, 0xC0, 0xC0));
    Blit(*w, surface, {RECT{0, 0, surface.width, surface.height}}, true);
    return;
  }
  Blit(*w, surface, changed, false);
}

void SdlDisplay::LoseSurface(NativeWindowId id, NativeWindow& w) {
  if (w.surfaceLost) return;  // already asked for
  w.surfaceLost = true;
  ready_.push_back(EventFor(id, DisplayEvent::Kind::Exposed));
}

void SdlDisplay::Blit(NativeWindow& w, const Surface& source, const std::vector<RECT>& rects, bool wholeWindow) {
  SDL_Surface* target = SDL_GetWindowSurface(w.window);
  if (!target || source.width <= 0) return;
  // The window surface may be larger than asked (HiDPI back ends, window
  // managers): scale by the whole number that fits.
  const int scale = std::max(1, std::min(target->w / std::max(1, source.width), target->h / std::max(1, source.height)));
  const bool direct = IsXrgbSurface(target);
  SDL_Surface* staging = direct ? target
                                : SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
  if (!staging) return;
  const Uint32 alpha = direct ? target->format->Amask : 0;
  std::vector<SDL_Rect> updates;
  updates.reserve(rects.size());
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  for (const RECT& raw : rects) {
    const RECT r = sdl::ClipToSurface(raw, source.width, source.height);
    if (r.left == r.right) continue;
    sdl::CopyScaled(source, r, scale, alpha, staging->pixels, staging->w, staging->h, staging->pitch);
    SDL_Rect u{r.left * scale, r.top * scale, (r.right - r.left) * scale, (r.bottom - r.top) * scale};
    if (!direct) SDL_BlitSurface(staging, &u, target, &u);
    updates.push_back(u);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!direct) SDL_FreeSurface(staging);
  if (wholeWindow) SDL_UpdateWindowSurface(w.window);
  else if (!updates.empty()) SDL_UpdateWindowSurfaceRects(w.window, updates.data(), static_cast<int>(updates.size()));
}

POINT SdlDisplay::ToSurface(NativeWindow& w, int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(w.window, &width, &height);
  const int sw = std::max(1, w.shape.surfaceSize.cx), sh = std::max(1, w.shape.surfaceSize.cy);
  // Window coordinates run over the scaled surface; whole-number division
  // keeps every native pixel of a block on the same surface pixel.
  const int scaleX = std::max(1, width / sw), scaleY = std::max(1, height / sh);
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return POINT{floorDiv(x, scaleX), floorDiv(y, scaleY)};
}

NativeShowState SdlDisplay::ActualState(NativeWindow& w) {
  // An iconified window is unmapped too: minimised comes before hidden.
  const Uint32 flags = SDL_GetWindowFlags(w.window);
  if (flags & SDL_WINDOW_MINIMIZED) return NativeShowState::Minimized;
  if (flags & SDL_WINDOW_HIDDEN) return NativeShowState::Hidden;
  if (flags & SDL_WINDOW_MAXIMIZED) return NativeShowState::Maximized;
  return NativeShowState::Normal;
}

std::string SdlDisplay::GetClipboardText() {
  char* text = SDL_GetClipboardText();
  if (!text) return std::string();
  std::string result = sdl::PlatformLineBreaks(sdl::PlatformFromUtf8(text));
  SDL_free(text);
  return result;
}

void SdlDisplay::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(sdl::Utf8FromPlatform(sdl::NativeLineBreaks(text)).c_str());
}

// SDL has no bell. On X11 the server rings it (the desktop may play a sound
// or flash instead, as the user set it); elsewhere, and before the first
// window brings the connection, the beep is silent.
void SdlDisplay::Bell() {
  if (x11_.display) sdl::RingBell(x11_);
}

std::unique_ptr<DisplayBackend> OpenSdlDisplay(std::string* error) { return SdlDisplay::Open(error); }

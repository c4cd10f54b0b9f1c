// SDL events to the platform's display events, and the one wait.
#include <algorithm>
#include <cstdint>
#include <unistd.h>

#include "platform/display/sdl/key_map.h"
#include "platform/display/sdl/presentation.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/native_text.h"
#include "platform/display/sdl/x11_connection.h"

using Kind = DisplayEvent::Kind;

DisplayEvent SdlDisplay::EventFor(NativeWindowId id, Kind kind) {
  DisplayEvent e;
  e.kind = kind;
  e.window = id;
  return e;
}

bool SdlDisplay::PollNative(DisplayEvent& event) {
  bool read = false;
  while (ready_.empty()) {
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      Translate(e);
      continue;
    }
    // SDL's queue is empty: have SDL read the display, unless it just did
    // at the end of a wait or the X connection has nothing (one poll instead
    // of SDL's several reads; what Xlib has buffered is read by the wait).
    if (read) return false;
    read = true;
    const bool quiet = x11_.fd >= 0 && (sdlJustRead_ || !sdl::HasInput(x11_.fd));
    sdlJustRead_ = false;
    if (quiet) return false;
    SDL_PumpEvents();
  }
  event = ready_.front();
  ready_.pop_front();
  return true;
}

bool SdlDisplay::WaitNative(int timeoutMs) {
  if (!ready_.empty()) return false;
  sdlJustRead_ = true;
  if (!ownWait_) {
    // Blocks in SDL's wait on the display connection; a wake is an event.
    SDL_WaitEventTimeout(nullptr, timeoutMs < 0 ? -1 : timeoutMs);
    return false;
  }
  // As SDL's wait does: read the connection, wait only when nothing came,
  // and read again after.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
  const sdl::WaitResult result =
      sdl::WaitForInput(x11_, wakeEvent_, WatchedDescriptor(), timeoutMs < 0 ? -1 : timeoutMs);
  if (result.woken) {
    // Read before the flag is cleared: a wake skipped in between found the
    // flag set while this loop was already on its way to fetch.
    std::uint64_t count = 0;
    if (read(wakeEvent_, &count, sizeof count) < 0) {
    }
    wakePending_ = false;
  }
  SDL_PumpEvents();
  return result.watchedReadable;
}

void SdlDisplay::WakeNative() {
  // One wake in flight is enough, however often others call.
  if (wakePending_.exchange(true)) return;
  if (ownWait_) {
    const std::uint64_t one = 1;
    if (write(wakeEvent_, &one, sizeof one) != sizeof one) wakePending_ = false;
    return;
  }
  SDL_Event e{};
  e.type = wakeEventType_;
  if (SDL_PushEvent(&e) != 1) wakePending_ = false;
}

void SdlDisplay::Translate(const SDL_Event& e) {
  if (e.type == wakeEventType_) {
    wakePending_ = false;
    return;
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(e); break;
    case SDL_TEXTINPUT: TranslateText(e); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: TranslateMouse(e); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(e); break;
    default: break;  // SDL_QUIT among others: each window's close is its own
  }
}

void SdlDisplay::TranslateKey(const SDL_Event& e) {
  NativeWindowId id = 0;
  if (!FindSdl(e.key.windowID, &id)) id = focused_;
  const UINT vk = sdl::VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
  if (vk == 0) return;  // its text, if any, still comes as a text event
  if (e.type == SDL_KEYUP) {
    DisplayEvent up = EventFor(id, Kind::KeyUp);
    up.virtualKey = vk;
    ready_.push_back(up);
    return;
  }
  DisplayEvent down = EventFor(id, Kind::KeyDown);
  down.virtualKey = vk;
  down.repeat = e.key.repeat != 0;
  down.typed = sdl::TypedByKey(vk, e.key.keysym.mod);
  // SDL sends the key's text as the very next event: attach a character
  // of one byte to the key, as the platform's keyboard does. A character
  // of several bytes (UTF-8) stays a text event: its bytes follow the key
  // as characters of their own.
  SDL_Event next;
  if (down.typed == 0 && !sdl::TextBelongsToKey(e.key.keysym.mod) &&
      SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
    const std::string text = sdl::PlatformFromUtf8(next.text.text);
    if (text.size() <= 1) {
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
      if (!text.empty()) down.typed = static_cast<BYTE>(text[0]);
    }
  }
  ready_.push_back(down);
}

void SdlDisplay::TranslateText(const SDL_Event& e) {
  // Ctrl and Alt combinations were typed by their key already.
  if (sdl::TextBelongsToKey(static_cast<Uint16>(SDL_GetModState()))) return;
  NativeWindowId id = 0;
  if (!FindSdl(e.text.windowID, &id)) id = focused_;
  for (char c : sdl::PlatformFromUtf8(e.text.text)) {
    DisplayEvent typed = EventFor(id, Kind::Char);
    typed.typed = static_cast<BYTE>(c);
    ready_.push_back(typed);
  }
}

void SdlDisplay::TranslateMouse(const SDL_Event& e) {
  const Uint32 windowId = e.type == SDL_MOUSEMOTION ? e.motion.windowID
                          : e.type == SDL_MOUSEWHEEL ? e.wheel.windowID
                                                     : e.button.windowID;
  NativeWindowId id = 0;
  NativeWindow* w = FindSdl(windowId, &id);
  if (!w) return;
  if (e.type == SDL_MOUSEWHEEL) {
    DisplayEvent wheel = EventFor(id, Kind::Wheel);
    const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
    if (notches == 0) return;
    wheel.wheel = notches * 120;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    w->mouse = ToSurface(*w, e.wheel.mouseX, e.wheel.mouseY);
#endif
    wheel.x = w->mouse.x;
    wheel.y = w->mouse.y;
    ready_.push_back(wheel);
    return;
  }
  const bool motion = e.type == SDL_MOUSEMOTION;
  w->mouse = ToSurface(*w, motion ? e.motion.x : e.button.x, motion ? e.motion.y : e.button.y);
  if (motion) {
    DisplayEvent move = EventFor(id, Kind::MouseMove);
    move.x = w->mouse.x;
    move.y = w->mouse.y;
    ready_.push_back(move);
    return;
  }
  int button = -1;
  if (e.button.button == SDL_BUTTON_LEFT) button = 0;
  if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
  if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
  if (button < 0) return;
  // The user works with the window: the window manager is done with
  // whatever state change the platform asked for.
  w->settling = false;
  DisplayEvent press = EventFor(id, e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp);
  press.button = button;
  press.x = w->mouse.x;
  press.y = w->mouse.y;
  ready_.push_back(press);
}

void SdlDisplay::TranslateWindowEvent(const SDL_Event& e) {
  NativeWindowId id = 0;
  NativeWindow* w = FindSdl(e.window.windowID, &id);
  if (!w) return;
  // Any sign that the window manager has carried out the platform's last
  // change (SDL may already show the state before the manager confirms it,
  // and the confirmation then comes as a move or resize) ends the settling.
  const bool wasSettling = w->settling;
  if (w->settling && ActualState(*w) == w->state) w->settling = false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: ready_.push_back(EventFor(id, Kind::CloseRequest)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = id;
      ready_.push_back(EventFor(id, Kind::FocusGained));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ready_.push_back(EventFor(id, Kind::FocusLost)); break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (w->surfaceLost) ready_.push_back(EventFor(id, Kind::Exposed));
      else SDL_UpdateWindowSurface(w->window);
      break;
    // A window that started iconic was mapped by the window manager, not
    // through SDL, which then only says it is shown when it is restored.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      // The platform's record rules: until the window manager has reached
      // the state the platform asked for, its events are echoes; after
      // that, a different state is the user's doing.
      if (w->state == NativeShowState::Hidden || wasSettling) break;
      const NativeShowState actual = ActualState(*w);
      if (actual == w->state || actual == NativeShowState::Hidden) break;
      w->state = actual;
      DisplayEvent changed = EventFor(id, Kind::StateChanged);
      changed.state = actual;
      ready_.push_back(changed);
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const SIZE wanted{e.window.data1 / scale_, e.window.data2 / scale_};
      const bool echo = wanted.cx == w->shape.surfaceSize.cx && wanted.cy == w->shape.surfaceSize.cy;
      // Only a window the user may size follows the window manager; a
      // fixed one keeps its layout (the rest of the native area is grey).
      if (!echo && w->shape.resizable && wanted.cx > 0 && wanted.cy > 0) {
        DisplayEvent resized = EventFor(id, Kind::Resized);
        resized.width = wanted.cx;
        resized.height = wanted.cy;
        ready_.push_back(resized);
        w->surfaceLost = true;  // the window manager presents the new size
      } else {
        LoseSurface(id, *w);
      }
      break;
    }
    case SDL_WINDOWEVENT_MOVED: {
      // An unmapped window's position is where its frame is to go, not
      // where the window manager put the window inside it.
      if (w->framed && (SDL_GetWindowFlags(w->window) & SDL_WINDOW_HIDDEN)) break;
      const POINT offset = ClientOffset(*w);
      const int left = e.window.data1 / scale_ - offset.x, top = e.window.data2 / scale_ - offset.y;
      if (left == w->shape.outer.left && top == w->shape.outer.top) break;
      const int width = w->shape.outer.right - w->shape.outer.left, height = w->shape.outer.bottom - w->shape.outer.top;
      w->shape.outer = RECT{left, top, left + width, top + height};
      DisplayEvent moved = EventFor(id, Kind::Moved);
      moved.x = left;
      moved.y = top;
      ready_.push_back(moved);
      break;
    }
    default: break;
  }
}

/*
 * Keeps a record for each window in memory and turns scripted calls into display events, so a
 * message loop can run with no screen. Calls from the program change the records in windows_ and
 * the order in stacking_, and calls naming an unknown id change nothing. Scripted input takes the
 * other way: it goes through Inject as events and leaves those records alone. WaitNative joins the
 * idle hook, the wake flag with its eventfd, a watched descriptor and the clock to decide when a
 * wait ends.
 */
#include "platform/display/headless.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/display/virtual_keys.h"
#include "platform/kernel/clock.h"

namespace {

// Colours have the form 0x00BBGGRR, so a value with its top byte set cannot be mistaken for a
// presented pixel.
constexpr COLORREF kNoPixel = 0xFFFFFFFF;

// Virtual keys of the characters that have a key of their own on a US layout.
UINT KeyOfChar(BYTE c) {
  // Both cases of a letter share the key of the capital: 'a' and 'A' both give 0x41. The case
  // travels separately, as the typed byte and a shift press.
  if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  switch (c) {
    case ' ': return 0x20;
    case '\r': return 0x0D;
    case '\t': return 0x09;
    case '\b': return 0x08;
    case 0x1B: return 0x1B;
    // Zero tells TypeText to send a bare Char event, as for '!' or a byte above 0x7F.
    default: return 0;
  }
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(SIZE screen)
    : screen_(screen), wakeEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeEvent_ < 0) throw std::runtime_error("headless display: no eventfd for its wait");
}

HeadlessDisplay::~HeadlessDisplay() { close(wakeEvent_); }

void HeadlessDisplay::CreateNativeWindow(const NativeWindowShape& shape) {
  // An id used before keeps its record: shape, state and framebuffer are set anew here, while the
  // counters and the icon stay.
  NativeWindow& window = windows_[shape.id];
  window.shape = shape;
  window.state = NativeShowState::Hidden;
  window.framebuffer.Resize(shape.surfaceSize.cx, shape.surfaceSize.cy, 0);
  // Erasing first keeps each id in the order at most once, even when it is created again.
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), shape.id), stacking_.end());
  stacking_.insert(stacking_.begin(), shape.id);
}

void HeadlessDisplay::DestroyNativeWindow(NativeWindowId id) {
  windows_.erase(id);
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), id), stacking_.end());
}

void HeadlessDisplay::SetTitle(NativeWindowId id, const std::string& title) {
  if (auto it = windows_.find(id); it != windows_.end()) it->second.shape.title = title;
}

void HeadlessDisplay::SetIcon(NativeWindowId id, const Surface& image, const std::vector<bool>& mask) {
  if (auto it = windows_.find(id); it != windows_.end()) {
    it->second.hasIcon = true;
    it->second.icon = image;
    it->second.iconMask = mask;
  }
}

void HeadlessDisplay::SetShowState(NativeWindowId id, NativeShowState state) {
  if (auto it = windows_.find(id); it != windows_.end()) it->second.state = state;
}

void HeadlessDisplay::Raise(NativeWindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  ++it->second.raiseCount;
  // Moves the id to the front and keeps the order of the others: 1, 2, 3 becomes 3, 1, 2 when 3 is
  // raised.
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), id), stacking_.end());
  stacking_.insert(stacking_.begin(), id);
}

void HeadlessDisplay::Place(NativeWindowId id, const RECT& outer, SIZE surfaceSize) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.shape.outer = outer;
  it->second.shape.surfaceSize = surfaceSize;
  // Only a new size touches the framebuffer, so a window that merely moves keeps the pixels
  // presented so far.
  if (it->second.framebuffer.width != surfaceSize.cx || it->second.framebuffer.height != surfaceSize.cy)
    it->second.framebuffer.Resize(surfaceSize.cx, surfaceSize.cy, 0);
}

// Returns false, leaving the frame untouched, until FrameNewWindows has been called. After that, a
// window without a caption gets an empty frame and still returns true.
bool HeadlessDisplay::WindowManagerFrame(NativeWindowId id, NativeFrame* frame) {
  auto it = windows_.find(id);
  if (!framesWindows_ || it == windows_.end()) return false;
  *frame = it->second.shape.hasCaption ? managerFrame_ : NativeFrame{};
  return true;
}

// The copy of every presented pixel: on a cache line of its own, so that
// the tests' and benchmarks' times do not depend on where the linker puts
// it (a sixth longer for the same instructions 48 bytes past a line's start).
__attribute__((aligned(64))) void HeadlessDisplay::Present(NativeWindowId id, const Surface& surface,
                                                           const std::vector<RECT>& changed) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  Surface& target = it->second.framebuffer;
  // After a size mismatch the old pixels cannot be patched, so the whole surface is copied and the
  // rectangles are ignored.
  if (target.width != surface.width || target.height != surface.height) {
    target = surface;
  } else {
    for (const RECT& r : changed) {
      // Clips to the surface: on one 100 wide, a rectangle from -5 to 120 copies columns 0 to 99.
      // One lying wholly outside gives an empty range and copies nothing.
      const int left = std::max(0, r.left), right = std::min(surface.width, r.right);
      const int top = std::max(0, r.top), bottom = std::min(surface.height, r.bottom);
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
          target.pixels[static_cast<std::size_t>(y) * target.width + x] = surface.At(x, y);
    }
  }
  ++it->second.presentCount;
  // Kept as passed in, before clipping, so tests see exactly what the caller named.
  it->second.lastChanged = changed;
}

std::string HeadlessDisplay::GetClipboardText() { return clipboard_; }
void HeadlessDisplay::SetClipboardText(const std::string& text) { clipboard_ = text; }

void HeadlessDisplay::SetIdleHook(IdleHook hook) { idleHook_ = std::move(hook); }
void HeadlessDisplay::SetExternalWakeSource(bool present) { externalWakeSource_ = present; }

// The pointer stays good while other windows come and go, since map nodes do not move, but ends
// with DestroyNativeWindow for this id.
const HeadlessDisplay::NativeWindow* HeadlessDisplay::Find(NativeWindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

COLORREF HeadlessDisplay::Pixel(NativeWindowId id, int x, int y) const {
  const NativeWindow* window = Find(id);
  if (!window || x < 0 || y < 0 || x >= window->framebuffer.width || y >= window->framebuffer.height)
    return kNoPixel;
  return ColorFromPixel(window->framebuffer.At(x, y));
}

UINT HeadlessDisplay::VirtualKeyForChar(BYTE c) { return KeyOfChar(c); }

void HeadlessDisplay::KeyDown(NativeWindowId id, UINT virtualKey, BYTE typed) {
  Inject({.kind = DisplayEvent::Kind::KeyDown, .window = id, .virtualKey = virtualKey, .typed = typed});
}

void HeadlessDisplay::KeyUp(NativeWindowId id, UINT virtualKey) {
  Inject({.kind = DisplayEvent::Kind::KeyUp, .window = id, .virtualKey = virtualKey});
}

// Passes no typed byte, unlike TypeText, so the key event carries 0.
void HeadlessDisplay::PressKey(NativeWindowId id, UINT virtualKey) {
  KeyDown(id, virtualKey);
  KeyUp(id, virtualKey);
}

void HeadlessDisplay::TypeText(NativeWindowId id, const std::string& text) {
  for (char ch : text) {
    const BYTE c = static_cast<BYTE>(ch);
    const UINT key = KeyOfChar(c);
    if (key == 0) {
      Inject({.kind = DisplayEvent::Kind::Char, .window = id, .typed = c});
      continue;
    }
    // Only capitals need shift here, because KeyOfChar knows no shifted symbols. "Hi" gives shift
    // down, 0x48 down typing 'H', 0x48 up, shift up, then 0x49 down typing 'i' and up.
    const bool shifted = c >= 'A' && c <= 'Z';
    if (shifted) KeyDown(id, VK_SHIFT);
    KeyDown(id, key, c);
    KeyUp(id, key);
    if (shifted) KeyUp(id, VK_SHIFT);
  }
}

void HeadlessDisplay::MouseDown(NativeWindowId id, int x, int y, int button) {
  Inject({.kind = DisplayEvent::Kind::MouseDown, .window = id, .button = button, .x = x, .y = y});
}

void HeadlessDisplay::MouseUp(NativeWindowId id, int x, int y, int button) {
  Inject({.kind = DisplayEvent::Kind::MouseUp, .window = id, .button = button, .x = x, .y = y});
}

void HeadlessDisplay::MouseMove(NativeWindowId id, int x, int y) {
  Inject({.kind = DisplayEvent::Kind::MouseMove, .window = id, .x = x, .y = y});
}

void HeadlessDisplay::Wheel(NativeWindowId id, int x, int y, int delta) {
  Inject({.kind = DisplayEvent::Kind::Wheel, .window = id, .x = x, .y = y, .wheel = delta});
}

void HeadlessDisplay::Click(NativeWindowId id, int x, int y, int button) {
  MouseMove(id, x, y);
  MouseDown(id, x, y, button);
  MouseUp(id, x, y, button);
}

void HeadlessDisplay::Activate(NativeWindowId id) {
  Inject({.kind = DisplayEvent::Kind::FocusGained, .window = id});
}

void HeadlessDisplay::RequestClose(NativeWindowId id) {
  Inject({.kind = DisplayEvent::Kind::CloseRequest, .window = id});
}

// Only reports the change; the stored state moves when SetShowState is called.
void HeadlessDisplay::UserSetState(NativeWindowId id, NativeShowState state) {
  Inject({.kind = DisplayEvent::Kind::StateChanged, .window = id, .state = state});
}

// There is no native event source to ask, as scripted events come in through Inject.
bool HeadlessDisplay::PollNative(DisplayEvent&) { return false; }

// Returns true only when the watched descriptor is ready; a wake, a busy hook and a timeout all
// return false.
bool HeadlessDisplay::WaitNative(int timeoutMs) {
  auto takeWake = [this] {
    // The flag must be cleared before the count is read. The other way round, a wake arriving
    // between the two would find the flag still set, write nothing, and then be wiped out.
    woken_ = false;
    std::uint64_t count = 0;
    // The read may find no count, when the waker has set the flag but not yet written. The
    // descriptor does not block, so that is harmless: the late count just ends a later poll early.
    if (read(wakeEvent_, &count, sizeof count) < 0) {
    }
  };
  if (woken_) {
    takeWake();
    return false;
  }
  if (idleHook_) {
    ++idleCalls_;
    if (idleHook_()) return false;
    // A hook may script input and still return false; that input has to be handled before any wait
    // or stall.
    if (HasInjected()) return false;
  }
  const int watched = WatchedDescriptor();
  if (timeoutMs < 0 && !externalWakeSource_ && watched < 0)
    throw HeadlessStall(
        "headless display: the message loop would wait forever (no input, no posted message, "
        "no timer, and the idle hook did nothing)");
  const bool jumpClock = timeoutMs >= 0 && IsVirtualClock();
  pollfd fds[2] = {{wakeEvent_, POLLIN, 0}, {watched, POLLIN, 0}};
  // With the virtual clock nothing is waited for: the clock jumps to the
  // timer, unless the watched descriptor has something now.
  if (poll(fds, watched >= 0 ? 2 : 1, jumpClock ? 0 : timeoutMs) < 0 && errno != EINTR) return false;
  if (fds[0].revents) takeWake();
  // Hang-up and error count as readable too, so the caller gets to look at a descriptor that has
  // closed.
  const bool readable = watched >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR));
  // Time moves only when nothing else ended the wait: with a timer due in 200 ms and both
  // descriptors quiet, the clock advances by 200 at once.
  if (jumpClock && !readable && !fds[0].revents) AdvanceVirtualClock(static_cast<DWORD>(timeoutMs));
  return readable;
}

void HeadlessDisplay::WakeNative() {
  // One count in flight is enough, however often others call.
  if (woken_.exchange(true)) return;
  const std::uint64_t one = 1;
  if (write(wakeEvent_, &one, sizeof one) < 0) {
  }
}

HeadlessDisplay* Headless() {
  if (!HasDisplay()) return nullptr;
  // The cast yields nullptr when the display in use is of another type.
  return dynamic_cast<HeadlessDisplay*>(&Display());
}

// The window manager's process-wide state, in one place: everything
// platform/user keeps for the whole process is a member of one wm::Context,
// reached through wm::Ctx(). What a control or service keeps for one window
// is not here: it is on that window's record (window_state.h).
//
// INDEX
//   [1] Queue           posted messages, the quit flag, the message being handled
//   [2] Remote          other processes: the session's hooks, their posts
//                       waiting, the sends being answered, when to look again
//   [3] Input           display events not yet taken, their messages, the
//                       cursor, the last press (for double clicks)
//   [4] Focus           focus, active window, capture, key states
//   [5] Timers          timers by window and id, the next thread timer id
//   [6] Painting        open device contexts, the last present
//   [7] FrameTracking   a child window being moved or sized by the mouse
//   [8] Clipboard       whether the clipboard is open
//   [9] Tokens          pointers as 32-bit numbers and the numbers of other
//                       processes held as foreign (far_pointer.h)
//  [10] Context         the sections together; Ctx(), ResetContext()
//
// LIFE
//   The context is made on first use. ResetContext() (tests, through
//   ResetToHeadless) destroys every window, then puts a fresh context in
//   place whole: whatever a member holds, a reset drops it, with no list of
//   reset calls to keep. At exit the context is destroyed as one.
//
// Internal to platform/user (and platform/testing, which resets it).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user.h"

namespace wm {

// ------------------------------------------------------------ [1] Queue

// A queued message; `foreign` when another process (`sender`) posted it
// (its lParam is then held as foreign, far_pointer.h, until it has been
// handled).
struct QueuedMessage {
  MSG msg;
  bool foreign = false;
  int sender = 0;
};

struct MessageQueue {
  std::deque<QueuedMessage> posted;
  // A message from another process taken from the queue and not yet
  // dispatched; its lParam stays held as foreign until then.
  std::optional<MSG> fetchedForeign;
  bool quitPending = false;
  int quitCode = 0;
  DWORD messageTime = 0;  // GetMessageTime: of the message being dispatched
  DWORD messagePos = 0;   // GetMessagePos
  // Messages of other processes being dispatched inside one another (each
  // procedure running a modal loop that takes the next).
  int foreignPostDepth = 0;
};

// ----------------------------------------------------------- [2] Remote

// A message another process posted, not yet merged into the queue.
struct PostFromRemote {
  MSG msg;
  int sender = 0;
  std::size_t counted = 0;  // a broadcast counts once per copy it will make
};

struct RemoteState {
  RemoteWindowHooks hooks;  // installed by the session layer
  bool hooksInstalled = false;
  std::deque<PostFromRemote> inbox;
  // Messages of other processes waiting (in the inbox or the queue), by
  // sending process and in all: the session reads no more posts from a
  // process while its count or the whole is at its bound.
  std::unordered_map<int, std::size_t> waitingBySender;
  std::size_t waitingInAll = 0;
  int sendsBeingHandled = 0;  // InSendMessage
  // The session's descriptor was found readable (or room came free): the
  // next fetch looks at other processes; otherwise every few fetches.
  bool readable = true;
  int fetchesSinceLook = 0;
};

// ------------------------------------------------------------ [3] Input

// The last button press, for telling a double click.
struct LastPress {
  HWND hwnd = 0;
  int button = -1;
  DWORD time = 0;
  POINT at;
  bool valid = false;
};

struct InputState {
  std::deque<DisplayEvent> raw;  // input events read from the display
  std::deque<MSG> translated;    // input turned into messages, not yet taken
  POINT cursor;                  // screen position of the last mouse event taken
  LastPress lastPress;
};

// ------------------------------------------------------------ [4] Focus

struct FocusState {
  HWND focusWindow = 0;
  HWND activeWindow = 0;
  HWND captureWindow = 0;
  std::array<BYTE, 256> keys{};       // as of the message being handled (GetKeyState)
  std::array<BYTE, 256> asyncKeys{};  // as of the latest input event (GetAsyncKeyState)
};

// ----------------------------------------------------------- [5] Timers

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

struct TimerTable {
  std::vector<Timer> timers;
  UINT nextThreadTimerId = 0x7F00;  // ids of timers without a window
};

// --------------------------------------------------------- [6] Painting

// A device context the window manager handed out for a window.
struct OpenContext {
  HWND window = 0;
  HWND top = 0;
  RECT bounds;  // surface coordinates that drawing may touch
};

struct PaintState {
  std::unordered_map<HDC, OpenContext> openContexts;
  std::chrono::steady_clock::time_point lastPresent;
};

// ---------------------------------------------------- [7] FrameTracking

// A child window moved (caption) or sized (frame) by the mouse.
struct FrameTracking {
  bool active = false;
  HWND hwnd = 0;
  LRESULT hit = HTNOWHERE;
  POINT start;
  RECT startRect;
};

// -------------------------------------------------------- [8] Clipboard

struct ClipboardState {
  bool open = false;
};

// ----------------------------------------------------------- [9] Tokens

struct TokenSlot {
  const void* pointer = nullptr;
  std::uint32_t token = 0;
};

struct TokenTable {
  static constexpr std::uint32_t kSlots = 1u << 16;
  TokenTable();
  // Any thread may turn pointers into tokens and back.
  std::mutex mutex;
  // kSlots slots, a token in slot token % kSlots. From calloc: a block this
  // large comes zeroed from the system, and a program keeps resident only
  // the pages its tokens touch.
  std::unique_ptr<TokenSlot[], void (*)(void*)> slots;
  std::unordered_map<const void*, std::uint32_t> recent;  // the live token of a pointer
  // Numbers from other processes, with how many of their messages still
  // wait or are being handled.
  std::unordered_map<std::uint32_t, int> foreign;
  std::uint32_t next = 1;
};

// --------------------------------------------------------- [10] Context

struct Context {
  MessageQueue queue;
  RemoteState remote;
  InputState input;
  FocusState focus;
  TimerTable timers;
  PaintState painting;
  FrameTracking frameTracking;
  ClipboardState clipboard;
  TokenTable tokens;
};

namespace context_detail {
extern Context* current;
Context& MakeFirst();
}  // namespace context_detail

// The context of this process, made on first use.
inline Context& Ctx() {
  Context* c = context_detail::current;
  return c ? *c : context_detail::MakeFirst();
}

// Back to a fresh platform, for tests: every top-level window is destroyed
// (its procedures hear it, as at a program's end), the session's hooks are
// removed (so the display stops watching for other processes), and a new
// context takes the old one's place as a whole.
void ResetContext();

}  // namespace wm

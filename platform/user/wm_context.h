// The window manager's process-wide state, in one place: everything
// platform/user keeps for the whole process is a member of one wm::Context,
// reached through wm::Ctx(). What a control or service keeps for one window
// is not here: it is on that window's record (window_state.h).
//
// INDEX (section: type, the member of Context that holds it)
//   [1]  Registry           registry       what start-up code puts in place
//        before main (the standard parts, start-up steps, compiled-in
//        resources) and what stays valid for the whole process (window
//        procedure numbers, colour brushes): kept by every reset
//   [2]  WindowTable        windows        window records, top-level
//        z-order, local handle numbers, where the next default window goes
//   [3]  ClassTable         classes        window classes by name, atoms
//   [4]  MessageQueue       queue          posted messages, the quit flag,
//        the message being dispatched
//   [5]  RemoteState        remote         other processes: the session's
//        hooks, their posts waiting, the sends being answered, when to look
//   [6]  InputState         input          display events not yet taken,
//        their messages, the cursor, the last press (for double clicks)
//   [7]  FocusState         focus          focus, active window, capture,
//        key states
//   [8]  TimerTable         timers         timers by window and id, the
//        next thread timer id
//   [9]  PaintState         painting       open device contexts, the last
//        present
//   [10] FrameTracking      frameTracking  a child window being moved or
//        sized by the mouse
//   [11] MenuState          menus          menu handles and their items,
//        the menu being worked
//   [12] AcceleratorTables  accelerators   accelerator tables, their
//        handles, the table loaded from each resource
//   [13] IconTable          icons          loaded icons by handle and name
//   [14] Hooks              hooks          the menu manager, the message
//        box, WinHelp, the previous-instance finder
//   [15] SysColors          colors         the system colours
//   [16] ClipboardState     clipboard      whether the clipboard is open
//   [17] TokenTable         tokens         pointers as 32-bit numbers and
//        the numbers of other processes held as foreign (far_pointer.h)
//   [18] ScratchStates      scratchStates  window states asked of handles
//        with no window
//   [19] AccessibilityLink  accessibility  the window-event listener,
//        the wait source and the descriptor that watches it with the
//        session's (an accessibility layer's hold on the window manager)
//   [20] Context: the sections together; Ctx(), ResetContext(),
//        AddStandardParts()
//
// LIFE
//   The context is one object, made at program start before every other
//   static initialiser (which may already register classes, resources and
//   start-up parts), at one place for the whole process. The registry is
//   what every program has before its WinMain runs; the rest is run state,
//   what the program made since. ResetContext() (tests, through
//   ResetToHeadless) destroys every window, then puts a fresh context in
//   the same place whole, with the registry carried over, and installs the
//   standard parts on it again: whatever a run-state member holds, a reset
//   drops it, with no list of reset calls to keep, and the platform is as a
//   program finds it at start, the standard classes there. At exit the
//   context is destroyed as one.
//
// Internal to platform/user (and platform/testing, which resets it).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/menu_hooks.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/program_start.h"
#include "platform/user/remote_windows.h"
#include "platform/user/resources/resources.h"
#include "platform/user/resources/standard_icons.h"
#include "platform/user/user.h"
#include "platform/user/win_events.h"
#include "platform/user/win_help_hook.h"
#include "platform/user/window_store.h"

namespace menus {
struct Tracker;
}  // namespace menus

struct WaitSource;

namespace wm {

// --------------------------------------------------------- [1] Registry

// The brush of a system colour (GetSysColorBrush) and the colour it was
// made of; made again when the colour is no longer that one.
struct SysColorBrush {
  HBRUSH brush = 0;
  COLORREF color = 0;
};

struct Registry {
  // Installers of the platform's standard parts (the control and dialog
  // classes, the message box, the menu manager): run when registered, before
  // main, and again on every fresh context.
  std::vector<void (*)()> standardParts;
  std::vector<StartupStep> startupSteps;  // run by RunProgram before WinMain
  // Compiled-in resources by upper-cased name (resources.h), registered by
  // the program's static objects; what Find*Resource returns points here.
  std::map<std::string, MenuResource> menuResources;
  std::map<std::string, AcceleratorResource> acceleratorResources;
  std::map<std::string, IconResource> iconResources;
  std::map<std::string, DialogTemplate> dialogResources;
  // Window procedures as permanent 32-bit numbers (index + 1): a program
  // may keep one as long as it runs. Any thread may ask.
  std::mutex procMutex;
  std::vector<WNDPROC> procs;
  // GDI objects handed out for the whole process, one per colour index.
  std::array<SysColorBrush, COLOR_COUNT> colorBrushes{};
};

// ---------------------------------------------------------- [2] Windows

struct WindowTable {
  std::unordered_map<HWND, std::unique_ptr<Window>> records;
  std::vector<HWND> topLevels;  // z-order, topmost first
  HWND nextLocalHandle = 0x0100;
  int cascade = 0;  // the next CW_USEDEFAULT top-level window's step (0..7)
};

// ---------------------------------------------------------- [3] Classes

struct ClassTable {
  std::map<std::string, std::shared_ptr<WindowClass>> byName;  // upper-cased names
  ATOM nextAtom = 0xC000;
};

// ------------------------------------------------------------ [4] Queue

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

// ---------------------------------------------------------- [5] Remote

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

// ----------------------------------------------------------- [6] Input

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

// ----------------------------------------------------------- [7] Focus

struct FocusState {
  HWND focusWindow = 0;
  HWND activeWindow = 0;
  HWND captureWindow = 0;
  std::array<BYTE, 256> keys{};       // as of the message being handled (GetKeyState)
  std::array<BYTE, 256> asyncKeys{};  // as of the latest input event (GetAsyncKeyState)
};

// ---------------------------------------------------------- [8] Timers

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

// -------------------------------------------------------- [9] Painting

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

// --------------------------------------------------- [10] FrameTracking

// A child window moved (caption) or sized (frame) by the mouse.
struct FrameTracking {
  bool active = false;
  HWND hwnd = 0;
  LRESULT hit = HTNOWHERE;
  POINT start;
  RECT startRect;
};

// ----------------------------------------------------------- [11] Menus

struct MenuState {
  std::map<HMENU, menus::Menu> menus;
  HMENU nextHandle = 0x0100;
  menus::Tracker* tracking = nullptr;  // the menu whose loop runs, if any
};

// ---------------------------------------------------- [12] Accelerators

struct AcceleratorTables {
  std::map<HACCEL, std::vector<ACCEL>> tables;
  HACCEL nextHandle = 0x0100;
  // LoadAccelerators: the table made of each compiled-in one, so that
  // loading it again gives the same handle.
  std::map<const AcceleratorResource*, HACCEL> loaded;
};

// ----------------------------------------------------------- [13] Icons

struct IconTable {
  std::map<HICON, IconPixels> images;
  std::map<std::string, HICON> byName;  // "std:" or "res:" and the name: loaded once
  HICON nextHandle = 0x0100;
};

// ----------------------------------------------------------- [14] Hooks

// What other parts of the platform, or a test, put behind the window
// manager's calls. The standard parts install the menu manager and the
// message box again on every fresh context.
struct Hooks {
  MenuHooks menus;
  MessageBoxImplementation messageBox = nullptr;  // nullptr: the stderr form
  WinHelpImplementation winHelp = nullptr;        // nullptr: start the viewer
  PreviousInstanceFinder previousInstance = nullptr;
};

// ---------------------------------------------------------- [15] Colors

// The table gdi draws with and GetSysColor reads, in the default scheme.
std::array<COLORREF, COLOR_COUNT> DefaultSysColors();

struct SysColors {
  std::array<COLORREF, COLOR_COUNT> colors = DefaultSysColors();
};

// ------------------------------------------------------- [16] Clipboard

struct ClipboardState {
  bool open = false;
};

// ---------------------------------------------------------- [17] Tokens

struct TokenSlot {
  const void* pointer = nullptr;
  std::uint32_t token = 0;
};

// Any thread may turn pointers into tokens and back, under one mutex
// (far_pointer.cpp), which stays where it is when a reset moves the table.
struct TokenTable {
  static constexpr std::uint32_t kSlots = 1u << 16;
  TokenTable();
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

// -------------------------------------------------- [18] ScratchStates

// A window state asked of a handle with no window (window_state.h) is a
// blank one kept here, one per type, until the next such call.
using ScratchStates = std::vector<StateSlot>;

// --------------------------------------------------- [19] Accessibility

// One epoll descriptor that stands for the session's descriptor and the
// wait source's together, as the display's wait watches only one beside
// its own (wait_source.cpp). It owns the descriptor: closed with the
// context that holds it, handed on by a move.
struct CombinedWait {
  CombinedWait() = default;
  CombinedWait(CombinedWait&& other) noexcept;
  CombinedWait& operator=(CombinedWait&& other) noexcept;
  ~CombinedWait();
  int epoll = -1;    // made when both are first there
  int session = -1;  // the descriptors the set now holds
  int source = -1;
};

// What an accessibility layer installs (the bridge, when it is started):
// it hears the window events and its loop joins the one wait. Nothing is
// installed unless it runs; a reset removes both, as any run state.
struct AccessibilityLink {
  WinEventProc winEvents = nullptr;        // the one listener (win_events.h)
  const WaitSource* waitSource = nullptr;  // wait_source.h; outlives its install
  CombinedWait combined;
};

// -------------------------------------------------------- [20] Context

struct Context {
  // Held by pointer, so that a reset hands it on to the fresh context (its
  // mutex cannot be moved, and what it holds stays where it is).
  std::unique_ptr<Registry> registry = std::make_unique<Registry>();
  WindowTable windows;
  ClassTable classes;
  MessageQueue queue;
  RemoteState remote;
  InputState input;
  FocusState focus;
  TimerTable timers;
  PaintState painting;
  FrameTracking frameTracking;
  MenuState menus;
  AcceleratorTables accelerators;
  IconTable icons;
  Hooks hooks;
  SysColors colors;
  ClipboardState clipboard;
  TokenTable tokens;
  ScratchStates scratchStates;
  AccessibilityLink accessibility;
};

// The context of this process (wm_context.cpp). It is made before every
// other static initialiser of the program runs, so Ctx() needs no check,
// and it stays at this one place for the whole process (a reset makes the
// fresh one in the same place), so reaching it loads no pointer and a
// reference to it never goes stale.
namespace context_detail {
extern Context theContext;
}  // namespace context_detail

inline Context& Ctx() { return context_detail::theContext; }

// Back to a fresh platform, for tests: every top-level window is destroyed
// (its procedures hear it, as at a program's end), the session's hooks are
// removed (so the display stops watching for other processes), a new
// context takes the old one's place as a whole with the old registry, and
// the standard parts are installed on it. The old state is moved out first
// and destroyed once the new context is in place (so every section must be
// movable), so nothing its destructors reach finds a half-made context.
void ResetContext();

// Runs `install` now and on every fresh context (start-up code: the
// standard parts, before main).
void AddStandardParts(void (*install)());

}  // namespace wm

// Nothing the window manager keeps outlives a reset. The first test leaves
// every kind of state behind and sees each one there; the second, after
// the resets between them (ResetToHeadless), finds none of it, finds
// numbers starting over, and finds what start-up code registered before
// main still there. Both run in one process, in this order: CTest runs the
// whole executable as one test (tests/CMakeLists.txt).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/virtual_keys.h"
#include "platform/gdi/gdi.h"
#include "platform/user/far_pointer.h"
#include "platform/user/menu_hooks.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/program_start.h"
#include "platform/user/remote_windows.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"
#include "platform/user/tests/test_windows.h"
#include "platform/user/wait_source.h"
#include "platform/user/win_events.h"
#include "platform/user/win_help_hook.h"
#include "platform/user/window_state.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

namespace {

// Registered before main, as a program's resources are.
const CompiledResource kKeys{"NO LEAK KEYS", AcceleratorResource{{FVIRTKEY, VK_F6, 601}}};
const CompiledResource kMenu{"NO LEAK MENU", MenuResource{MenuPopup("&File", {MenuItem("E&xit", 602)})}};

constexpr HWND kRemoteWindow = 0x7A7A;
constexpr int kOtherProcess = 4242;

// What the first test leaves for the second to look for (test code only).
struct Left {
  bool set = false;
  // The first numbers a fresh platform gives out.
  HWND firstWindow = 0;
  RECT firstPlace{};
  UINT firstThreadTimer = 0;
  HACCEL firstAccelerators = 0;
  HMENU firstMenu = 0;
  ATOM firstAtom = 0;
  // What it made.
  HACCEL accelerators = 0;
  HMENU menu = 0;
  HICON icon = 0;
  LPARAM token = 0;
  LONG procNumber = 0;
  // Pipes standing for the session's descriptor and a wait source's, open
  // through both tests: their read ends go into the combined wait.
  int sessionPipe[2] = {-1, -1};
  int sourcePipe[2] = {-1, -1};
} left;
int pointedAt = 0;
int winEventsHeard = 0;

struct Counted {
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  static inline int live = 0;
};

int FakeBox(HWND, LPCSTR, LPCSTR, UINT) { return IDCANCEL; }
BOOL FakeHelp(HWND, LPCSTR, UINT, DWORD) { return TRUE; }
HINSTANCE FakeFinder(const char*) { return 0x42; }
void FakePaintBar(HWND, HMENU, HDC, const RECT&) {}
bool FakeRemoteWindow(HWND hwnd) { return hwnd == kRemoteWindow; }
void NoTimerProc(HWND, UINT, UINT, DWORD) {}

void CountingListener(DWORD, HWND, LONG) { ++winEventsHeard; }
int SourcePrepare(int*) { return left.sourcePipe[0]; }
void SourceDispatch() {}
const WaitSource kSource{&SourcePrepare, &SourceDispatch};

// The listener still hears what the window manager tells.
bool ListenerHears() {
  const int before = winEventsHeard;
  NotifyWinEvent(EVENT_OBJECT_FOCUS, 0, 0);
  return winEventsHeard != before;
}

// Whether an epoll set anywhere in the process still watches the read end
// of `pipe` (the descriptor's number may have been given out again; the
// pipe's inode is its own while the pipe is open): /proc/self/fdinfo of
// each epoll descriptor lists what it watches with the inode in hex.
bool SomeEpollWatches(const int pipe[2]) {
  struct stat st {};
  if (fstat(pipe[0], &st) != 0) return false;
  std::ostringstream ino;
  ino << "ino:" << std::hex << st.st_ino;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() != "anon_inode:[eventpoll]") continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string line;
    while (std::getline(info, line))
      if (line.rfind("tfd:", 0) == 0 && line.find(ino.str()) != std::string::npos) return true;
  }
  return false;
}

bool AnyMessage(UINT first, UINT last) {
  MSG m;
  return PeekMessage(&m, 0, first, last, PM_NOREMOVE) != FALSE;
}

// The hook now installed, put back as it was.
MessageBoxImplementation InstalledBox() {
  const MessageBoxImplementation box = SetMessageBoxImplementation(nullptr);
  SetMessageBoxImplementation(box);
  return box;
}
WinHelpImplementation InstalledHelp() {
  const WinHelpImplementation help = SetWinHelpImplementation(nullptr);
  SetWinHelpImplementation(help);
  return help;
}

// The windows the first test works on: a shown top-level window with a
// child that has a caption (moved by the mouse) and one without.
struct Windows {
  HWND top = 0;
  HWND captioned = 0;
  HWND plain = 0;
};

// One kind of state: how the first test leaves it behind, and how to see
// that none of it is there.
struct Kind {
  const char* name;
  std::function<void(const Windows&, HeadlessDisplay&)> leave;
  std::function<bool()> clean;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      // First the kinds that pump messages (taking mouse and keys).
      {"key states (Shift held, Caps Lock toggled)",
       [](const Windows& w, HeadlessDisplay& display) {
         display.KeyDown(w.top, VK_SHIFT);
         display.PressKey(w.top, VK_CAPITAL);
         PumpMessages();
       },
       [] { return GetKeyState(VK_SHIFT) == 0 && GetAsyncKeyState(VK_SHIFT) == 0 && GetKeyState(VK_CAPITAL) == 0; }},
      {"the cursor position",
       [](const Windows& w, HeadlessDisplay&) {
         MouseMoveClient(w.top, 150, 120);
         PumpMessages();
       },
       [] {
         POINT p;
         return GetCursorPos(&p) && p.x == 0 && p.y == 0;
       }},
      {"the last press (a click after it would be a double click)",
       [](const Windows& w, HeadlessDisplay&) {
         ClickClient(w.top, 150, 120);
         PumpMessages();
       },
       [] { return !wm::Ctx().input.lastPress.valid; }},
      {"a child window being moved by the mouse",
       [](const Windows& w, HeadlessDisplay&) {
         MouseDownClient(w.top, 40, 20);  // on the child's caption, not released
         PumpMessages();
       },
       [] { return !wm::IsTrackingFrame(); }},
      // Not pumped away: after the kinds that pump messages.
      {"posted messages, to a window and to the thread",
       [](const Windows& w, HeadlessDisplay&) {
         PostMessage(w.top, WM_USER + 1, 1, 0);
         PostMessage(0, WM_USER + 2, 2, 0);
       },
       [] { return !AnyMessage(WM_USER + 1, WM_USER + 2); }},
      {"the quit flag", [](const Windows&, HeadlessDisplay&) { PostQuitMessage(7); },
       [] { return !AnyMessage(WM_QUIT, WM_QUIT); }},
      {"timers, of a window and of the thread",
       [](const Windows& w, HeadlessDisplay&) {
         SetTimer(w.top, 1, 50, nullptr);
         SetTimer(0, 0, 50, &NoTimerProc);
       },
       [] { return wm::NextTimerDelay(GetTickCount()) < 0; }},
      {"focus, activation and capture (after the mouse kinds: capture takes the mouse)",
       [](const Windows& w, HeadlessDisplay&) {
         SetActiveWindow(w.top);
         SetFocus(w.plain);
         SetCapture(w.plain);
       },
       [] { return GetFocus() == 0 && GetActiveWindow() == 0 && GetCapture() == 0; }},
      {"an open device context", [](const Windows& w, HeadlessDisplay&) { GetDC(w.top); },
       [] { return wm::Ctx().painting.openContexts.empty(); }},
      {"an accelerator table",
       [](const Windows&, HeadlessDisplay&) {
         const ACCEL keys[] = {{FVIRTKEY, VK_F7, 603}};
         left.accelerators = CreateAcceleratorTable(keys, 1);
       },
       [] { return wm::Ctx().accelerators.tables.count(left.accelerators) == 0; }},
      {"a table loaded from a resource",
       [](const Windows&, HeadlessDisplay&) { LoadAccelerators(0, "NO LEAK KEYS"); },
       [] { return wm::Ctx().accelerators.loaded.empty(); }},
      {"a menu",
       [](const Windows&, HeadlessDisplay&) {
         left.menu = CreateMenu();
         AppendMenu(left.menu, MF_STRING, 604, "Item");
       },
       [] { return GetMenuItemCount(left.menu) == -1; }},
      {"a loaded icon", [](const Windows&, HeadlessDisplay&) { left.icon = LoadIcon(0, MAKEINTRESOURCE(IDI_HAND)); },
       [] { return !GetIconImage(left.icon, nullptr, nullptr); }},
      {"a window class with its extra bytes",
       [](const Windows&, HeadlessDisplay&) {
         WNDCLASS wc;
         wc.lpfnWndProc = &RecordingProc;
         wc.cbClsExtra = 4;
         wc.lpszClassName = "NoLeakClass";
         RegisterClass(&wc);
       },
       [] {
         WNDCLASS wc;
         return !GetClassInfo(0, "NoLeakClass", &wc);
       }},
      {"a system colour",
       [](const Windows&, HeadlessDisplay&) {
         const int index = COLOR_WINDOW;
         const COLORREF red = RGB(255, 0, 0);
         SetSysColors(1, &index, &red);
       },
       [] {
         // The brush too: the one made of the colour before is not handed out.
         LOGBRUSH brush;
         return GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255) &&
                GetObject(GetSysColorBrush(COLOR_WINDOW), sizeof brush, &brush) == sizeof brush &&
                brush.lbColor == RGB(255, 255, 255);
       }},
      {"the clipboard opened", [](const Windows& w, HeadlessDisplay&) { OpenClipboard(w.top); },
       [] {
         if (!OpenClipboard(0)) return false;
         CloseClipboard();
         return true;
       }},
      {"the message box, WinHelp and previous-instance hooks",
       [](const Windows&, HeadlessDisplay&) {
         SetMessageBoxImplementation(&FakeBox);
         SetWinHelpImplementation(&FakeHelp);
         SetPreviousInstanceFinder(&FakeFinder);
       },
       [] {
         // The standard message box is back: the standard parts are installed again.
         return InstalledBox() != &FakeBox && InstalledBox() != nullptr && InstalledHelp() == nullptr &&
                wm::Ctx().hooks.previousInstance == nullptr;
       }},
      {"the menu manager's hooks",
       [](const Windows&, HeadlessDisplay&) {
         MenuHooks hooks;
         hooks.paintMenuBar = &FakePaintBar;
         SetMenuHooks(&hooks);
       },
       [] {
         const MenuHooks& hooks = wm::Ctx().hooks.menus;
         return hooks.paintMenuBar != &FakePaintBar && hooks.paintMenuBar && hooks.trackMenuBar;
       }},
      {"the session's hooks and a post of another process waiting",
       [](const Windows& w, HeadlessDisplay&) {
         RemoteWindowHooks hooks;
         hooks.isRemoteWindow = &FakeRemoteWindow;
         SetRemoteWindowHooks(&hooks);
         QueuePostedFromRemote(w.top, WM_USER + 3, 0, 0, kOtherProcess);
       },
       [] {
         return !IsWindow(kRemoteWindow) && PostedFromRemoteWaiting(kOtherProcess) == 0 &&
                PostedFromRemoteWaiting(0) == 0;
       }},
      {"a pointer token and a number held as foreign",
       [](const Windows&, HeadlessDisplay&) {
         left.token = PtrToLParam(&pointedAt);
         HoldForeignLParam(0x123456);
       },
       [] { return LParamToPtr(left.token) == nullptr && wm::Ctx().tokens.foreign.empty(); }},
      {"the window-event listener", [](const Windows&, HeadlessDisplay&) { SetWinEventProc(&CountingListener); },
       [] { return !ListenerHears(); }},
      {"the wait source and the descriptor watching it with the session's",
       [](const Windows&, HeadlessDisplay&) {
         if (pipe(left.sessionPipe) != 0 || pipe(left.sourcePipe) != 0) return;
         SetWaitSource(&kSource);
         wm::CombinedWaitDescriptor(left.sessionPipe[0], kSource.prepare(nullptr));
       },
       [] {
         return left.sessionPipe[0] >= 0 && wm::Ctx().accessibility.waitSource == nullptr &&
                wm::Ctx().accessibility.combined.epoll < 0 && !SomeEpollWatches(left.sessionPipe) &&
                !SomeEpollWatches(left.sourcePipe);
       }},
      {"a scratch state of a handle with no window",
       [](const Windows&, HeadlessDisplay&) { WindowState<Counted>(0x7777); },
       [] { return Counted::live == 0; }},
      // Last: nothing after it may pump the key it leaves in the queue.
      {"input not yet taken",
       [](const Windows& w, HeadlessDisplay& display) {
         display.PressKey(w.top, VK_F5);
         AnyMessage(WM_TIMER, WM_TIMER);  // reads the display, takes no key
       },
       [] { return !wm::HasInput() && !AnyMessage(WM_KEYDOWN, WM_SYSKEYUP); }},
  };
  return kinds;
}

// WindowTest resets at the end of each test and at the start of the next.
class NoStateLeak : public WindowTest {
 protected:
  // The first numbers the platform gives out, each asked once.
  struct Firsts {
    HWND window;
    RECT place;
    UINT threadTimer;
    HACCEL accelerators;
    HMENU menu;
    ATOM atom;
  };
  static Firsts TakeFirsts() {
    Firsts f{};
    f.window = CreateWindow(TestClass(), "First", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 0,
                            nullptr);
    GetWindowRect(f.window, &f.place);
    f.threadTimer = SetTimer(0, 0, 1000, &NoTimerProc);
    KillTimer(0, f.threadTimer);
    const ACCEL keys[] = {{FVIRTKEY, VK_F8, 605}};
    f.accelerators = CreateAcceleratorTable(keys, 1);
    DestroyAcceleratorTable(f.accelerators);
    f.menu = CreateMenu();
    DestroyMenu(f.menu);
    WNDCLASS wc;
    wc.lpfnWndProc = &RecordingProc;
    wc.lpszClassName = "NoLeakFirstClass";
    f.atom = RegisterClass(&wc);
    DestroyWindow(f.window);
    return f;
  }
};

TEST_F(NoStateLeak, AFirstTestLeavesEveryKindOfStateBehind) {
  const Firsts firsts = TakeFirsts();
  left.firstWindow = firsts.window;
  left.firstPlace = firsts.place;
  left.firstThreadTimer = firsts.threadTimer;
  left.firstAccelerators = firsts.accelerators;
  left.firstMenu = firsts.menu;
  left.firstAtom = firsts.atom;
  left.procNumber = WndProcToLong(&RecordingProc);

  Windows w;
  w.top = CreateWindow(TestClass(COLOR_WINDOW + 1, CS_DBLCLKS), "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320,
                       240, 0, 0, 0, nullptr);
  w.captioned = CreateWindow(TestClass(), "Pane", WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 5, 120, 80, w.top, 0, 0,
                             nullptr);
  w.plain = CreateWindow(TestClass(), "", WS_CHILD | WS_VISIBLE, 200, 150, 60, 40, w.top, 0, 0, nullptr);
  ASSERT_TRUE(w.top && w.captioned && w.plain);
  PumpMessages();
  Counted::live = 0;
  for (const Kind& kind : Kinds()) kind.leave(w, *display);
  // Each check sees its state: a clean answer in the next test means the
  // reset took it away.
  for (const Kind& kind : Kinds()) EXPECT_FALSE(kind.clean()) << "the check does not see it: " << kind.name;
  left.set = true;
}

TEST_F(NoStateLeak, TheNextTestFindsNoneOfItAndWhatStartUpRegistered) {
  ASSERT_TRUE(left.set) << "run after the test before it, in the same process";
  for (const Kind& kind : Kinds()) EXPECT_TRUE(kind.clean()) << "left over from the test before: " << kind.name;

  // Numbers start over as in a fresh process.
  const Firsts firsts = TakeFirsts();
  EXPECT_EQ(firsts.window, left.firstWindow) << "window handles";
  EXPECT_EQ(firsts.place.left, left.firstPlace.left) << "the default place of a new window";
  EXPECT_EQ(firsts.place.top, left.firstPlace.top) << "the default place of a new window";
  EXPECT_EQ(firsts.threadTimer, left.firstThreadTimer) << "thread timer ids";
  EXPECT_EQ(firsts.accelerators, left.firstAccelerators) << "accelerator handles";
  EXPECT_EQ(firsts.menu, left.firstMenu) << "menu handles";
  EXPECT_EQ(firsts.atom, left.firstAtom) << "class atoms";

  // What start-up registered before main is kept.
  for (const char* name : {"BUTTON", "STATIC", "EDIT", "LISTBOX", "#32770"}) {
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(0, name, &wc)) << "standard class " << name;
  }
  EXPECT_NE(FindMenuResource("NO LEAK MENU"), nullptr);
  EXPECT_NE(FindAcceleratorResource("NO LEAK KEYS"), nullptr);
  const HACCEL keys = LoadAccelerators(0, "NO LEAK KEYS");
  EXPECT_NE(wm::Ctx().accelerators.tables.count(keys), 0u) << "a table loaded again is a live one";
  EXPECT_EQ(WndProcToLong(&RecordingProc), left.procNumber) << "window procedure numbers stay";
}

}  // namespace

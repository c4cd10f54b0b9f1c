#include "platform/user/entry/session_windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/kernel/code_page.h"
#include "platform/session/messaging.h"
#include "platform/session/pointer_messages.h"
#include "platform/session/session.h"
#include "platform/session/session_shell.h"
#include "platform/session/window_report.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user.h"

using namespace session;

namespace {

// Height of the menu bar strip at the top of a top-level surface (user.h).
constexpr int kMenuBarHeight = 18;

WindowRecord Describe(HWND hwnd) {
  WindowRecord w;
  w.hwnd = hwnd;
  w.style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  // Parent and control id are filled in for child windows only.
  if (w.style & WS_CHILD) w.parent = GetParent(hwnd);
  char buffer[256] = {};
  GetClassName(hwnd, buffer, sizeof buffer);
  w.className = buffer;
  w.id = (w.style & WS_CHILD) ? GetDlgCtrlID(hwnd) : 0;
  // One byte more than the text length leaves room for the terminating zero; the resize then cuts
  // the string to the count GetWindowText reports. A title of 5 characters gets 6 bytes and ends
  // with 5.
  std::string title(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  title.resize(static_cast<std::size_t>(GetWindowText(hwnd, title.data(), static_cast<int>(title.size()))));
  w.title = title;
  GetWindowRect(hwnd, &w.rect);
  w.visible = IsWindowVisible(hwnd);
  if (strcasecmp(w.className.c_str(), "ListBox") == 0) {
    LRESULT count = SendMessage(hwnd, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      LRESULT length = SendMessage(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      // A negative length is an error answer and counts as 0, so the buffer still has its one byte
      // for the terminator.
      std::string row(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
      SendMessage(hwnd, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(row.data()));
      row.resize(std::strlen(row.c_str()));
      w.rows.push_back(row);
    }
  }
  return w;
}

BOOL CollectChild(HWND hwnd, LPARAM list) {
  LParamTo<std::vector<WindowRecord>>(list)->push_back(Describe(hwnd));
  return TRUE;
}

// Puts the top-level window in the list ahead of its children. The same token goes on to
// CollectChild, so both append to one vector.
BOOL CollectTopLevel(HWND hwnd, LPARAM list) {
  LParamTo<std::vector<WindowRecord>>(list)->push_back(Describe(hwnd));
  EnumChildWindows(hwnd, CollectChild, list);
  return TRUE;
}

std::string DescribeWindows() {
  std::vector<WindowRecord> windows;
  EnumWindows(CollectTopLevel, PtrToLParam(&windows));
  return EncodeWindowReport(windows);
}

// Climbs parents until a window without WS_CHILD is reached; gives 0 when the chain ends without
// one.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// The character a key types by itself (Enter, Escape, Tab, Backspace).
BYTE TypedByKey(UINT key) {
  switch (key) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    default: return 0;
  }
}

// Plays input as the display would deliver it: keys to the window's
// top-level window (the target gets the focus first), mouse events at the
// point of the target's client area in its top-level surface.
bool PlayInput(const InputBody& input) {
  HWND top = TopLevelOf(input.hwnd);
  if (!top) return false;
  DisplayEvent event;
  event.window = top;
  switch (static_cast<InputKind>(input.kind)) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::Char:
      // The event names only the top-level window, and TranslateKey picks the focus window as
      // receiver, so the target must hold the focus before the event is injected.
      if (GetFocus() != input.hwnd) SetFocus(input.hwnd);
      event.kind = input.kind == static_cast<std::uint16_t>(InputKind::KeyDown) ? DisplayEvent::Kind::KeyDown
                   : input.kind == static_cast<std::uint16_t>(InputKind::KeyUp) ? DisplayEvent::Kind::KeyUp
                                                                                : DisplayEvent::Kind::Char;
      if (event.kind == DisplayEvent::Kind::Char) {
        event.typed = static_cast<BYTE>(input.code);
      } else {
        event.virtualKey = input.code;
        if (event.kind == DisplayEvent::Kind::KeyDown) event.typed = TypedByKey(input.code);
      }
      break;
    case InputKind::MouseDown:
    case InputKind::MouseUp: {
      event.kind = input.kind == static_cast<std::uint16_t>(InputKind::MouseDown)
                       ? DisplayEvent::Kind::MouseDown
                       : DisplayEvent::Kind::MouseUp;
      event.button = input.code;
      // Goes through screen coordinates. With client origins at (130, 120) for the target and
      // (100, 80) for its top-level window, input (5, 6) is (135, 126) on screen and (35, 46) in
      // the client area. With a menu y becomes 64, because the surface begins with the 18 rows of
      // the menu bar.
      POINT point{input.x, input.y};
      ClientToScreen(input.hwnd, &point);
      POINT origin{0, 0};
      ClientToScreen(top, &origin);
      event.x = point.x - origin.x;
      event.y = point.y - origin.y + (GetMenu(top) ? kMenuBarHeight : 0);
      break;
    }
    default:
      return false;
  }
  Display().Inject(event);
  return true;
}

// Sends to a window of another process. The text of WM_SETTEXT and
// WM_GETTEXT is copied across; the token in lParam never leaves.
bool SendAcross(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (LParamKindOf(message)) {
    case LParamKind::Number: return SendRemote(hwnd, message, wParam, lParam, result);
    case LParamKind::Pointer: return false;
    case LParamKind::TextIn: {
      const char* text = LParamTo<const char>(lParam);
      const std::string copy = text ? text : "";
      return SendRemoteText(hwnd, message, wParam, &copy, nullptr, result);
    }
    case LParamKind::TextOut: {
      std::string text;
      LRESULT copied = 0;
      if (!SendRemoteText(hwnd, message, wParam, nullptr, &text, &copied)) return false;
      char* buffer = LParamTo<char>(lParam);
      if (!buffer || wParam == 0) {
        copied = 0;
      } else {
        // The other process cut its text to fit; cut here too, between
        // two characters, should it have sent more.
        const std::size_t length = CharBoundaryAtOrBefore(text, std::min<std::size_t>(text.size(), wParam - 1u));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        copied = static_cast<LRESULT>(length);
      }
      if (result) *result = copied;
      return true;
    }
  }
  return false;
}

// The window thread's side of SendAcross: the copied text is handed to the
// window procedure through a token of this process.
LRESULT DeliverText(HWND hwnd, UINT message, WPARAM wParam, std::string& text) {
  if (LParamKindOf(message) == LParamKind::TextIn)
    return DeliverCopiedFromRemote(hwnd, message, wParam, PtrToLParam(text.c_str()));
  // The window procedure writes into a local buffer of the size the sender named. The text sent
  // back ends at the first zero; without one, find gives npos and min turns that into the whole
  // buffer. SendAcross puts its own count in place of this result.
  std::string buffer(wParam, '\0');
  const LRESULT result = DeliverCopiedFromRemote(hwnd, message, wParam, PtrToLParam(buffer.data()));
  text = buffer.substr(0, std::min(buffer.find('\0'), buffer.size()));
  return result;
}

void Broadcast(bool sent, UINT message, WPARAM wParam, LPARAM lParam) {
  // The shell is always there: an initiate finds it started if need be.
  if (message == WM_DDE_INITIATE) EnsureSessionShell();
  BroadcastRemote(sent, message, wParam, lParam);
}

// The window manager is given the address of this table, so it has to stay in place while the
// hooks are installed.
const RemoteWindowHooks kHooks = [] {
  RemoteWindowHooks hooks;
  hooks.allocateHandle = AllocateWindowHandle;
  hooks.releaseHandle = ReleaseWindowHandle;
  hooks.isRemoteWindow = IsRemoteWindow;
  hooks.post = PostRemote;
  hooks.send = SendAcross;
  hooks.broadcast = Broadcast;
  hooks.handleIncomingSends = HandleIncomingSends;
  hooks.incomingDescriptor = IncomingDescriptor;
  return hooks;
}();

void Disconnect() { SetRemoteWindowHooks(nullptr); }

}  // namespace

bool ConnectSessionToWindowManager(const char* module) {
  if (!JoinSession(module)) return false;
  LocalWindows windows;
  windows.queuePosted = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, pid_t sender) {
    QueuePostedFromRemote(hwnd, message, wParam, lParam, static_cast<int>(sender));
  };
  windows.postsWaiting = [](pid_t sender) { return PostedFromRemoteWaiting(static_cast<int>(sender)); };
  windows.deliverSent = DeliverSentFromRemote;
  windows.deliverSentText = DeliverText;
  windows.describeWindows = DescribeWindows;
  windows.playInput = PlayInput;
  if (!StartMessaging(windows)) return false;
  SetRemoteWindowHooks(&kHooks);
  // Windows still open at exit keep their handles no longer (registered
  // once, on the first connection).
  static const bool disconnectAtExit = (std::atexit(Disconnect), true);
  (void)disconnectAtExit;
  return true;
}

HINSTANCE SessionPreviousInstance(const char* moduleName) {
  // An empty name is passed on as nullptr, like a missing one. The connection comes first, since
  // GetPreviousInstance answers from the session.
  if (!ConnectSessionToWindowManager(moduleName && *moduleName ? moduleName : nullptr)) return 0;
  return GetPreviousInstance();
}

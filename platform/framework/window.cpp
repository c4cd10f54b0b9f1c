/*
 * Ties C++ window objects to platform windows and routes each message to a member function. Create
 * parks the object in a static slot, and the first message for the unknown handle makes
 * FrameworkWindowProc bind the two; later messages find the object through state kept on the
 * window. Dispatch then searches the message tables and falls back to DefWndProc. A window of a
 * predefined class is bound after creation instead and keeps its old procedure as the default. The
 * binding ends with WM_NCDESTROY or, when the object is deleted first, in the destructor.
 */
#include "platform/framework/window.h"

#include <algorithm>

#include "platform/framework/application.h"
#include "platform/user/resources/icons.h"
#include "platform/user/window_state.h"

namespace {

// The object a window belongs to, kept on the window itself.
struct WindowObject {
  TWindow* object = nullptr;
};

TWindow* ObjectOf(HWND hwnd) {
  const WindowObject* s = FindWindowState<WindowObject>(hwnd);
  return s ? s->object : nullptr;
}

void Bind(HWND hwnd, TWindow* object) { ResetWindowState<WindowObject>(hwnd, WindowObject{object}); }
void Unbind(HWND hwnd) { DropWindowState<WindowObject>(hwnd); }

// The object whose window is being created: it takes the first message of
// a handle it does not know yet.
TWindow*& Creating() {
  static TWindow* creating = nullptr;
  return creating;
}

constexpr char kDefaultClass[] = "PlatformWindow";

}  // namespace

const MessageTable& TWindow::ClassTable() {
  using ThisClass = TWindow;
  static const MessageEntry entries[] = {
      ON_MESSAGE(WM_PAINT, WMPaint)
      ON_MESSAGE(WM_CLOSE, WMClose)
      ON_MESSAGE(WM_DESTROY, WMDestroy)
      ON_MESSAGE(WM_NCDESTROY, WMNCDestroy)
      ON_MESSAGE(WM_QUERYENDSESSION, WMQueryEndSession)
      ON_COMMAND(CM_EXIT, CmExit)
      MessageEntry{}};
  // The null base ends the chain of fallback tables: TWindow's is the last one searched.
  static const MessageTable table{nullptr, entries, std::size(entries)};
  return table;
}

LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TWindow* window = ObjectOf(hwnd);
  if (!window && Creating()) {
    window = Creating();
    // Cleared as soon as it is claimed, so another new window cannot be bound to the same object.
    Creating() = nullptr;
    window->HWindow = hwnd;
    Bind(hwnd, window);
  }
  if (!window) return DefWindowProc(hwnd, message, wParam, lParam);
  return window->Dispatch(message, wParam, lParam);
}

TWindow::TWindow(TWindow* parent, const char* title) : Parent(parent) {
  Attr.Title = title ? title : "";
  if (parent) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    // Being listed here is what makes the parent create this object in SetupWindow and delete it
    // in its destructor.
    parent->ChildList.push_back(this);
  } else {
    Attr.Style = WS_OVERLAPPEDWINDOW;
    Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
  }
}

TWindow::~TWindow() {
  if (HWindow) {
    const HWND h = HWindow;
    // Unbound before DestroyWindow, so the messages sent during destruction go to DefWindowProc
    // and not to an object whose derived part is already gone. As a result WMDestroy does not run,
    // and deleting the main window this way posts no quit message.
    Unbind(h);
    HWindow = 0;
    DestroyWindow(h);
  }
  // Iterates over a copy with each child's Parent cleared, so that a child's destructor does not
  // edit the list being walked.
  const std::vector<TWindow*> children = ChildList;
  ChildList.clear();
  for (TWindow* child : children) {
    child->Parent = nullptr;
    delete child;
  }
  if (Parent) {
    // Reached when a child is deleted on its own; without this the parent would later delete it a
    // second time.
    auto& siblings = Parent->ChildList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (Application && Application->MainWindow == this) Application->MainWindow = nullptr;
}

void TWindow::AttachWindow(HWND hwnd) {
  HWindow = hwnd;
  Bind(hwnd, this);
}

void TWindow::AdoptControl(HWND hwnd) {
  AttachWindow(hwnd);
  // The object is already bound here, so the first message through the new procedure finds it. The
  // previous procedure is kept for DefWndProc.
  defaultProc_ = SubclassWindow(hwnd, &FrameworkWindowProc);
}

void TWindow::DetachWindow() {
  if (HWindow) Unbind(HWindow);
  HWindow = 0;
}

TWindow* TWindow::FromHandle(HWND hwnd) {
  return ObjectOf(hwnd);
}

const char* TWindow::GetClassName() { return kDefaultClass; }

void TWindow::GetWindowClass(WNDCLASS& wc) {
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &FrameworkWindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = Application ? Application->hInstance : 0;
  wc.hIcon = LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION));
  wc.hCursor = IDC_ARROW;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszMenuName = nullptr;
}

bool TWindow::Create() {
  if (HWindow) return true;
  if (Parent && !Parent->HWindow) return false;
  const char* className = GetClassName();
  WNDCLASS existing;
  bool ours = true;
  if (GetClassInfo(0, className, &existing)) {
    // A registered class with another procedure is a predefined one, which is subclassed after
    // creation.
    ours = existing.lpfnWndProc == &FrameworkWindowProc;
  } else {
    WNDCLASS wc;
    GetWindowClass(wc);
    // Set after GetWindowClass, so an override cannot replace the procedure that the binding
    // depends on.
    wc.lpfnWndProc = &FrameworkWindowProc;
    wc.lpszClassName = className;
    if (!RegisterClass(&wc)) return false;
  }
  const bool child = (Attr.Style & WS_CHILD) != 0;
  // For a child window the menu argument carries the control id, so an Attr.Id of 203 is what
  // GetDlgCtrlID returns.
  const HMENU menu = child ? static_cast<HMENU>(Attr.Id) : Attr.Menu;
  const HINSTANCE instance = Application ? Application->hInstance : 0;
  // Creations can nest, so the outer pending object is saved and put back afterwards. For a
  // predefined class the slot is null meanwhile, so that no other window claims this object.
  TWindow* outer = Creating();
  Creating() = ours ? this : nullptr;
  const HWND hwnd = CreateWindowEx(Attr.ExStyle, className, Attr.Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                                   Attr.H, Parent ? Parent->HWindow : 0, menu, instance, Attr.Param);
  Creating() = outer;
  if (!hwnd) {
    // The object may have been bound by an early message before creation failed; the stale handle
    // must not stay.
    if (HWindow) Unbind(HWindow);
    HWindow = 0;
    return false;
  }
  if (!ours) {
    // A predefined class (a control): its own procedure stays the default
    // for what the tables do not answer.
    AdoptControl(hwnd);
  }
  SetupWindow();
  // Set-up can destroy the window, in which case WMNCDestroy has already zeroed the handle.
  if (!HWindow) return false;
  // SetupWindow returns nothing, so a failed child shows only as a missing handle. One is enough
  // to take the whole window down.
  for (TWindow* c : ChildList)
    if (!c->HWindow) {
      DestroyWindow(HWindow);
      return false;
    }
  return true;
}

void TWindow::SetupWindow() {
  // Copied because creating a child runs virtual set-up code that may change ChildList.
  const std::vector<TWindow*> children = ChildList;
  for (TWindow* child : children)
    if (!child->Create()) return;
}

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

bool TWindow::CanClose() {
  for (TWindow* child : ChildList)
    if (child->HWindow && !child->CanClose()) return false;
  return true;
}

bool TWindow::IsMainWindow() const { return Application && Application->MainWindow == this; }

void TWindow::CloseWindow() {
  // The main window asks the application, other windows ask only themselves and their children.
  const bool may = IsMainWindow() ? Application->CanClose() : CanClose();
  if (may && HWindow) DestroyWindow(HWindow);
}

void TWindow::DefWndProc(TMessage& msg) {
  msg.Result = defaultProc_ ? CallWindowProc(defaultProc_, msg.Receiver, msg.Message, msg.WParam, msg.LParam)
                            : DefWindowProc(msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

int TWindow::Execute() { return -1; }

void TWindow::SetCaption(const char* title) {
  Attr.Title = title ? title : "";
  if (HWindow) SetWindowText(HWindow, Attr.Title.c_str());
}

LRESULT TWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // The result starts at 0, which is what the sender gets from a handler that sets none.
  TMessage msg{HWindow, message, wParam, lParam, 0};
  const MessageTable& table = GetMessageTable();
  MessageHandler handler = nullptr;
  if (message == WM_COMMAND) {
    // The low word of lParam is the control's handle in a notification and 0 for a menu or
    // accelerator command.
    const bool fromControl = LOWORD(static_cast<DWORD>(lParam)) != 0;
    handler = table.Find(fromControl ? MessageKind::Child : MessageKind::Command, wParam);
  }
  // A command without its own entry can still be caught by an entry for WM_COMMAND itself.
  if (!handler) handler = table.Find(MessageKind::Message, message);
  if (handler)
    (this->*handler)(msg);
  else
    DefWndProc(msg);
  return msg.Result;
}

bool TWindow::PerformCommand(UINT command, TMessage& msg) {
  MessageHandler handler = GetMessageTable().Find(MessageKind::Command, command);
  if (!handler) return false;
  (this->*handler)(msg);
  return true;
}

void TWindow::WMPaint(TMessage& msg) {
  // A standard control paints itself with its own procedure.
  if (defaultProc_) return DefWndProc(msg);
  PAINTSTRUCT ps;
  // BeginPaint validates the update region, so WM_PAINT stops coming even when Paint draws
  // nothing.
  const HDC dc = BeginPaint(HWindow, &ps);
  Paint(dc, ps);
  EndPaint(HWindow, &ps);
}

void TWindow::WMClose(TMessage&) { CloseWindow(); }

void TWindow::WMDestroy(TMessage& msg) {
  if (IsMainWindow()) PostQuitMessage(0);
  DefWndProc(msg);
}

void TWindow::WMNCDestroy(TMessage& msg) {
  // The default procedure runs first, while the binding still exists. Clearing the handle
  // afterwards keeps the destructor from destroying the window again.
  DefWndProc(msg);
  Unbind(HWindow);
  HWindow = 0;
}

void TWindow::WMQueryEndSession(TMessage& msg) {
  // Only answers whether the session may end; nothing is closed here.
  msg.Result = (IsMainWindow() ? Application->CanClose() : CanClose()) ? TRUE : FALSE;
}

void TWindow::CmExit(TMessage& msg) {
  if (IsMainWindow())
    CloseWindow();
  else
    DefWndProc(msg);
}

// The class library's window: a C++ object that owns one platform window,
// with creation attributes, child objects, set-up, paint, the close check
// and message-table dispatch.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/message_table.h"
#include "platform/user/user.h"

// The standard exit command: closes the main window after the close check.
constexpr UINT CM_EXIT = 24340;

struct TWindowAttr {
  std::string Title;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  HMENU Menu = 0;  // top-level windows
  int Id = 0;      // child windows
  void* Param = nullptr;
};

class TWindow {
 public:
  // A top-level window when `parent` is null (overlapped, default place and
  // size), else a visible child of `parent`, which then owns this object
  // and deletes it with itself. Children are created in the order they
  // were constructed, right after their parent's window.
  TWindow(TWindow* parent, const char* title);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND HWindow = 0;
  TWindow* Parent = nullptr;
  TWindowAttr Attr;
  std::vector<TWindow*> ChildList;

  // Creates the window (registering its class if needed), then runs
  // SetupWindow. False (and no window) when creation or set-up fails.
  virtual bool Create();
  // Runs once the window exists. The base creates the child windows in
  // order; derived classes call it first, then do their own set-up.
  virtual void SetupWindow();
  // The class name and its set-up (used when the class is not registered
  // yet). Defaults: CS_HREDRAW | CS_VREDRAW, arrow cursor, application
  // icon, COLOR_WINDOW + 1.
  virtual const char* GetClassName();
  virtual void GetWindowClass(WNDCLASS& wc);
  virtual void Paint(HDC dc, PAINTSTRUCT& ps);
  // The close check: true when the window (and each child) may close.
  virtual bool CanClose();
  // Closes after the close check (the application's for the main window).
  virtual void CloseWindow();
  // The procedure that messages no table entry answers go to.
  virtual void DefWndProc(TMessage& msg);
  // A modal window's loop (dialogs override this); -1 here.
  virtual int Execute();

  virtual const MessageTable& GetMessageTable() const { return ClassTable(); }
  static const MessageTable& ClassTable();

  // Dispatch of one message through the tables (used by the procedure).
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  // Runs this window's handler for a command number as if it came from a
  // menu; false when the table has none.
  bool PerformCommand(UINT command, TMessage& msg);

  BOOL Show(int command) { return ShowWindow(HWindow, command); }
  void SetCaption(const char* title);
  bool IsMainWindow() const;

  // Gives this window the dialog keyboard while it is the active window:
  // the application's loop passes the keyboard messages of the window and
  // of everything inside it through IsDialogMessage, after the accelerator
  // table. Tab and Shift+Tab then move the focus through its WS_TABSTOP
  // controls in creation order, wrapping around, and Enter presses the
  // focused push button; a control keeps the keys it asks for with
  // WM_GETDLGCODE (a list box its arrows). Call it in the constructor or
  // the set-up; it stays on for the window's life.
  void EnableKBHandler() { kbHandler_ = true; }
  bool IsKBHandler() const { return kbHandler_; }

  // The object behind a window handle of this process, or nullptr.
  static TWindow* FromHandle(HWND hwnd);

 protected:
  void WMPaint(TMessage& msg);
  void WMClose(TMessage& msg);
  void WMDestroy(TMessage& msg);
  void WMNCDestroy(TMessage& msg);
  void WMQueryEndSession(TMessage& msg);
  void CmExit(TMessage& msg);
  // Binds this object to a window made elsewhere (a dialog's), so that
  // FromHandle finds it; DetachWindow undoes that before the window goes.
  void AttachWindow(HWND hwnd);
  void DetachWindow();
  // Binds this object to a control window made elsewhere (a dialog
  // template's) and routes its messages through the tables, with the
  // control's own procedure as the default.
  void AdoptControl(HWND hwnd);

 private:
  friend LRESULT FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
  WNDPROC defaultProc_ = nullptr;  // the class's own procedure for predefined classes
  bool kbHandler_ = false;
};

// The window procedure of every class the library registers.
LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

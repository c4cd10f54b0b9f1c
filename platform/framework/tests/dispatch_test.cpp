// Message tables: messages, commands and control ids to member functions,
// base tables as fallback, the rest to the default procedure; paint;
// children in order; windows of predefined classes.
#include "platform/framework/tests/framework_test_support.h"
#include "platform/gdi/gdi.h"

namespace {

// Handlers append here in the order they run, so comparing the whole vector checks both which
// handlers ran and their sequence.
std::vector<std::string> handled;

class Base : public TWindow {
 public:
  using TWindow::TWindow;
  void WMTimer(TMessage& msg) { handled.push_back("Base timer " + std::to_string(msg.WParam)); }
  void CmPrev(TMessage&) { handled.push_back("Base command 202"); }
  DECLARE_MESSAGE_TABLE(Base)
};

BEGIN_MESSAGE_TABLE(Base, TWindow)
  ON_MESSAGE(WM_TIMER, WMTimer)
  ON_COMMAND(202, CmPrev)
END_MESSAGE_TABLE

class Derived : public Base {
 public:
  using Base::Base;
  void CmNext(TMessage& msg) {
    handled.push_back("Derived command 203");
    // Dispatch returns msg.Result, so this 5 is what SendMessage gives back to the caller.
    msg.Result = 5;
  }
  void IdNext(TMessage& msg) {
    handled.push_back("Derived child 203 code " + std::to_string(msg.LParamHi()));
    // Looks up 203 again, this time as a command, and runs CmNext on the same message. One click
    // therefore logs two entries, the child one first.
    PerformCommand(203, msg);
  }
  // The name differs from CmPrev, so no C++ overriding is involved: only the table entry for 202
  // puts this handler in place of the base one.
  void CmPrevOwn(TMessage&) { handled.push_back("Derived command 202"); }
  void Paint(HDC dc, PAINTSTRUCT&) override {
    RECT r{0, 0, 120, 120};
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  DECLARE_MESSAGE_TABLE(Derived)
};

// An entry here wins over one with the same kind and number in Base, as 202 shows. WM_TIMER has no
// entry here and is answered from Base's table.
BEGIN_MESSAGE_TABLE(Derived, Base)
  ON_COMMAND(203, CmNext)
  ON_CHILD(203, IdNext)
  ON_COMMAND(202, CmPrevOwn)
END_MESSAGE_TABLE

class Dispatch : public FrameworkTest {
 protected:
  void SetUp() override {
    // Must come first: it resets the platform, and the windows below have to be created on the
    // fresh display.
    FrameworkTest::SetUp();
    handled.clear();
    window = new Derived(nullptr, "Derived");
    window->Attr.X = window->Attr.Y = 0;
    window->Attr.W = 300;
    window->Attr.H = 200;
    // Constructing the child with a parent puts it in the parent's ChildList, so the one Create
    // call below makes both windows. Its position stays 0, 0, so it covers x 0 to 49 and y 0 to
    // 19.
    button = new TWindow(window, "child");
    button->Attr.Id = 203;
    button->Attr.W = 50;
    button->Attr.H = 20;
    // The attributes are read when the window is created, so they are all set before this call.
    ASSERT_TRUE(window->Create());
  }
  void TearDown() override {
    // Also deletes the button, which its parent owns. It runs before the platform is reset, while
    // the window handles still exist.
    delete window;
    FrameworkTest::TearDown();
  }
  Derived* window = nullptr;
  TWindow* button = nullptr;
};

TEST_F(Dispatch, MessagesCommandsAndControlIdsReachTheirHandlers) {
  const HWND h = window->HWindow;
  SendMessage(h, WM_TIMER, 1, 0);                                  // from the base table
  EXPECT_EQ(SendMessage(h, WM_COMMAND, 203, 0), 5);                // a menu or key command
  // The low word of lParam is 0, so Dispatch treats this as a command and not as a control
  // notification, whatever the high word holds.
  SendMessage(h, WM_COMMAND, 202, MAKELPARAM(0, 1));               // overridden in Derived
  // The low word now holds the button's handle, so 203 is looked up as a child id. BN_CLICKED is
  // 0, hence "code 0" in the log.
  SendMessage(h, WM_COMMAND, 203, MAKELPARAM(button->HWindow, BN_CLICKED));
  EXPECT_EQ(handled, (std::vector<std::string>{"Base timer 1", "Derived command 203", "Derived command 202",
                                               "Derived child 203 code 0", "Derived command 203"}));
}

TEST_F(Dispatch, EverythingElseGetsTheStandardMeaning) {
  const HWND h = window->HWindow;
  SetWindowText(h, "Renamed");
  char text[32];
  GetWindowText(h, text, sizeof text);
  EXPECT_STREQ(text, "Renamed");
  // Neither a command entry for 999 nor a WM_COMMAND message entry exists, so the message ends in
  // the default procedure.
  SendMessage(h, WM_COMMAND, 999, 0);  // nobody's command: ignored
  EXPECT_TRUE(handled.empty());
}

TEST_F(Dispatch, ChildrenAreCreatedAfterTheirParentAndPaintGetsTheContext) {
  EXPECT_EQ(GetParent(button->HWindow), window->HWindow);
  EXPECT_EQ(GetDlgCtrlID(button->HWindow), 203);
  EXPECT_EQ(TWindow::FromHandle(button->HWindow), button);
  ShowWindow(window->HWindow, SW_SHOWNORMAL);
  // Lets the pending paint messages reach the windows before any pixel is read.
  PumpMessages();
  // x = 60 lies right of the 50 pixel wide child but inside the 120 pixel square that Paint fills.
  // The last check, at x = 150, lies outside the square and shows the class background.
  EXPECT_EQ(ClientPixel(window->HWindow, 60, 5), RGB(255, 0, 0));
  EXPECT_EQ(ClientPixel(window->HWindow, 105, 105), RGB(255, 0, 0));
  EXPECT_EQ(ClientPixel(window->HWindow, 5, 5), RGB(255, 255, 255));  // the child's own, clipped out
  EXPECT_EQ(ClientPixel(window->HWindow, 150, 5), RGB(255, 255, 255));
}

LRESULT PredefinedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A result DefWindowProc would not give, so the test can tell that this procedure was really
  // called.
  if (message == WM_USER + 50) return 1234;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class Wrapped : public TWindow {
 public:
  using TWindow::TWindow;
  const char* GetClassName() override { return "PREDEFINED"; }
  void Mine(TMessage& msg) { msg.Result = 77; }
  DECLARE_MESSAGE_TABLE(Wrapped)
};

BEGIN_MESSAGE_TABLE(Wrapped, TWindow)
  ON_MESSAGE(WM_USER + 51, Mine)
END_MESSAGE_TABLE

TEST_F(Dispatch, AWindowOfAPredefinedClassKeepsItsProcedureForTheRest) {
  WNDCLASS wc;
  wc.lpfnWndProc = &PredefinedProc;
  wc.lpszClassName = "PREDEFINED";
  // Registered before Create, so Create finds the class with a foreign procedure and subclasses
  // the window instead of registering a class of its own.
  RegisterClass(&wc);
  auto* control = new Wrapped(window, "");
  // The parent's set-up has already run, so a child added now must be created explicitly. The
  // parent still owns it and deletes it in TearDown.
  ASSERT_TRUE(control->Create());
  // No table entry matches, so the message passes through DefWndProc to the saved procedure. The
  // next message has an entry and never gets that far.
  EXPECT_EQ(SendMessage(control->HWindow, WM_USER + 50, 0, 0), 1234);
  EXPECT_EQ(SendMessage(control->HWindow, WM_USER + 51, 0, 0), 77);
}

// A table declared in the private part of a class: what follows it stays
// private, and a derived class's table still reaches it as its base.
class Quiet : public TWindow {
  DECLARE_MESSAGE_TABLE(Quiet)
  void Hidden(TMessage& msg) { msg.Result = 41; }

 public:
  using TWindow::TWindow;
};

BEGIN_MESSAGE_TABLE(Quiet, TWindow)
  ON_MESSAGE(WM_USER + 60, Hidden)
END_MESSAGE_TABLE

class QuietChild : public Quiet {
 public:
  using Quiet::Quiet;

 protected:
  DECLARE_MESSAGE_TABLE(QuietChild)
  void Own(TMessage& msg) { msg.Result = 42; }
};

BEGIN_MESSAGE_TABLE(QuietChild, Quiet)
  ON_MESSAGE(WM_USER + 61, Own)
END_MESSAGE_TABLE

template <typename T>
concept CallableFromOutside = requires(T t, TMessage m) { t.Hidden(m); };
template <typename T>
concept OwnCallableFromOutside = requires(T t, TMessage m) { t.Own(m); };
// Access is checked from namespace scope, where a private or protected member makes the requires
// expression false. If the macro left a public section open behind it, Hidden would become
// callable and the build would stop here.
static_assert(!CallableFromOutside<Quiet>, "the table left the class public");
static_assert(!OwnCallableFromOutside<QuietChild>, "the table left the class public");

TEST_F(Dispatch, TheTableChangesNoAccessAndStillDispatchesUnderAnyAccess) {
  auto* quiet = new QuietChild(window, "");
  ASSERT_TRUE(quiet->Create());
  // Found through the base table, though Hidden is private to Quiet and the object is a
  // QuietChild. The next message is answered by QuietChild's own entry.
  EXPECT_EQ(SendMessage(quiet->HWindow, WM_USER + 60, 0, 0), 41);
  EXPECT_EQ(SendMessage(quiet->HWindow, WM_USER + 61, 0, 0), 42);
}

TEST_F(Dispatch, DeletingTheObjectDestroysItsWindowAndChildren) {
  // Both handles are copied first, because the delete frees the two objects that hold them.
  const HWND h = window->HWindow;
  const HWND child = button->HWindow;
  delete window;
  // TearDown deletes this pointer again, which does nothing once it is null.
  window = nullptr;
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(child));
}

}  // namespace

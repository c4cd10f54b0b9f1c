// The dialog keyboard of an ordinary window (TWindow::EnableKBHandler): in
// the application's loop Tab and Shift+Tab move the focus through the
// window's tab stops and around, Enter presses the focused button, a list
// keeps its arrows; the accelerator table is asked first; a window that did
// not ask, or is not the active one, keeps its keys as before.
#include <deque>
#include <functional>

#include "platform/framework/button.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/framework/tests/framework_test_support.h"

namespace {

std::vector<std::string> commands;

class Form : public TWindow {
 public:
  explicit Form(bool keyboard) : TWindow(nullptr, "Form") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 400;
    Attr.H = 300;
    first = new TButton(this, 101, "First", 10, 10, 80, 24);
    edit = new TEdit(this, 102, "text", 100, 10, 120, 24);
    list = new TListBox(this, 103, 10, 50, 200, 100);
    last = new TButton(this, 104, "Last", 10, 160, 80, 24);
    if (keyboard) EnableKBHandler();
  }
  void SetupWindow() override {
    TWindow::SetupWindow();
    for (const char* row : {"a", "b", "c"}) list->AddString(row);
  }
  void Clicked(TMessage& msg) { commands.push_back("button " + std::to_string(msg.WParam)); }
  void CmTab(TMessage&) { commands.push_back("command Tab"); }

  TButton* first = nullptr;
  TEdit* edit = nullptr;
  TListBox* list = nullptr;
  TButton* last = nullptr;
  DECLARE_MESSAGE_TABLE(Form)
};

BEGIN_MESSAGE_TABLE(Form, TWindow)
  ON_CHILD(101, Clicked)
  ON_CHILD(104, Clicked)
  ON_COMMAND(900, CmTab)
END_MESSAGE_TABLE

class FormApp : public TApplication {
 public:
  explicit FormApp(bool keyboard) : TApplication("Form", 1), keyboard_(keyboard) {}
  void InitMainWindow() override { MainWindow = new Form(keyboard_); }
  Form& F() { return *static_cast<Form*>(MainWindow); }

 private:
  bool keyboard_;
};

class KeyboardHandler : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    commands.clear();
  }

  // Runs the application's loop; each step runs when the loop would wait,
  // the last one ends it.
  void RunSteps(FormApp& app, std::vector<std::function<void()>> steps) {
    std::deque<std::function<void()>> todo(steps.begin(), steps.end());
    display->SetIdleHook([&]() {
      if (todo.empty()) {
        PostMessage(app.MainWindow->HWindow, WM_COMMAND, CM_EXIT, 0);
        display->SetIdleHook(nullptr);
        return true;
      }
      auto step = std::move(todo.front());
      todo.pop_front();
      step();
      return true;
    });
    EXPECT_EQ(app.Run(), 0);
    display->SetIdleHook(nullptr);
  }

  void Press(UINT key) { display->PressKey(GetActiveWindow(), key); }
  void PressShifted(UINT key) {
    const HWND top = GetActiveWindow();
    display->KeyDown(top, VK_SHIFT);
    display->PressKey(top, key);
    display->KeyUp(top, VK_SHIFT);
  }
};

std::string NameOf(FormApp& app, HWND hwnd) {
  Form& f = app.F();
  if (hwnd == f.HWindow) return "form";
  if (hwnd == f.first->HWindow) return "first";
  if (hwnd == f.edit->HWindow) return "edit";
  if (hwnd == f.list->HWindow) return "list";
  if (hwnd == f.last->HWindow) return "last";
  return hwnd ? "other" : "none";
}

TEST_F(KeyboardHandler, TabAndShiftTabGoThroughTheTabStopsInCreationOrderAndAround) {
  FormApp app(true);
  app.Initialize();
  std::vector<std::string> visited;
  std::vector<std::function<void()>> steps;
  const auto note = [&] { visited.push_back(NameOf(app, GetFocus())); };
  for (int i = 0; i < 5; ++i) {
    steps.push_back([&] { Press(VK_TAB); });
    steps.push_back(note);
  }
  for (int i = 0; i < 2; ++i) {
    steps.push_back([&] { PressShifted(VK_TAB); });
    steps.push_back(note);
  }
  RunSteps(app, steps);
  EXPECT_EQ(visited, (std::vector<std::string>{"first", "edit", "list", "last", "first", "last", "list"}));
}

TEST_F(KeyboardHandler, EnterPressesTheFocusedButtonAndTheListKeepsItsArrows) {
  FormApp app(true);
  app.Initialize();
  int row = -2;
  std::string focusAfterArrows;
  RunSteps(app, {[&] { SetFocus(app.F().last->HWindow); }, [&] { Press(VK_RETURN); },
                 [&] { SetFocus(app.F().list->HWindow); }, [&] { Press(VK_DOWN); }, [&] { Press(VK_DOWN); },
                 [&] {
                   row = app.F().list->GetSelIndex();
                   focusAfterArrows = NameOf(app, GetFocus());
                 }});
  EXPECT_EQ(commands, (std::vector<std::string>{"button 104"}));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(focusAfterArrows, "list");
}

// An accelerator of Tab itself wins over the dialog keyboard: the table is
// asked first, so function keys reach the main window whatever control has
// the focus.
TEST_F(KeyboardHandler, TheAcceleratorTableIsAskedBeforeTheDialogKeyboard) {
  FormApp app(true);
  app.Initialize();
  const ACCEL keys[] = {{FVIRTKEY, VK_TAB, 900}};
  app.HAccTable = CreateAcceleratorTable(keys, 1);
  std::string focus;
  RunSteps(app, {[&] { SetFocus(app.F().first->HWindow); }, [&] { Press(VK_TAB); },
                 [&] { focus = NameOf(app, GetFocus()); }});
  EXPECT_EQ(commands, (std::vector<std::string>{"command Tab"}));
  EXPECT_EQ(focus, "first");
}

// Without EnableKBHandler, Tab is the focused control's own key: the focus
// stays.
TEST_F(KeyboardHandler, AWindowThatDidNotAskKeepsTabForItsControls) {
  FormApp app(false);
  app.Initialize();
  std::string focus;
  RunSteps(app, {[&] { SetFocus(app.F().first->HWindow); }, [&] { Press(VK_TAB); },
                 [&] { focus = NameOf(app, GetFocus()); }});
  EXPECT_EQ(focus, "first");
}

// A key message of the window that arrives while another window is active
// (posted to it) is not taken for its dialog keyboard: the focus stays in
// the active window.
TEST_F(KeyboardHandler, OnlyTheActiveWindowHasItsDialogKeyboard) {
  FormApp app(true);
  app.Initialize();
  HWND other = 0;
  bool otherHadFocus = false, otherKeepsFocus = false;
  RunSteps(app, {[&] {
                   other = CreateWindow("PlatformWindow", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 200, 100,
                                        0, 0, 0, nullptr);
                   SetActiveWindow(other);
                   otherHadFocus = GetFocus() == other;
                   PostMessage(app.F().first->HWindow, WM_KEYDOWN, VK_TAB, 1);
                 },
                 [&] {
                   otherKeepsFocus = GetFocus() == other;
                   DestroyWindow(other);
                 }});
  EXPECT_TRUE(otherHadFocus);
  EXPECT_TRUE(otherKeepsFocus);
}

}  // namespace

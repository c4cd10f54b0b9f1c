// The application object: the order of its operations, the error report,
// the message loop with accelerators, the exit command and the close check.
#include "platform/framework/tests/framework_test_support.h"

namespace {

// Log shared by the windows and the application below, in call order; SetUp empties it so a test
// sees just its own entries.
std::vector<std::string> calls;

class Pane : public TWindow {
 public:
  Pane(TWindow* parent, const char* title, bool mayClose) : TWindow(parent, title), mayClose_(mayClose) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
    Attr.X = 10;
    Attr.Y = 10;
    Attr.W = 100;
    Attr.H = 80;
  }
  // Logs the question before answering, so a test can tell that it reached the child, then gives
  // the answer fixed at construction.
  bool CanClose() override {
    calls.push_back(std::string("CanClose ") + Attr.Title);
    return mayClose_;
  }

 private:
  bool mayClose_;
};

class Main : public TWindow {
 public:
  explicit Main(bool paneMayClose) : TWindow(nullptr, "Main") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 640;
    Attr.H = 480;
    // Built before Main has a window; naming this as parent is what gets the pane created along
    // with it.
    pane = new Pane(this, "Pane", paneMayClose);
  }
  void SetupWindow() override {
    // The base set-up runs first, so the entry tells whether the pane has its window by the end of
    // it.
    TWindow::SetupWindow();
    calls.push_back(pane->HWindow ? "SetupWindow with pane" : "SetupWindow without pane");
  }
  void CmAdd(TMessage&) { calls.push_back("CmAdd"); }
  void WMSetFocus(TMessage& msg) {
    calls.push_back("WMSetFocus");
    DefWndProc(msg);
  }
  Pane* pane = nullptr;
  DECLARE_MESSAGE_TABLE(Main)
};

BEGIN_MESSAGE_TABLE(Main, TWindow)
  ON_COMMAND(204, CmAdd)
  ON_MESSAGE(WM_SETFOCUS, WMSetFocus)
END_MESSAGE_TABLE

class App : public TApplication {
 public:
  App(HINSTANCE previous, int show, bool mainFails = false, bool paneMayClose = true)
      : TApplication("Test", 1, previous, nullptr, show), mainFails_(mainFails), paneMayClose_(paneMayClose) {
    calls.push_back("construct");
  }
  void InitApplication() override { calls.push_back("InitApplication"); }
  void InitInstance() override {
    calls.push_back("InitInstance");
    TApplication::InitInstance();
    // Checks the pointer, then the handle, then visibility, so a main window that failed to be
    // created logs "not shown".
    calls.push_back(MainWindow && MainWindow->HWindow && IsWindowVisible(MainWindow->HWindow) ? "shown" : "not shown");
  }
  void InitMainWindow() override {
    calls.push_back("InitMainWindow");
    MainWindow = new Main(paneMayClose_);
    if (mainFails_) MainWindow->Attr.Style = WS_CHILD;  // a child without parent cannot be created
  }

 private:
  bool mainFails_;
  bool paneMayClose_;
};

class Application_ : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    calls.clear();
  }
};

TEST_F(Application_, OperationsRunInOrderAndTheMainWindowIsShown) {
  App app(0, SW_SHOWNORMAL);
  app.Initialize();
  EXPECT_EQ(calls, (std::vector<std::string>{"construct", "InitApplication", "InitInstance", "InitMainWindow",
                                             "SetupWindow with pane", "WMSetFocus", "shown"}));
  EXPECT_EQ(app.Status, 0);
  EXPECT_EQ(GetFocus(), app.MainWindow->HWindow);
}

TEST_F(Application_, APreviousInstanceSkipsTheFirstInstanceSetUp) {
  // A nonzero handle stands for an earlier instance. Entry 0 is "construct", so entry 1 would be
  // InitApplication had it not been skipped.
  App app(0x55, SW_SHOWNORMAL);
  app.Initialize();
  EXPECT_EQ(calls.at(1), "InitInstance");
}

TEST_F(Application_, TheStartShowCommandIsUsed) {
  App app(0, SW_SHOWMINIMIZED);
  app.Initialize();
  EXPECT_TRUE(IsIconic(app.MainWindow->HWindow));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "WMSetFocus"), 0);
}

TEST_F(Application_, AMainWindowThatCannotBeCreatedGivesStatusMinusFiveAndTheBox) {
  App app(0, SW_SHOWNORMAL, true);
  app.Initialize();
  EXPECT_EQ(app.Status, EM_INVALIDMAINWINDOW);
  EXPECT_EQ(calls.back(), "not shown");
  // The answer must be in place before Run, which reports the failed Status; Yes lets it return 0.
  boxAnswer = IDYES;
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].text, "Error code = -5. Continue?");
  EXPECT_EQ(shownBoxes[0].caption, "Application Error");
  EXPECT_EQ(shownBoxes[0].type, MB_YESNO | MB_ICONHAND);
}

TEST_F(Application_, NoInTheErrorBoxEndsTheProcessWithTheStatus) {
  // The process exit happens in a child process that EXPECT_EXIT starts, so the test run survives.
  // An exit code keeps 8 bits, which makes -5 arrive as 251.
  EXPECT_EXIT(
      {
        App app(0, SW_SHOWNORMAL, true);
        app.Initialize();
        boxAnswer = IDNO;
        app.Run();
      },
      ::testing::ExitedWithCode(static_cast<unsigned char>(-5)), "");
}

TEST_F(Application_, TheExitCommandClosesAfterTheCloseCheckAndEndsTheLoop) {
  App app(0, SW_SHOWNORMAL);
  app.Initialize();
  const HWND main = app.MainWindow->HWindow;
  PostMessage(main, WM_COMMAND, CM_EXIT, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CanClose Pane"), calls.end());
}

TEST_F(Application_, AChildThatRefusesKeepsTheMainWindowOpen) {
  App app(0, SW_SHOWNORMAL, false, false);
  app.Initialize();
  const HWND main = app.MainWindow->HWindow;
  // Sent messages are answered before SendMessage returns, so the window can be checked without a
  // running loop. The command, the close and the session query all meet the pane's refusal.
  SendMessage(main, WM_COMMAND, CM_EXIT, 0);
  EXPECT_TRUE(IsWindow(main));
  SendMessage(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(SendMessage(main, WM_QUERYENDSESSION, 0, 0), FALSE);
}

TEST_F(Application_, AcceleratorsReachTheMainWindowWhereverTheFocusIs) {
  App app(0, SW_SHOWNORMAL);
  app.Initialize();
  const ACCEL keys[] = {{FVIRTKEY, VK_F5, 204}};
  app.HAccTable = CreateAcceleratorTable(keys, 1);
  // The focus goes to the pane, so F5 has to become a command for Main although a child holds the
  // keyboard.
  SetFocus(app.MainWindow->ChildList[0]->HWindow);
  display->PressKey(app.MainWindow->HWindow, VK_F5);
  display->PressKey(app.MainWindow->HWindow, VK_F6);  // not in the table
  bool exitPosted = false;
  // The hook posts the exit on its first call, once the loop has nothing else to do, so both keys
  // are handled before the loop ends; later calls return false.
  display->SetIdleHook([&]() {
    if (exitPosted) return false;
    exitPosted = true;
    PostMessage(app.MainWindow->HWindow, WM_COMMAND, CM_EXIT, 0);
    return true;
  });
  calls.clear();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CmAdd"), 1);
}

}  // namespace

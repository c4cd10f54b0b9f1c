// The class library's dialog: set-up after the dialog manager's, the close
// check on OK, Cancel without it, failures counted as Cancel, nesting with
// message boxes, timers and accelerators while it runs, modeless use.
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/framework/dialog.h"
#include "platform/framework/tests/framework_test_support.h"
#include "platform/testing/ui_test_support.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/resources/icons.h"

namespace {

DialogTemplate ItemTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = 16;
  t.y = 80;
  t.cx = 226;
  t.cy = 69;
  // Item order is the tab order: 103 comes first and takes the first focus, then OK, Cancel and
  // 102. The static is no tab stop.
  t.items = {
      {"EDIT", "", 103, 57, 26, 165, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
      {"BUTTON", "OK", IDOK, 53, 52, 32, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {"BUTTON", "Cancel", IDCANCEL, 119, 52, 40, 12, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
      {"EDIT", "", 102, 19, 26, 38, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
      {"STATIC", "", 101, 19, 12, 189, 12, WS_VISIBLE | SS_LEFT, 0},
  };
  return t;
}

DialogTemplate BadTemplate() {
  DialogTemplate t = ItemTemplate();
  // Item 2 is the Cancel button; under this class name its creation fails, and with it the whole
  // dialog.
  t.items[2].className = "COMBOBOX";
  return t;
}

const CompiledResource kItemDialog{"FRAMEWORK ITEM DIALOG", ItemTemplate()};
const CompiledResource kBadDialog{"FRAMEWORK BAD DIALOG", BadTemplate()};

// Blue top-left quarter, transparent top-right, cyan bottom half.
IconResource TestIcon() {
  IconResource icon;
  for (int y = 0; y < 32; ++y)
    icon.rows.push_back(y < 16 ? std::string(16, 'C') + std::string(16, '.') : std::string(32, 'E'));
  return icon;
}
const CompiledResource kIcon{"FRAMEWORK ICON", TestIcon()};

// What a test sets for the dialog (agree, askFirst, focusAtSetup) and what the dialog and Owner
// report back. It lives outside them because ExecDialog deletes the dialog before the test can
// look at it.
struct Record {
  HWND dialog = 0;
  bool controlsAtSetup = false;
  std::string titleAtSetup;
  int closeChecks = 0;
  int destroyed = 0;
  bool agree = true;
  bool askFirst = false;  // the close check asks with a message box
  int focusAtSetup = 0;   // a control the set-up gives the focus to
  std::vector<int> results;
  int commands = 0;
  int ticks = 0;
};
Record rec;
// The fields the dialog edits, each one byte longer than its typing limit: 8 and 41 characters
// plus the NUL.
char dateField[9];
char textField[42];

class ItemDialog : public TDialog {
 public:
  ItemDialog(TWindow* parent, const char* resource) : TDialog(parent, resource) {}
  ~ItemDialog() override { ++rec.destroyed; }
  // The base set-up comes first because the controls are looked up right after it. Texts go in
  // before the limits, and the focus is set last, when asked for.
  void SetupWindow() override {
    TDialog::SetupWindow();
    rec.dialog = HWindow;
    rec.controlsAtSetup = GetDlgItem(HWindow, 102) && GetDlgItem(HWindow, 103);
    SetWindowText(HWindow, "Add Data Item");
    SetDlgItemText(HWindow, 101, "Enter a valid date and to do item.");
    SetDlgItemText(HWindow, 102, dateField);
    SetDlgItemText(HWindow, 103, textField);
    SendDlgItemMessage(HWindow, 102, EM_LIMITTEXT, 8, 0);
    SendDlgItemMessage(HWindow, 103, EM_LIMITTEXT, 41, 0);
    if (rec.focusAtSetup) SetFocus(GetDlgItem(HWindow, rec.focusAtSetup));
  }
  // Copies the fields out before deciding, so even a refused close has overwritten both buffers.
  // Ending with Cancel never gets here, which is why the buffers then keep their old text.
  bool CanClose() override {
    ++rec.closeChecks;
    GetDlgItemText(HWindow, 102, dateField, 9);
    GetDlgItemText(HWindow, 103, textField, 42);
    // The box runs its own loop inside this call; its answer replaces rec.agree.
    if (rec.askFirst) return MessageBox(HWindow, "Keep this item?", "Question", MB_YESNO) == IDYES;
    return rec.agree;
  }
};

class Owner : public TWindow {
 public:
  Owner() : TWindow(nullptr, "Owner") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 640;
    Attr.H = 480;
  }
  // ExecDialog blocks until the dialog ends, so the command is counted before it opens and the
  // result is added after it has closed.
  void CmAdd(TMessage&) {
    ++rec.commands;
    rec.results.push_back(Application->ExecDialog(new ItemDialog(this, "FRAMEWORK ITEM DIALOG")));
  }
  void WMTimer(TMessage&) { ++rec.ticks; }
  DECLARE_MESSAGE_TABLE(Owner)
};

BEGIN_MESSAGE_TABLE(Owner, TWindow)
  ON_COMMAND(204, CmAdd)
  ON_MESSAGE(WM_TIMER, WMTimer)
END_MESSAGE_TABLE

class DialogApp : public TApplication {
 public:
  DialogApp() : TApplication("Dialogs", 1) {}
  void InitMainWindow() override { MainWindow = new Owner; }
};

class Dialog_ : public FrameworkTest {
 protected:
  // The record and both buffers are filled afresh first, since they are globals that outlive a
  // test. Initialize creates the main window without entering the main loop; a dialog run later
  // brings its own.
  void SetUp() override {
    FrameworkTest::SetUp();
    rec = Record{};
    std::strcpy(dateField, "12/24/93");
    std::strcpy(textField, "Buy a tree");
    app.Initialize();
    ASSERT_EQ(app.Status, 0);
    main = app.MainWindow->HWindow;
  }
  // Hands a new dialog to ExecDialog, which deletes it whether or not it opened; nothing may keep
  // the pointer.
  int Run(const char* resource = "FRAMEWORK ITEM DIALOG") {
    return app.ExecDialog(new ItemDialog(app.MainWindow, resource));
  }
  HWND Control(int id) const { return GetDlgItem(rec.dialog, id); }

  DialogApp app;
  HWND main = 0;
};

std::string TextOf(HWND hwnd) {
  char buffer[128] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

TEST_F(Dialog_, SetUpFillsAndLimitsTheFieldsAndEnterRunsTheCloseCheck) {
  // Run does not return while the dialog is open, so the steps are queued first and play from
  // inside its loop. Finished then tells that none was left over.
  Script script(*display);
  script.Then([&] {
    EXPECT_TRUE(rec.controlsAtSetup) << "set-up runs after the dialog manager made the controls";
    EXPECT_EQ(TextOf(rec.dialog), "Add Data Item");
    EXPECT_EQ(TextOf(Control(101)), "Enter a valid date and to do item.");
    EXPECT_EQ(TextOf(Control(102)), "12/24/93");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 103);
    EXPECT_FALSE(IsWindowEnabled(main)) << "the owner is disabled while the dialog runs";
    TypeText(std::string(60, 'x'));  // replaces the selected text, stops at 41
  });
  // From 103, the first tab stop, going back wraps round to the last one, 102, and selects its
  // text, so the typing replaces the date.
  script.Then([] { uitest::PressWith(VK_SHIFT, VK_TAB); });  // back to the date field
  script.Then([] { TypeText("01/02/9400"); });              // stops at 8
  script.Then([] { PressKey(VK_RETURN); });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(rec.closeChecks, 1);
  EXPECT_STREQ(textField, std::string(41, 'x').c_str());
  EXPECT_STREQ(dateField, "01/02/94");
  EXPECT_EQ(rec.destroyed, 1) << "ExecDialog releases the object";
  EXPECT_FALSE(IsWindow(rec.dialog));
  EXPECT_TRUE(IsWindowEnabled(main));
}

struct EndCase {
  const char* name;
  std::function<void(HeadlessDisplay&)> act;
  int result;
  int closeChecks;
};

TEST_F(Dialog_, OkRunsTheCloseCheckAndCancelEscapeAndCloseDoNot) {
  const std::vector<EndCase> cases = {
      {"Enter", [](HeadlessDisplay&) { PressKey(VK_RETURN); }, IDOK, 1},
      {"OK button", [](HeadlessDisplay&) { ClickClient(GetDlgItem(rec.dialog, IDOK), 4, 4); }, IDOK, 1},
      {"Escape", [](HeadlessDisplay&) { PressKey(VK_ESCAPE); }, IDCANCEL, 0},
      {"Cancel button", [](HeadlessDisplay&) { ClickClient(GetDlgItem(rec.dialog, IDCANCEL), 4, 4); }, IDCANCEL, 0},
      {"Close", [](HeadlessDisplay& d) { d.RequestClose(rec.dialog); }, IDCANCEL, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undo the previous case: an accepted one leaves "Dentist" in the buffer. The destroyed count
    // is left to add up to one per case, 5 in the end.
    rec.closeChecks = 0;
    std::strcpy(textField, "Buy a tree");
    Script script(*display);
    script.Then([] { TypeText("Dentist"); }).Then([&] { c.act(*display); });
    EXPECT_EQ(Run(), c.result);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(rec.closeChecks, c.closeChecks);
    EXPECT_STREQ(textField, c.result == IDOK ? "Dentist" : "Buy a tree");
    EXPECT_FALSE(IsWindow(rec.dialog));
  }
  EXPECT_EQ(rec.destroyed, static_cast<int>(cases.size()));
}

TEST_F(Dialog_, TheFocusASetUpChoosesStays) {
  // Has to be set before Run, because the set-up reads it; without it the focus would start on
  // 103.
  rec.focusAtSetup = 102;
  Script script(*display);
  int focus = 0;
  script.Then([&] {
    focus = GetDlgCtrlID(GetFocus());
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(focus, 102);
}

TEST_F(Dialog_, ARefusingCloseCheckKeepsTheDialogOpen) {
  // The first Enter is refused. The second step then finds the dialog open, turns the answer round
  // and presses again, giving two close checks in all.
  rec.agree = false;
  Script script(*display);
  bool openAfterRefusal = false;
  script.Then([] { PressKey(VK_RETURN); });
  script.Then([&] {
    openAfterRefusal = IsWindow(rec.dialog) && IsWindowVisible(rec.dialog);
    rec.agree = true;
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(rec.closeChecks, 2);
}

TEST_F(Dialog_, ADialogThatCannotBeMadeCountsAsCancelAndIsReleased) {
  testing::internal::CaptureStderr();
  // Two failures: no template of that name, and a template with a control that cannot be made.
  // Both objects are still deleted, and no half-built window is left beside the main one.
  EXPECT_EQ(Run("NO SUCH DIALOG"), IDCANCEL);
  EXPECT_EQ(Run("FRAMEWORK BAD DIALOG"), IDCANCEL);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("NO SUCH DIALOG"), std::string::npos) << err;
  EXPECT_NE(err.find("COMBOBOX"), std::string::npos) << err;
  EXPECT_EQ(rec.destroyed, 2);
  EXPECT_EQ(rec.closeChecks, 0);
  EXPECT_EQ(WindowTree().size(), 1u) << DescribeWindowTree();
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(app.ExecDialog(nullptr), IDCANCEL);
}

TEST_F(Dialog_, AMessageBoxFromTheCloseCheckNestsTwoLoopsDeep) {
  // Puts the window-based message box in place, so the question is a real window with its own loop
  // that the script can type into.
  SetMessageBoxImplementation(&ShowMessageBox);
  rec.askFirst = true;
  Script script(*display);
  HWND box = 0;
  bool ownersDisabled = false;
  bool openAfterNo = false;
  script.Then([] { TypeText("Dentist"); });
  script.Then([] { PressKey(VK_RETURN); });
  script.Then([&] {
    box = GetActiveWindow();
    ownersDisabled = !IsWindowEnabled(rec.dialog) && !IsWindowEnabled(main);
    // No makes CanClose return false, so the item dialog is enabled again and stays. The next
    // Enter runs the check a second time, and Yes then ends the dialog.
    PressKey('N');
  });
  script.Then([&] {
    openAfterNo = IsWindow(rec.dialog) && IsWindowEnabled(rec.dialog);
    PressKey(VK_RETURN);
  });
  script.Then([] { PressKey('Y'); });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(box, 0);
  EXPECT_NE(box, rec.dialog);
  EXPECT_NE(box, main);
  EXPECT_TRUE(ownersDisabled);
  EXPECT_TRUE(openAfterNo) << "No in the box refuses, the dialog stays";
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(rec.closeChecks, 2);
  EXPECT_STREQ(textField, "Dentist");
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(Dialog_, TimersKeepFiringWhileTheDialogRuns) {
  SetTimer(main, 1, 200, nullptr);
  Script script(*display);
  script.Then([] {}).Then([] {});
  // Each step moves the clock 250 ms, past the 200 ms period, so three steps give at least three
  // ticks.
  for (int i = 0; i < 3; ++i) script.Then([] { AdvanceVirtualClock(250); });
  script.Then([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_GE(rec.ticks, 3);
  KillTimer(main, 1);
}

TEST_F(Dialog_, TheMainWindowsAcceleratorsAreNotTranslatedWhileTheDialogRuns) {
  const ACCEL keys[] = {{FVIRTKEY, VK_F5, 204}};
  app.HAccTable = CreateAcceleratorTable(keys, 1);
  // The first F5 runs CmAdd, which stays inside ExecDialog through the next two steps. The fourth
  // step runs back in the main loop, so its exit command ends Run.
  Script script(*display);
  script.Then([] { PressKey(VK_F5); });  // the main loop: command 204 opens the dialog
  script.Then([] { PressKey(VK_F5); });  // inside the dialog: nothing
  script.Then([] { PressKey(VK_ESCAPE); });
  script.Then([&] { PostMessage(main, WM_COMMAND, CM_EXIT, 0); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(rec.commands, 1);
  EXPECT_EQ(rec.results, (std::vector<int>{IDCANCEL}));
  EXPECT_EQ(rec.destroyed, 1);
}

TEST_F(Dialog_, AModelessDialogEndsByDestroyingItsWindow) {
  // Create returns with the dialog open instead of waiting for its end, and the test keeps
  // ownership of the object.
  ItemDialog* dialog = new ItemDialog(app.MainWindow, "FRAMEWORK ITEM DIALOG");
  ASSERT_TRUE(dialog->Create());
  const HWND hwnd = dialog->HWindow;
  EXPECT_EQ(rec.dialog, hwnd);
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_TRUE(IsWindowEnabled(main)) << "a modeless dialog leaves its owner enabled";
  // The same command a click on OK sends. It runs the close check and destroys the window but
  // leaves the object, which can therefore be created a second time below.
  SendMessage(hwnd, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(hwnd, IDOK), BN_CLICKED));
  EXPECT_EQ(rec.closeChecks, 1);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(dialog->HWindow, 0);
  // Deleting the object of a live modeless dialog destroys its window.
  ASSERT_TRUE(dialog->Create());
  const HWND second = dialog->HWindow;
  delete dialog;
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(rec.destroyed, 1);
}

TEST_F(Dialog_, ADialogIsNotOneOfItsParentsChildren) {
  const std::size_t before = app.MainWindow->ChildList.size();
  auto* dialog = new ItemDialog(app.MainWindow, "FRAMEWORK ITEM DIALOG");
  EXPECT_EQ(app.MainWindow->ChildList.size(), before);
  EXPECT_EQ(dialog->Parent, app.MainWindow);
  EXPECT_EQ(dialog->ResourceName, "FRAMEWORK ITEM DIALOG");
  delete dialog;
}

// ------------------------------------------------------------------ icons

class IconWindow : public TWindow {
 public:
  IconWindow() : TWindow(nullptr, "Icon") {}
  // The icon belongs to the registered window class, so a class name of its own keeps it off other
  // windows.
  const char* GetClassName() override { return "FrameworkIconWindow"; }
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.hIcon = LoadIcon(Application->hInstance, "FRAMEWORK ICON");
  }
};

TEST_F(Dialog_, TheClassIconBecomesTheNativeWindowsIcon) {
  IconWindow window;
  ASSERT_TRUE(window.Create());
  const HeadlessDisplay::NativeWindow* native = display->Find(window.HWindow);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(native->hasIcon);
  ASSERT_EQ(native->icon.width, 32);
  ASSERT_EQ(native->icon.height, 32);
  ASSERT_EQ(native->iconMask.size(), 32u * 32u);
  struct Probe {
    int x, y;
    bool opaque;
    std::uint32_t pixel;
  };
  const Probe probes[] = {
      {0, 0, true, 0x0000FF},    // blue
      {15, 15, true, 0x0000FF},
      {16, 0, false, 0},         // transparent
      {31, 15, false, 0},
      {0, 16, true, 0x00FFFF},   // cyan
      {31, 31, true, 0x00FFFF},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    // The mask is stored row by row: (31, 15) is entry 15 * 32 + 31 = 511. Colours are checked for
    // opaque pixels alone.
    EXPECT_EQ(native->iconMask[static_cast<std::size_t>(p.y * 32 + p.x)], p.opaque);
    if (p.opaque) {
      EXPECT_EQ(native->icon.At(p.x, p.y), p.pixel);
    }
  }
}

TEST_F(Dialog_, APlainWindowShowsTheApplicationIconAndADialogNone) {
  const HeadlessDisplay::NativeWindow* native = display->Find(main);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(native->hasIcon);
  Surface expected;
  std::vector<bool> mask;
  ASSERT_TRUE(GetIconImage(LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION)), &expected, &mask));
  EXPECT_EQ(native->icon.pixels, expected.pixels);
  EXPECT_EQ(native->iconMask, mask);

  // Starts as true, so the test fails if the step never runs; a missing native window counts as a
  // failure too.
  bool dialogHasIcon = true;
  Script script(*display);
  script.Then([&] {
    const HeadlessDisplay::NativeWindow* d = display->Find(rec.dialog);
    dialogHasIcon = !d || d->hasIcon;
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_FALSE(dialogHasIcon);
}

}  // namespace

/*
 * Runs dialogs, message boxes and the dialog keyboard on a headless display. Modal calls block, so
 * those tests queue their key presses and checks as Script steps first, and the steps run from
 * inside the modal loop. The other tests put keys in the queue, pump them through IsDialogMessage
 * and look at the focus or at the commands collected in Notices(). ItemProc leaves what it saw in
 * the global `seen`, which the fixture clears together with the notices before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/ui_test_support.h"
#include "platform/user/dialogs/dialogs.h"

using namespace uitest;

namespace {

// The item dialog's layout: an edit, OK, Cancel, a second edit, a prompt.
DialogTemplate ItemTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = 16;
  t.y = 80;
  t.cx = 226;
  t.cy = 69;
  t.caption = "Test Dialog";
  // After class and text come the id, then x, y, width and height in dialog units. The order of
  // the list is the tab order: 103, OK, Cancel, 102, although 102 stands to the left of 103 on the
  // same row. The static 101 has no WS_TABSTOP and is passed over.
  t.items = {
      {"EDIT", "", 103, 57, 26, 165, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
      {"BUTTON", "OK", IDOK, 53, 52, 32, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {"BUTTON", "Cancel", IDCANCEL, 119, 52, 40, 12, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
      {"EDIT", "", 102, 19, 26, 38, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
      {"STATIC", "", 101, 19, 12, 189, 12, WS_VISIBLE | SS_LEFT, 0},
  };
  return t;
}

// No test refers to this object; its construction at start-up is what lets the dialogs be found by
// name.
const CompiledResource kItemDialog{"TEST DIALOG", ItemTemplate()};

// `date` and `text` are filled in only on OK, so an empty `text` shows that a cancelled dialog did
// not read its fields.
struct Seen {
  std::vector<std::string> events;
  LPARAM initParam = 0;
  std::string date, text;
  HWND dialog = 0;
};
// Global because a DLGPROC is a plain function pointer and can carry no test object.
Seen seen;

// Sets up like the reminder's dialog and reads its fields back on OK.
BOOL ItemProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      seen.dialog = hwnd;
      seen.initParam = lParam;
      seen.events.push_back("init");
      SetDlgItemText(hwnd, 101, "Enter a valid date and to do item.");
      SetDlgItemText(hwnd, 102, "12/24/93");
      SetDlgItemText(hwnd, 103, "Buy a tree");
      // The limit of 8 is just the length of "12/24/93". The reads on OK pass 9 and 42, the two
      // limits plus the NUL.
      SendDlgItemMessage(hwnd, 102, EM_LIMITTEXT, 8, 0);
      SendDlgItemMessage(hwnd, 103, EM_LIMITTEXT, 41, 0);
      // TRUE leaves the focus to the dialog manager, which puts it on 103, the first tab stop.
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        char buffer[64];
        GetDlgItemText(hwnd, 102, buffer, 9);
        seen.date = buffer;
        GetDlgItemText(hwnd, 103, buffer, 42);
        seen.text = buffer;
        EndDialog(hwnd, IDOK);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
      }
      // No control has the id 77; a test sends the command itself. MessageBox returns only when
      // the box is answered, so the event is recorded after the nested loop has ended and holds
      // the button's id.
      if (wParam == 77) {  // a message box over the dialog
        seen.events.push_back("box " + std::to_string(MessageBox(hwnd, "Sure?", "Question", MB_YESNO | MB_ICONQUESTION)));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// Messages of an ordinary window through the dialog keyboard, as a
// program's loop passes them.
void PumpThroughDialogKeyboard(HWND window) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

class DialogTest : public ::testing::Test {
 protected:
  // The display is reset before the owner is made, so each test starts with the owner as its one
  // window; the failure test counts on that when it checks the size of the window tree.
  void SetUp() override {
    display = &ResetToHeadless();
    seen = Seen{};
    Notices().clear();
    owner = MakeParent(640, 480);
  }
  HeadlessDisplay* display = nullptr;
  HWND owner = 0;
};

// Integer division drops the fraction: 226 * 7 / 4 = 395 and 69 * 16 / 8 = 138 for the client
// area, 57 * 7 / 4 = 99 and 26 * 16 / 8 = 52 for the first edit, 165 * 7 / 4 = 288 for its width.
TEST_F(DialogTest, TemplateUnitsBecomePixelsWithTheSystemFontsBaseUnits) {
  const LONG base = GetDialogBaseUnits();
  const int bx = LOWORD(static_cast<DWORD>(base)), by = HIWORD(static_cast<DWORD>(base));
  EXPECT_EQ(bx, 7);
  EXPECT_EQ(by, 16);
  // The name is in lower case here and in capitals in the resource: the lookup must not depend on
  // case. 1234 has to arrive as the lParam of WM_INITDIALOG.
  const HWND dlg = CreateDialogParam(0, "test dialog", owner, ItemProc, 1234);
  ASSERT_NE(dlg, 0);
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 226 * bx / 4);
  EXPECT_EQ(client.bottom, 69 * by / 8);
  RECT r;
  GetWindowRect(GetDlgItem(dlg, 103), &r);
  // GetWindowRect gives screen coordinates, while the template places controls relative to the
  // dialog's client area.
  POINT p{r.left, r.top};
  ScreenToClient(dlg, &p);
  EXPECT_EQ(p.x, 57 * bx / 4);
  EXPECT_EQ(p.y, 26 * by / 8);
  EXPECT_EQ(r.right - r.left, 165 * bx / 4);
  // Controls in template order.
  EXPECT_EQ(GetDlgCtrlID(GetWindow(dlg, GW_CHILD)), 103);
  EXPECT_EQ(seen.initParam, 1234);
  EXPECT_EQ(Text(dlg), "Test Dialog");
  DestroyWindow(dlg);
}

TEST_F(DialogTest, EnterGivesOkWithTheFieldsAndFirstTabStopHadTheFocus) {
  Script script(*display);
  int focusAtStart = 0;
  DWORD selectionAtStart = 0;
  script.Then([&] {
    // Noted inside the loop and compared after it, since the dialog and its controls are gone when
    // DialogBoxParam returns.
    focusAtStart = GetDlgCtrlID(GetFocus());
    selectionAtStart = static_cast<DWORD>(SendMessage(GetFocus(), EM_GETSEL, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the dialog runs";
    // The whole text is selected at the start, so typing replaces it and "Dentist" is all that is
    // left.
    TypeText("Dentist");
  });
  script.Then([] { PressKey(VK_RETURN); });
  const int result = DialogBoxParam(0, "TEST DIALOG", owner, ItemProc, 0);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(focusAtStart, 103);
  // "Buy a tree" has 10 characters, so the selection runs from 0 to 10.
  EXPECT_EQ(selectionAtStart, static_cast<DWORD>(MAKELONG(0, 10))) << "the first field's text is selected";
  EXPECT_EQ(seen.text, "Dentist");
  EXPECT_EQ(seen.date, "12/24/93");
  EXPECT_TRUE(IsWindowEnabled(owner));
  // Holds because the modal loop enables the owner again before the dialog is destroyed; a
  // disabled owner could not become active.
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_FALSE(IsWindow(seen.dialog));
}

// Four Tabs go from 103 through OK, Cancel and 102 and wrap round to 103; Shift+Tab then wraps
// back the other way to 102.
TEST_F(DialogTest, TabAndShiftTabFollowTheTemplateOrder) {
  Script script(*display);
  std::vector<int> order;
  auto note = [&] { order.push_back(GetDlgCtrlID(GetFocus())); };
  script.Then(note)
      .Then([] { PressKey(VK_TAB); })
      .Then(note)
      .Then([] { PressKey(VK_TAB); })
      .Then(note)
      .Then([] { PressKey(VK_TAB); })
      .Then(note)
      .Then([] { PressKey(VK_TAB); })
      .Then(note)
      .Then([] { PressWith(VK_SHIFT, VK_TAB); })
      .Then(note)
      .Then([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDCANCEL);
  EXPECT_EQ(order, (std::vector<int>{103, IDOK, IDCANCEL, 102, 103, 102}));
}

TEST_F(DialogTest, EscapeAndCloseGiveCancelWithoutReadingTheFields) {
  Script script(*display);
  script.Then([] { TypeText("changed"); }).Then([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDCANCEL);
  EXPECT_EQ(seen.text, "");
  Script close(*display);
  // `seen.dialog` is read when the step runs, so it is the second dialog and not the one that
  // Escape has closed.
  close.Then([&] { display->RequestClose(seen.dialog); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDCANCEL);
}

// Two Tabs lead from 103 to Cancel. Enter must then press the focused push button, although OK is
// the dialog's default.
TEST_F(DialogTest, EnterOnTheFocusedCancelButtonPressesCancel) {
  Script script(*display);
  script.Then([] { PressKey(VK_TAB); }).Then([] { PressKey(VK_TAB); }).Then([] { PressKey(VK_RETURN); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDCANCEL);
}

// Sixty characters are typed over the selected text; the limit of 41 that ItemProc set lets only
// the first 41 in.
TEST_F(DialogTest, LimitsSetByTheDialogStopTyping) {
  Script script(*display);
  script.Then([] { TypeText(std::string(60, 'x')); }).Then([] { PressKey(VK_RETURN); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDOK);
  EXPECT_EQ(seen.text, std::string(41, 'x'));
}

// Global for the same reason as `seen`: a window procedure has no place for a pointer to the test.
int ownerTicks = 0;
LRESULT TickingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    ++ownerTicks;
    return 0;
  }
  // Everything but the timer goes on to RecordCommands, so the owner otherwise behaves as in the
  // other tests.
  return RecordCommands(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, TimersRunDuringTheModalLoop) {
  // With the virtual clock the test moves time on itself instead of waiting for it.
  SetVirtualClock(DosDate{1993, 12, 24, 5}, DosTime{9, 0, 0, 0});
  SubclassWindow(owner, TickingProc);
  ownerTicks = 0;
  SetTimer(owner, 1, 200, nullptr);
  Script script(*display);
  // Idle steps that do nothing let the virtual clock run to the timers.
  script.Then([] {}).Then([] {});
  // Each step of 250 ms is longer than the timer's 200 ms, so three steps make at least three
  // ticks due. They must reach the owner although it is disabled during the loop.
  for (int i = 0; i < 3; ++i) script.Then([] { AdvanceVirtualClock(250); });
  script.Then([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDCANCEL);
  EXPECT_GE(ownerTicks, 3);
  KillTimer(owner, 1);
}

TEST_F(DialogTest, MessageBoxOverADialogNestsTwoLoops) {
  Script script(*display);
  HWND box = 0;
  // This SendMessage does not return until the box is answered, so the next step runs inside the
  // box's loop, nested in the dialog's.
  script.Then([] { SendMessage(seen.dialog, WM_COMMAND, 77, 0); });
  script.Then([&] {
    box = GetActiveWindow();
    EXPECT_FALSE(IsWindowEnabled(seen.dialog)) << "the dialog is the box's owner";
    EXPECT_FALSE(IsWindowEnabled(owner));
    // The letter alone presses No, as the box's buttons take no characters.
    PressKey('N');
  });
  // The box is gone by now, so Enter goes to the dialog, where the focus is on an edit, and
  // presses its default button OK.
  script.Then([] { PressKey(VK_RETURN); });
  EXPECT_EQ(DialogBox(0, "TEST DIALOG", owner, ItemProc), IDOK);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"init", "box " + std::to_string(IDNO)}));
  EXPECT_NE(box, seen.dialog);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, MissingTemplateOrUnknownControlClassCountsAsFailure) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(DialogBox(0, "NO SUCH DIALOG", owner, ItemProc), -1);
  DialogTemplate bad = ItemTemplate();
  // Item 2 is the Cancel button, so the edit and OK come before the control that fails. The
  // half-built dialog must be gone afterwards, which the window tree of size 1 checks.
  bad.items[2].className = "COMBOBOX";
  EXPECT_EQ(DialogBoxIndirectParam(0, &bad, owner, ItemProc, 0), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("NO SUCH DIALOG"), std::string::npos) << err;
  EXPECT_NE(err.find("COMBOBOX"), std::string::npos) << err;
  EXPECT_EQ(WindowTree().size(), 1u) << DescribeWindowTree();
  // A dialog that cannot be built never reaches RunModalLoop, so the owner must not have been left
  // disabled.
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, ScreenshotOfTheTestDialog) {
  const HWND dlg = CreateDialogParam(0, "TEST DIALOG", owner, ItemProc, 0);
  // The template has no WS_VISIBLE, and a modeless dialog has no modal loop to show it. The
  // messages are pumped before the picture is saved so that the dialog is painted.
  ShowWindow(dlg, SW_SHOWNORMAL);
  PumpMessages();
  std::string error;
  EXPECT_TRUE(SaveWindowPng(dlg, ScreenshotPath("dialogs-test-dialog.png"), &error)) << error;
  DestroyWindow(dlg);
}

TEST_F(DialogTest, IsDialogMessageGivesAnOrdinaryWindowTheDialogKeyboard) {
  const HWND install = MakeChild("BUTTON", "Install", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 50, 175, 75, 25, owner, 101);
  MakeChild("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 175, 175, 75, 25, owner, 102);
  MakeChild("STATIC", "Directory", SS_LEFT | WS_GROUP, 10, 10, 100, 15, owner, 103);
  const HWND dir = MakeChild("EDIT", "C:\\QUILLET", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 20, 25, 250, 25, owner, 105);
  SetFocus(install);
  auto pump = [&] { PumpThroughDialogKeyboard(owner); };
  // The two Tabs go from Install to Cancel and on to the edit; the static between them is no tab
  // stop. Tabbing into the edit also selects its text, the 10 characters of the path.
  PressKey(VK_TAB);
  PressKey(VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), dir);
  EXPECT_EQ(SendMessage(dir, EM_GETSEL, 0, 0), MAKELONG(0, 10));
  // Drops what the focus changes may have sent, so that the one notice expected below is that of
  // Enter.
  Notices().clear();
  // The focus is in the edit and the owner is no dialog with a record, so the default id comes
  // from the one visible child with the default look, Install.
  PressKey(VK_RETURN);
  pump();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].id, 101) << "Enter presses the default button";
}

// A mnemonic is the whole character after "&", in either case: a
// character of several bytes typed where the focused control takes no
// characters presses its button once all its bytes have come.
TEST_F(DialogTest, AMnemonicOfAnyCharacterPressesItsButton) {
  struct Case {
    CodePage page;
    const char* typed;
    int pressed;  // 0: none
  };
  // Characters of one byte do not pass the size check in HandleTypedMnemonic. "y" therefore works
  // through its key, which arrives as the letter Y, and the single byte E9 in Windows1252 presses
  // nothing.
  const Case cases[] = {
      {CodePage::Utf8, "\xCF\x89", 201},          // ω: &Ωμέγα
      {CodePage::Utf8, "\xCE\xA9", 201},          // Ω
      {CodePage::Utf8, "\xD0\xBF", 202},          // п: &Привет
      {CodePage::Utf8, "\xE6\x9D\xB1", 203},      // 東: &東京, not &未来 of the same first byte
      {CodePage::Utf8, "\xE6\x9C\xAA", 204},      // 未
      {CodePage::Utf8, "\xC3\xA9", 205},          // é: &Élan
      {CodePage::Utf8, "\xCF\x88", 0},            // ψ marks nothing
      {CodePage::Utf8, "y", 206},                 // &Yes by its key, as before
      {CodePage::Windows1252, "\xE9", 0},         // a byte a character, compared as before
      {CodePage::Windows1252, "Y", 206},
  };
  // The caption at index i belongs to the button with id 201 + i. In the fifth, the "l" after \x89
  // is no hex digit, so the escape ends there.
  const char* captions[] = {"&\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
                            "&\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                            "&\xE6\x9D\xB1\xE4\xBA\xAC",
                            "&\xE6\x9C\xAA\xE6\x9D\xA5",
                            "&\xC3\x89lan",
                            "&Yes"};
  HWND first = 0;
  for (int i = 0; i < 6; ++i) {
    const HWND b = MakeChild("BUTTON", captions[i], BS_PUSHBUTTON | WS_TABSTOP, 10 + 100 * (i % 3), 10 + 40 * (i / 3),
                             90, 25, owner, 201 + i);
    if (!first) first = b;
  }
  auto pump = [&] { PumpThroughDialogKeyboard(owner); };
  for (const Case& c : cases) {
    // Set before typing, as the code page decides how many bytes make up a character both in what
    // is typed and in the captions.
    ScopedCodePage page(c.page);
    SCOPED_TRACE(c.typed);
    // A mnemonic moves the focus to its button, so each case starts again from the first one, a
    // button that takes no characters. Pumping before the clear keeps notices of that move out of
    // the result.
    SetFocus(first);
    pump();
    Notices().clear();
    TypeText(c.typed);
    pump();
    // Comparing the whole list also catches a button pressed twice, or a second button pressed as
    // well.
    std::vector<int> pressed;
    for (const Notice& n : Notices())
      if (n.code == BN_CLICKED) pressed.push_back(n.id);
    EXPECT_EQ(pressed, c.pressed ? std::vector<int>{c.pressed} : std::vector<int>{});
  }
}

// GetDlgItemText into a buffer too small ends between two characters, as
// GetWindowText does.
TEST_F(DialogTest, ItemTextReadIntoASmallBufferEndsBetweenTwoCharacters) {
  ScopedCodePage page(CodePage::Utf8);
  const HWND dlg = CreateDialogParam(0, "TEST DIALOG", owner, ItemProc, 0);
  ASSERT_NE(dlg, 0);
  // One, two and three bytes, 6 in all, so 7 with the NUL is the first size that holds the text.
  // Size 3 has room for 2 bytes, which would split the second character, so only "a" fits; size 6
  // has room for 5 and leaves out the third character.
  SetDlgItemText(dlg, 103, "a\xCE\xA9\xE6\x9D\xB1");  // aΩ東
  const std::pair<int, std::string> cases[] = {{3, "a"}, {4, "a\xCE\xA9"}, {6, "a\xCE\xA9"}, {7, "a\xCE\xA9\xE6\x9D\xB1"}};
  for (const auto& [size, read] : cases) {
    char buffer[16];
    // With the buffer full of X, a missing NUL would show as extra characters in the string read
    // back.
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    EXPECT_EQ(GetDlgItemText(dlg, 103, buffer, size), static_cast<int>(read.size())) << size;
    EXPECT_EQ(std::string(buffer), read) << size;
  }
  DestroyWindow(dlg);
}

// The controls inside a child that is no tab stop itself (a captioned pane)
// take their place in the tab order where that child stands; a hidden
// child hides them, and what is inside a tab stop is the control's own.
TEST_F(DialogTest, TabOrderTakesInTheControlsOfPanesThatAreNoTabStops) {
  const HWND first = MakeChild("BUTTON", "First", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 20, owner, 101);
  // Without WS_TABSTOP the pane gives its place in the order to the list box inside it.
  const HWND pane = MakeChild("UiTestParent", "Pane", WS_CAPTION | WS_THICKFRAME, 10, 40, 200, 100, owner, 0);
  const HWND inPane = MakeChild("LISTBOX", "", WS_BORDER | WS_TABSTOP, 0, 0, 150, 50, pane, 201);
  const HWND hidden = MakeChild("UiTestParent", "Hidden", 0, 220, 40, 100, 60, owner, 0);
  MakeChild("BUTTON", "In hidden", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 80, 20, hidden, 202);
  ShowWindow(hidden, SW_HIDE);
  // A tab stop itself, so the order stops at the box and does not go on to the button inside it.
  const HWND box = MakeChild("UiTestParent", "Box", WS_TABSTOP | WS_BORDER, 10, 150, 200, 40, owner, 103);
  MakeChild("BUTTON", "In box", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 80, 20, box, 203);
  const HWND last = MakeChild("BUTTON", "Last", BS_PUSHBUTTON | WS_TABSTOP, 10, 200, 80, 20, owner, 102);
  // Names for the failure messages. A window outside the expected order, such as the button in the
  // box, shows up by its own text.
  const auto name = [&](HWND h) -> std::string {
    if (h == owner) return "window";
    if (h == first) return "first";
    if (h == inPane) return "in pane";
    if (h == box) return "box";
    if (h == last) return "last";
    return h ? Text(h) : "none";
  };
  // The order is first, in pane, box, last and round again. Starting from the window itself, next
  // gives the first stop and previous the last.
  const struct {
    HWND from;
    std::string next, previous;
  } cases[] = {
      {owner, "first", "last"}, {first, "in pane", "last"}, {inPane, "box", "first"},
      {box, "last", "in pane"}, {last, "first", "box"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("from " + name(c.from));
    EXPECT_EQ(name(GetNextDlgTabItem(owner, c.from, FALSE)), c.next);
    EXPECT_EQ(name(GetNextDlgTabItem(owner, c.from, TRUE)), c.previous);
  }
  // The same step through the keyboard, to show that IsDialogMessage accepts a focus that is a
  // grandchild of the window.
  SetFocus(first);
  PressKey(VK_TAB);
  PumpThroughDialogKeyboard(owner);
  EXPECT_EQ(name(GetFocus()), "in pane");
  PressWith(VK_SHIFT, VK_TAB);
  PumpThroughDialogKeyboard(owner);
  EXPECT_EQ(name(GetFocus()), "first");
}

// The arrows move within a group of controls and pass over windows that
// are no controls (a pane answering no dialog code): the focus never lands
// on one.
TEST_F(DialogTest, ArrowsStayWithinTheGroupAndPassOverWindowsThatAreNoControls) {
  // WS_GROUP starts a group at A, and B, which lacks it, belongs to that group; C starts the next
  // one. A pane stands after each button, so each search has to pass over one.
  const HWND a = MakeChild("BUTTON", "A", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 10, 60, 20, owner, 101);
  MakeChild("UiTestParent", "Pane 1", WS_CAPTION, 80, 10, 100, 60, owner, 0);
  const HWND b = MakeChild("BUTTON", "B", BS_PUSHBUTTON, 10, 40, 60, 20, owner, 102);
  MakeChild("UiTestParent", "Pane 2", WS_BORDER, 80, 80, 100, 60, owner, 0);
  const HWND c = MakeChild("BUTTON", "C", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 70, 60, 20, owner, 103);
  MakeChild("UiTestParent", "Pane 3", WS_BORDER, 80, 150, 100, 60, owner, 0);
  // A and B are each other's neighbour in both directions because the search wraps round within
  // the group; C is alone and gets itself back.
  const struct {
    HWND from;
    BOOL previous;
    HWND to;
  } cases[] = {{a, FALSE, b}, {b, FALSE, a}, {a, TRUE, b}, {b, TRUE, a}, {c, FALSE, c}, {c, TRUE, c}};
  for (const auto& k : cases) {
    SCOPED_TRACE(Text(k.from) + (k.previous ? " back" : " on"));
    EXPECT_EQ(Text(GetNextDlgGroupItem(owner, k.from, k.previous)), Text(k.to));
  }
  // In a group of two all four arrows lead from B to A. From C the next item is C itself, so the
  // key is used up and the focus stays.
  for (const UINT key : {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) {
    SCOPED_TRACE(key);
    SetFocus(b);
    PressKey(key);
    PumpThroughDialogKeyboard(owner);
    EXPECT_EQ(Text(GetFocus()), "A");
    SetFocus(c);
    PressKey(key);
    PumpThroughDialogKeyboard(owner);
    EXPECT_EQ(Text(GetFocus()), "C");
  }
}

// An ordinary window whose buttons all have the default look has no one
// default button: Enter with the focus off the buttons gives IDOK (which
// no button has), never the first of them; on a focused button Enter
// presses that one.
TEST_F(DialogTest, EnterInAWindowOfManyDefaultLookingButtonsPressesOnlyTheFocusedOne) {
  MakeChild("BUTTON", "One", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 10, 80, 20, owner, 201);
  const HWND two = MakeChild("BUTTON", "Two", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 100, 10, 80, 20, owner, 202);
  const HWND edit = MakeChild("EDIT", "", WS_BORDER | WS_TABSTOP | WS_GROUP, 10, 40, 170, 20, owner, 203);
  // With the focus in the edit, two buttons of default look are counted, so Enter falls back to
  // IDOK. No child has that id, and the command is sent without a button.
  SetFocus(edit);
  PressKey(VK_RETURN);
  PumpThroughDialogKeyboard(owner);
  SetFocus(two);
  PressKey(VK_RETURN);
  PumpThroughDialogKeyboard(owner);
  // Notices of other kinds, such as those of focus changes, are left out; both commands from Enter
  // carry BN_CLICKED, the one for IDOK too.
  std::vector<WORD> ids;
  for (const Notice& n : Notices())
    if (n.to == owner && n.code == BN_CLICKED) ids.push_back(n.id);
  EXPECT_EQ(ids, (std::vector<WORD>{IDOK, 202}));
}

}  // namespace

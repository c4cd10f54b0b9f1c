/*
 * Tests the LISTBOX control from outside, by window messages, simulated mouse and keyboard input,
 * and pixels read back from the headless display. The fixture gives each test a new recording
 * parent and one list box, and the parent stores every WM_COMMAND in the shared Notices() vector,
 * from which the tests count selection changes. Input is followed by PumpMessages() before results
 * are read. The expected numbers rest on rows 16 pixels high in a list 150 pixels high, so nine
 * whole rows fit. Some tests add a second list box or a derived class beside the fixture's list.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/code_page.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/ui_test_support.h"

using namespace uitest;

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  // Notices() is a static vector that outlives a test, so it is cleared here; otherwise
  // SelChanges() and the check for no notices would see an earlier test's entries. The parent must
  // exist before the list, which is created as its child.
  void SetUp() override {
    ResetToHeadless();
    Notices().clear();
    parent = MakeParent(500, 300);
    list = MakeChild("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | WS_TABSTOP, 10, 10, 200, 150,
                     parent, 501);
    PumpMessages();
  }
  void Add(const std::string& text) { SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(text.c_str())); }
  // Index 0xFFFF is -1 in a 16-bit WPARAM and means the end of the list. LB_INSERTSTRING ignores
  // LBS_SORT, so rows keep the order in which they are appended.
  void Append(const std::string& text) { SendMessage(list, LB_INSERTSTRING, 0xFFFF, PtrToLParam(text.c_str())); }
  std::string Row(int i) {
    // LB_GETTEXT carries no buffer size, so row texts read through here must stay shorter than 128
    // bytes, terminator included.
    char buffer[128] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(buffer));
    return buffer;
  }
  int Cur() { return SendMessage(list, LB_GETCURSEL, 0, 0); }
  int Top() { return SendMessage(list, LB_GETTOPINDEX, 0, 0); }
  // Adds to what is already there: Fill(3) followed by Fill(20) leaves 23 rows, with the numbering
  // starting again at "row 00".
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "row %02d", i);
      Append(text);
    }
    PumpMessages();
  }
  int SelChanges() {
    int n = 0;
    // The sender is compared as well as the code, because the parent records the notices of all
    // its children in the same vector.
    for (const Notice& x : Notices()) n += (x.from == list && x.code == LBN_SELCHANGE);
    return n;
  }
  HWND parent = 0, list = 0;
};

TEST_F(ListBoxTest, AddStringSortsInsertStringAppendsAsIs) {
  Add("pear");
  Add("Apple");
  Add("fig");
  // "banana" would sort between "Apple" and "fig"; finding it at row 3 shows that the insert
  // message bypassed the sort.
  Append("banana");
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Row(0), "Apple");
  EXPECT_EQ(Row(1), "fig");
  EXPECT_EQ(Row(2), "pear");
  EXPECT_EQ(Row(3), "banana");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), 6);
  // Only rows 0 to 3 exist, so index 9 reports LB_ERR instead of a length.
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 9, 0), LB_ERR);
  SendMessage(list, LB_INSERTSTRING, 0, PtrToLParam("first"));
  EXPECT_EQ(Row(0), "first");
}

TEST_F(ListBoxTest, SetCurSelHighlightsAndMinusOneClears) {
  Fill(3);
  EXPECT_EQ(Cur(), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(Cur(), 1);
  // Clearing returns LB_ERR although it succeeds, the same value that LB_GETCURSEL gives when no
  // row is selected.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0xFFFF, 0), LB_ERR);
  EXPECT_EQ(Cur(), -1);
  SendMessage(list, LB_SETCURSEL, 2, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(Cur(), -1);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(Notices().empty()) << "changes by message are not notified";
}

TEST_F(ListBoxTest, HighlightedRowIsScrolledIntoView) {
  Fill(30);
  SendMessage(list, LB_SETCURSEL, 25, 0);
  // The bounds leave open where the list places row 25: it may be the top row or further down the
  // visible ones.
  EXPECT_GT(Top(), 15);
  EXPECT_LE(Top(), 25);
  SendMessage(list, LB_SETCURSEL, 2, 0);
  // Row 2 lies above the visible rows, so the list scrolls up just far enough to make it the top
  // one.
  EXPECT_EQ(Top(), 2);
}

TEST_F(ListBoxTest, ClickHighlightsTheRowUnderThePointerAndTakesFocus) {
  Fill(5);
  // Row 2 covers y 32 to 47, so y = 37 falls inside it.
  ClickClient(list, 30, 16 * 2 + 5);
  PumpMessages();
  EXPECT_EQ(Cur(), 2);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SelChanges(), 1);
  // The highlight is navy behind the row.
  EXPECT_EQ(ClientPixel(list, 150, 16 * 2 + 2), RGB(0, 0, 128));
  // x = 150 is to the right of the short row text, so both samples read background and not a
  // letter. y = 18 is in row 1, which must have stayed white.
  EXPECT_EQ(ClientPixel(list, 150, 16 * 1 + 2), RGB(255, 255, 255));
}

TEST_F(ListBoxTest, ArrowAndPageKeysMoveTheHighlight) {
  Fill(30);
  SetFocus(list);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(Cur(), 0) << "the first key highlights the first row";
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(Cur(), 2);
  PressKey(VK_NEXT);
  PumpMessages();
  // A page is one row less than the nine that fit: 150 / 16 - 1 = 8, so Page Down goes from row 2
  // to row 10.
  const int page = 150 / 16 - 1;
  EXPECT_EQ(Cur(), 2 + page);
  PressKey(VK_END);
  PumpMessages();
  EXPECT_EQ(Cur(), 29);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_EQ(Cur(), 29);
  PressKey(VK_HOME);
  PressKey(VK_UP);
  PumpMessages();
  EXPECT_EQ(Cur(), 0);
  EXPECT_EQ(Top(), 0);
  // The highlight goes through rows 0, 1, 2, 10, 29 and back to 0, which is six moves; the test
  // asks only for a lower bound.
  EXPECT_GE(SelChanges(), 5);
}

TEST_F(ListBoxTest, ScrollBarArrowsPagesThumbAndWheel) {
  Fill(30);
  RECT client;
  GetClientRect(list, &client);
  // The scroll bar is drawn inside the client rectangle, so its points are measured from the
  // client's right and bottom edges.
  const int barX = client.right - 8;
  ClickClient(list, barX, client.bottom - 5);  // down arrow
  PumpMessages();
  EXPECT_EQ(Top(), 1);
  ClickClient(list, barX, 5);  // up arrow
  PumpMessages();
  EXPECT_EQ(Top(), 0);
  ClickClient(list, barX, client.bottom - 30);  // the track below the thumb
  PumpMessages();
  EXPECT_EQ(Top(), 150 / 16 - 1);
  // Drag the thumb to the bottom of the track.
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  // With row 0 on top the thumb sits directly below the up arrow, and y = 25 takes hold of it. The
  // drag ends 40 pixels below the client area, so the position must stop at its maximum, 30 - 9 =
  // 21.
  MouseDownClient(list, barX, 17 + 8);
  MouseMoveClient(list, barX, client.bottom + 40);
  MouseUpClient(list, barX, client.bottom + 40);
  PumpMessages();
  EXPECT_EQ(Top(), 30 - 150 / 16);
  EXPECT_NE(GetFocus(), list) << "the scroll bar does not take the focus";
  // One notch of 120 away from the user scrolls three rows up, from 21 to 18.
  WheelClient(list, 20, 20, 120);
  PumpMessages();
  EXPECT_EQ(Top(), 30 - 150 / 16 - 3);
}

// The wheel scrolls the list under the pointer, whichever window has the
// focus; a list its dialog disables takes none, and a turn over a window
// that does not scroll goes to its parent, which does nothing with it.
TEST_F(ListBoxTest, TheWheelScrollsTheListUnderThePointer) {
  Fill(30);
  const HWND other = MakeChild("LISTBOX", "", WS_BORDER | WS_VSCROLL, 250, 10, 200, 150, parent, 502);
  // This list has no LBS_SORT, so LB_ADDSTRING keeps the order of the loop. The temporary string
  // lives until SendMessage has returned.
  for (int i = 0; i < 30; ++i) SendMessage(other, LB_ADDSTRING, 0, PtrToLParam(("row " + std::to_string(i)).c_str()));
  SetFocus(list);
  PumpMessages();
  WheelClient(other, 20, 20, -120);
  PumpMessages();
  EXPECT_EQ(SendMessage(other, LB_GETTOPINDEX, 0, 0), 3) << "the list under the pointer";
  EXPECT_EQ(Top(), 0) << "not the list with the focus";
  EXPECT_EQ(GetFocus(), list) << "the wheel moves no focus";

  // x = 240 lies between the first list, which ends at 210, and the second, which starts at 250.
  WheelClient(parent, 240, 5, -120);  // on the parent, between the lists
  PumpMessages();
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(SendMessage(other, LB_GETTOPINDEX, 0, 0), 3);

  // Only the parent is disabled, not the list itself, yet the list must stay at row 3.
  EnableWindow(parent, FALSE);
  WheelClient(other, 20, 20, -120);
  PumpMessages();
  EXPECT_EQ(SendMessage(other, LB_GETTOPINDEX, 0, 0), 3) << "a disabled window takes no wheel";
  EnableWindow(parent, TRUE);
}

TEST_F(ListBoxTest, ScrollBarOnlyWhileTheRowsDoNotFit) {
  Fill(3);
  RECT client;
  GetClientRect(list, &client);
  // Three rows take 48 pixels, so this point, where the down arrow would be, shows plain
  // background. After the second Fill there are 23 rows, 368 pixels, and the bar covers it.
  EXPECT_EQ(ClientPixel(list, client.right - 8, client.bottom - 5), RGB(255, 255, 255));
  Fill(20);
  EXPECT_NE(ClientPixel(list, client.right - 8, client.bottom - 5), RGB(255, 255, 255));
}

// A program's own list box: it answers WM_KEYDOWN itself and leaves the
// rest to the standard procedure.
WNDPROC standardList = nullptr;
int ownKeys = 0;
// The selection message goes straight to the standard procedure. Returning 0 without forwarding
// WM_KEYDOWN keeps the standard key handling from moving the highlight as well.
LRESULT OwnListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    ++ownKeys;
    CallWindowProc(standardList, hwnd, LB_SETCURSEL, 0, 0);
    return 0;
  }
  return CallWindowProc(standardList, hwnd, message, wParam, lParam);
}

TEST_F(ListBoxTest, DerivedClassAnswersSomeMessagesItself) {
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(0, "LISTBOX", &wc));
  // Must be set before the window is created, since OwnListProc forwards messages to it from the
  // first one on.
  standardList = wc.lpfnWndProc;
  wc.lpfnWndProc = OwnListProc;
  wc.lpszClassName = "OwnList";
  RegisterClass(&wc);
  const HWND own = MakeChild("OwnList", "", WS_BORDER | WS_VSCROLL, 250, 10, 200, 150, parent, 502);
  for (const char* t : {"a", "b", "c"}) SendMessage(own, LB_INSERTSTRING, 0xFFFF, PtrToLParam(t));
  ClickClient(own, 20, 16 * 2 + 4);  // the standard click
  PumpMessages();
  EXPECT_EQ(SendMessage(own, LB_GETCURSEL, 0, 0), 2);
  ownKeys = 0;
  // The key reaches this window because the click above gave it the focus. The standard handling
  // of Down would stay on the last row, 2, so a selection of 0 can only come from OwnListProc.
  PressKey(VK_DOWN);  // the program's key handling
  PumpMessages();
  EXPECT_EQ(ownKeys, 1);
  EXPECT_EQ(SendMessage(own, LB_GETCURSEL, 0, 0), 0);
}

// Checks only that the picture can be written; its content is not compared with anything.
TEST_F(ListBoxTest, ScreenshotWithScrollBar) {
  Fill(30);
  SendMessage(list, LB_SETCURSEL, 3, 0);
  SetFocus(list);
  PumpMessages();
  std::string error;
  EXPECT_TRUE(SaveWindowPng(parent, ScreenshotPath("controls-list-box.png"), &error)) << error;
}

// A typed character selects the next row that begins with it, in either
// case; under UTF-8 a character of several bytes is compared whole once
// all its bytes have come (東 and 未 share their first byte).
TEST_F(ListBoxTest, ATypedCharacterSelectsTheNextRowItBegins) {
  // `row` is the index expected after `typed` is entered under `page`, with the search starting
  // from row 0.
  struct Case {
    CodePage page;
    const char* typed;
    int row;
  };
  const Case cases[] = {
      {CodePage::Utf8, "\xE6\x9C\xAA", 2},           // 未
      {CodePage::Utf8, "\xE6\x9D\xB1", 1},           // 東
      {CodePage::Utf8, "\xCF\x89", 3},               // ω: Ωμέγα
      {CodePage::Utf8, "\xD0\xBF", 4},               // п: Привет
      {CodePage::Utf8, "\xC3\xA9", 5},               // é: Élan
      {CodePage::Utf8, "a", 6},                      // after Apple: apricot
      {CodePage::Utf8, "\xF0\x9F\x8E\x82", 7},       // 🎂
      {CodePage::Windows1252, "A", 6},               // a byte a character, ASCII letters in either case
      {CodePage::Windows1252, "\xC3", 5},            // Ã, the first byte of "Ã‰lan"
  };
  // Without LBS_SORT the row numbers in the cases are simply the order of the strings below; a row
  // inserted in the middle shifts the expected numbers after it.
  const HWND plain = MakeChild("LISTBOX", "", WS_BORDER | LBS_NOTIFY, 220, 10, 200, 200, parent, 502);
  for (const char* row : {"Apple", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9C\xAA\xE6\x9D\xA5",
                          "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                          "\xC3\x89lan", "apricot", "\xF0\x9F\x8E\x82 cake", "\xC3\xA9t\xC3\xA9"})
    SendMessage(plain, LB_INSERTSTRING, 0xFFFF, PtrToLParam(row));
  SetFocus(plain);
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    SCOPED_TRACE(c.typed);
    // Each case starts at "Apple", so typing "a" must pass over the current row and find "apricot"
    // at 6. é finds row 5 before row 8, which begins with it too.
    SendMessage(plain, LB_SETCURSEL, 0, 0);
    Notices().clear();
    TypeText(c.typed);
    PumpMessages();
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), c.row);
    // Exactly one change is allowed even for a character of four bytes: the list must not select
    // anew for each byte.
    int changes = 0;
    for (const Notice& n : Notices()) changes += (n.from == plain && n.code == LBN_SELCHANGE);
    EXPECT_EQ(changes, 1);
  }
}

}  // namespace

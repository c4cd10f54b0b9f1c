/*
 * Types, clicks and sends messages to an edit control and checks its text, selection, notices and
 * pixels. The fixture gives each test an empty, focused edit with ES_AUTOHSCROLL. Keys reach
 * whichever window has the focus, so a test that adds a second edit moves the focus itself.
 * PumpMessages runs before the checks so that queued input has taken effect.
 */
#include <gtest/gtest.h>

#include "platform/testing/ui_test_support.h"

using namespace uitest;

namespace {

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    Notices().clear();
    parent = MakeParent();
    edit = MakeChild("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 200, 24, parent, 103);
    SetFocus(edit);
    PumpMessages();
  }
  std::pair<int, int> Selection() {
    // EM_GETSEL packs the start into the low word of its result and the end into the high word.
    const DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
  }
  // Searches all notices since SetUp, so it shows that a code was sent, not how often or when.
  bool Notified(WORD code) {
    for (const Notice& n : Notices())
      if (n.from == edit && n.code == code) return true;
    return false;
  }
  HWND parent = 0, edit = 0;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
  TypeText("Helo");
  // Moves the caret between "l" and "o", so the next letter completes "Hello" only if it is
  // inserted there and not appended.
  PressKey(VK_LEFT);
  TypeText("l");
  PumpMessages();
  EXPECT_EQ(Text(edit), "Hello");
  EXPECT_EQ(GetWindowTextLength(edit), 5);
  EXPECT_TRUE(Notified(EN_CHANGE));
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ShiftArrowsHomeEndBackspaceDelete) {
  TypeText("abcdef");
  PressKey(VK_HOME);
  // Two steps from the start select "ab", which Backspace removes as a whole. From "cdef", End and
  // Backspace then leave "cde", and Home and Delete leave "de".
  PressWith(VK_SHIFT, VK_RIGHT);
  PressWith(VK_SHIFT, VK_RIGHT);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
  PressKey(VK_BACK);
  PumpMessages();
  EXPECT_EQ(Text(edit), "cdef");
  PressKey(VK_END);
  PressKey(VK_BACK);
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  PumpMessages();
  EXPECT_EQ(Text(edit), "de");
  PressWith(VK_SHIFT, VK_END);
  TypeText("X");
  PumpMessages();
  EXPECT_EQ(Text(edit), "X") << "typing replaces the selection";
}

TEST_F(EditTest, LimitStopsTypingAndPasting) {
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  TypeText("abcdefg");
  PumpMessages();
  EXPECT_EQ(Text(edit), "abcde");
  EXPECT_TRUE(Notified(EN_MAXTEXT));
  SetWindowText(edit, "");
  OpenClipboard(edit);
  EmptyClipboard();
  SetClipboardText("123456789");
  CloseClipboard();
  // The limit of 5 outlasts the cleared text: one typed letter leaves room for four, so the paste
  // is cut to "1234" and not refused.
  TypeText("a");
  PressWith(VK_CONTROL, 'V');
  PumpMessages();
  EXPECT_EQ(Text(edit), "a1234");
}

TEST_F(EditTest, SetTextIsNotLimitedButTypingAfterwardsIs) {
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  // Six characters under a limit of 3 leave no room: the typed "x" is dropped, but the existing
  // text is not shortened.
  SetWindowText(edit, "longer");
  PumpMessages();
  EXPECT_EQ(Text(edit), "longer");
  PressKey(VK_END);
  TypeText("x");
  PumpMessages();
  EXPECT_EQ(Text(edit), "longer");
}

TEST_F(EditTest, CutCopyPasteThroughTheClipboard) {
  TypeText("one two");
  PumpMessages();
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 3));
  PressWith(VK_CONTROL, 'C');
  PumpMessages();
  char clip[64] = {};
  GetClipboardText(clip, sizeof clip);
  EXPECT_STREQ(clip, "one");
  // Copying must keep the selection, since this cut acts on the same "one" without selecting it
  // again.
  PressWith(VK_CONTROL, 'X');
  PumpMessages();
  EXPECT_EQ(Text(edit), " two");
  PressKey(VK_END);
  PressWith(VK_SHIFT, VK_INSERT);
  PumpMessages();
  EXPECT_EQ(Text(edit), " twoone");
}

TEST_F(EditTest, ClickPlacesTheCaretAndDragSelects) {
  TypeText("abcdefghij");
  PumpMessages();
  MouseDownClient(edit, 2, 10);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  // Far to the right of the letters, so the drag must end at 10, the length of the text.
  MouseMoveClient(edit, 190, 10);
  MouseUpClient(edit, 190, 10);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 10));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, KeepsWindows1252Characters) {
  // 0xE9 is "é" in Windows-1252, a single byte with the high bit set, and must come back
  // unchanged.
  TypeText("caf\xE9");
  PumpMessages();
  EXPECT_EQ(Text(edit), "caf\xE9");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
  const HWND narrow = MakeChild("EDIT", "", WS_BORDER, 10, 50, 40, 24, parent, 104);
  SetFocus(narrow);
  // Forty letters are far too wide for a 40-pixel box, so the count must stop early, yet above
  // zero.
  TypeText("wwwwwwwwwwwwwwwwwwww");
  TypeText("wwwwwwwwwwwwwwwwwwww");
  PumpMessages();
  EXPECT_LT(GetWindowTextLength(narrow), 20);
  EXPECT_GT(GetWindowTextLength(narrow), 0);
  SetFocus(edit);
  TypeText(std::string(60, 'w'));
  PumpMessages();
  EXPECT_EQ(GetWindowTextLength(edit), 60) << "ES_AUTOHSCROLL scrolls instead";
}

TEST_F(EditTest, SelectedTextIsDrawnInTheHighlightColours) {
  TypeText("MMMM");
  PumpMessages();
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  PumpMessages();
  int navy = 0;
  // Scans one pixel row through the text. The letters interrupt the navy background, so the check
  // asks for more than 5 such pixels and not an unbroken run.
  for (int x = 2; x < 40; ++x)
    if (ClientPixel(edit, x, 11) == RGB(0, 0, 128)) ++navy;
  EXPECT_GT(navy, 5);
}

}  // namespace

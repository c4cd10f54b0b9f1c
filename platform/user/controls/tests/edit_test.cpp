/*
 * Drives a single-line edit control through a headless display: keys, mouse and clipboard go in,
 * and text, selection, notifications, bells and pixels are checked. The base fixture builds a
 * parent and a focused edit for each test, and the derived one does the same under UTF-8. Input is
 * queued, so a test pumps messages before it looks at the result. Positions are byte offsets
 * throughout, while limits count characters, and many expected values follow from that difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/code_page.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/ui_test_support.h"

using namespace uitest;

namespace {

// Each test starts from a reset display and an empty notice list, so nothing carries over. The
// edit gets the focus because typed keys go to the focused window.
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
  // EM_GETSEL packs the start into the low word and the end into the high word. The lower position
  // comes first, so the pair does not tell at which end the caret stands.
  std::pair<int, int> Selection() {
    const DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
  }
  // Searches everything recorded since the list was last cleared, so a test that cares when a
  // notice came must clear it first.
  bool Notified(WORD code) {
    for (const Notice& n : Notices())
      if (n.from == edit && n.code == code) return true;
    return false;
  }
  HWND parent = 0, edit = 0;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
  TypeText("Helo");
  // Puts the caret between the "l" and the "o", so the second "l" completes the word; appended at
  // the end it would give "Helol".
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
  PressWith(VK_SHIFT, VK_RIGHT);
  PressWith(VK_SHIFT, VK_RIGHT);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
  PressKey(VK_BACK);
  PumpMessages();
  EXPECT_EQ(Text(edit), "cdef");
  // From "cdef", End and Backspace leave "cde", then Home and Delete leave "de".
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
  // One of the five places is taken, so the paste has room for four characters of the nine.
  TypeText("a");
  PressWith(VK_CONTROL, 'V');
  PumpMessages();
  EXPECT_EQ(Text(edit), "a1234");
}

TEST_F(EditTest, SetTextIsNotLimitedButTypingAfterwardsIs) {
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  SetWindowText(edit, "longer");
  PumpMessages();
  EXPECT_EQ(Text(edit), "longer");
  // Setting the text puts the caret at the start; End makes sure the refusal comes from the limit
  // and not from the place of the caret.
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
  // Copying left the selection in place, so the same "one" is cut, and the clipboard still holds
  // it for the paste at the end.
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
  // The press is left of the first character's middle and the release far right of the tenth, so
  // the test does not depend on exact glyph widths.
  MouseDownClient(edit, 2, 10);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  MouseMoveClient(edit, 190, 10);
  MouseUpClient(edit, 190, 10);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 10));
  // The button is up again, so the edit must have let go of the mouse.
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, KeepsWindows1252Characters) {
  ScopedCodePage page(CodePage::Windows1252);
  TypeText("caf\xE9");
  // Under this code page \xE9 is a complete character and must not be held back for further bytes.
  PumpMessages();
  EXPECT_EQ(Text(edit), "caf\xE9");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
  // Only 40 pixels wide and without ES_AUTOHSCROLL. Forty letters are typed, and fewer than 20 may
  // go in.
  const HWND narrow = MakeChild("EDIT", "", WS_BORDER, 10, 50, 40, 24, parent, 104);
  SetFocus(narrow);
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
  // An end beyond the text is clamped to it, which selects all four letters.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  PumpMessages();
  // Counts highlight pixels along one line through the text. The strokes of the letters interrupt
  // the background, so only a modest number is asked for.
  int navy = 0;
  for (int x = 2; x < 40; ++x)
    if (ClientPixel(edit, x, 11) == RGB(0, 0, 128)) ++navy;
  EXPECT_GT(navy, 5);
}

// ------------------------------------------------ text in UTF-8

// Characters of one to four bytes: "a", "Ω", "東", "🎂".
const std::string kOmega = "\xCE\xA9";
const std::string kEast = "\xE6\x9D\xB1";
const std::string kCake = "\xF0\x9F\x8E\x82";
const std::string kMixed = "a" + kOmega + kEast + kCake + "b";  // boundaries 0 1 3 6 10 11

// The code page is a member and so is set before SetUp creates the edit, and it stays until the
// fixture is destroyed.
class EditUtf8Test : public EditTest {
 protected:
  ScopedCodePage page_{CodePage::Utf8};
  // Counts since the notices were last cleared, which lets a test tell one change for a whole
  // character from one for each byte.
  int Changes() {
    int n = 0;
    for (const Notice& notice : Notices())
      if (notice.from == edit && notice.code == EN_CHANGE) ++n;
    return n;
  }
  int Bells() { return Headless()->Bells(); }
};

// The display sends a character of several bytes as that many WM_CHAR,
// first byte first (headless TypeText does the same): it goes in once,
// whole, when its last byte has come.
TEST_F(EditUtf8Test, ACharacterOfSeveralBytesGoesInWholeWhenItsLastByteComes) {
  struct Case {
    std::string typed;
    int characters;
  };
  const Case cases[] = {
      {kOmega, 1}, {kEast, 1}, {kCake, 1}, {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7", 3}, {kMixed, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetWindowText(edit, "");
    // Setting the text may notify as well; clearing here leaves only the changes made by typing.
    Notices().clear();
    // All bytes but the last: nothing yet.
    TypeText(c.typed.substr(0, c.typed.size() - 1));
    PumpMessages();
    const std::string before = Text(edit);
    // With 🎂, three of the four bytes have come and the text is still empty. With the mixed string
    // only the "b" is missing, so the first four characters are already in.
    EXPECT_EQ(before, c.typed.substr(0, CharBoundaryAtOrBefore(c.typed, c.typed.size() - 1)));
    TypeText(c.typed.substr(c.typed.size() - 1));
    PumpMessages();
    EXPECT_EQ(Text(edit), c.typed);
    // Covers both halves of the typing, since the notices are not cleared in between.
    EXPECT_EQ(Changes(), c.characters) << "one change for each character";
    EXPECT_EQ(Selection(), std::make_pair(static_cast<int>(c.typed.size()), static_cast<int>(c.typed.size())));
  }
}

// A byte that cannot go on with the bytes held ends them: they go in as
// they are (a character of one byte each, by the code page's rule).
TEST_F(EditUtf8Test, ABrokenSequenceGoesInByteForByte) {
  // "x" ends the two bytes held of a three-byte character, and \xE6 ends the lone \xCE. The last
  // three bytes make a whole character again.
  TypeText("\xE6\x9D" "x" "\xCE" "\xE6\x9D\xB1");
  PumpMessages();
  EXPECT_EQ(Text(edit), "\xE6\x9D" "x" "\xCE" "\xE6\x9D\xB1");
  // Odd bytes are accepted like other text; the bell is for characters the limit refuses.
  EXPECT_EQ(Bells(), 0);
}

TEST_F(EditUtf8Test, ArrowsHomeAndEndMoveByCharacter) {
  SetWindowText(edit, kMixed.c_str());
  PumpMessages();
  const std::vector<int> boundaries = {0, 1, 3, 6, 10, 11};
  PressKey(VK_HOME);
  for (std::size_t i = 1; i < boundaries.size(); ++i) {
    PressKey(VK_RIGHT);
    PumpMessages();
    EXPECT_EQ(Selection().second, boundaries[i]) << "Right number " << i;
  }
  PressKey(VK_RIGHT);
  PumpMessages();
  EXPECT_EQ(Selection().second, 11) << "the end stays";
  // Starts at index 4 because the condition lowers i before the body runs, so the expected
  // positions are 10, 6, 3, 1 and 0.
  for (std::size_t i = boundaries.size() - 1; i-- > 0;) {
    PressKey(VK_LEFT);
    PumpMessages();
    EXPECT_EQ(Selection().second, boundaries[i]) << "Left to " << boundaries[i];
  }
  PressKey(VK_END);
  PressWith(VK_SHIFT, VK_LEFT);
  PressWith(VK_SHIFT, VK_LEFT);
  PumpMessages();
  // Two steps to the left of 11 pass "b" and then all four bytes of 🎂, which gives 6.
  EXPECT_EQ(Selection(), std::make_pair(6, 11));
}

// Each of the five characters is removed at least once. Backspace moves the caret back by the
// bytes removed, from 10 to 6 for 🎂, and Delete leaves it in place.
TEST_F(EditUtf8Test, BackspaceAndDeleteTakeOneWholeCharacter) {
  struct Case {
    int caret;
    UINT key;
    std::string left;
    int caretAfter;
  };
  const Case cases[] = {
      {11, VK_BACK, "a" + kOmega + kEast + kCake, 10}, {10, VK_BACK, "a" + kOmega + kEast + "b", 6},
      {6, VK_BACK, "a" + kOmega + kCake + "b", 3},     {3, VK_BACK, "a" + kEast + kCake + "b", 1},
      {0, VK_DELETE, kOmega + kEast + kCake + "b", 0}, {1, VK_DELETE, "a" + kEast + kCake + "b", 1},
      {3, VK_DELETE, "a" + kOmega + kCake + "b", 3},   {6, VK_DELETE, "a" + kOmega + kEast + "b", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.caret) + (c.key == VK_BACK ? " Backspace" : " Delete"));
    SetWindowText(edit, kMixed.c_str());
    // Equal start and end set the caret without selecting anything.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.caret, c.caret));
    PressKey(c.key);
    PumpMessages();
    EXPECT_EQ(Text(edit), c.left);
    EXPECT_EQ(Selection(), std::make_pair(c.caretAfter, c.caretAfter));
  }
}

// EM_SETSEL inside a character: an empty selection goes to its start, a
// selection takes every character it touches.
TEST_F(EditUtf8Test, SetSelSnapsToCharacterBoundaries) {
  struct Case {
    int start, end;
    int selStart, selEnd;
  };
  // For example 7 and 9 both lie inside 🎂, which takes bytes 6 to 9, so the selection grows to 6
  // .. 10. In the pair 5, 1 the ends are reversed: 5 lies inside 東 and moves out to 6, while 1 is
  // a boundary already.
  const Case cases[] = {
      {2, 2, 1, 1},   {4, 4, 3, 3}, {7, 9, 6, 10}, {2, 4, 1, 6}, {0, 2, 0, 3},
      {5, 1, 1, 6},   {1, 3, 1, 3}, {0, 0xFFFF, 0, 11},         {8, 0xFFFF, 6, 11},
  };
  SetWindowText(edit, kMixed.c_str());
  for (const Case& c : cases) {
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
    EXPECT_EQ(Selection(), std::make_pair(c.selStart, c.selEnd)) << c.start << ", " << c.end;
  }
}

// Bytes that stood apart may make one character once what lay between them
// is gone or replaced: the caret never stays inside it, and the next key
// takes the whole character.
TEST_F(EditUtf8Test, AfterAnEditTheCaretLiesBetweenTwoCharacters) {
  struct Case {
    const char* what;
    int start, end;
    UINT key;             // 0: EM_REPLACESEL with `insert`
    const char* insert;
    std::string left;
    int caretAfter;
  };
  // E9 opens a three-byte character, but X keeps it from its two continuation bytes.
  const std::string broken = "\xE9X\x80\x80";  // E9 joins the 80 80 once X goes
  // With one \x80 put in, the caret would stand at 2, inside the character E9 80 80, and goes back
  // to 0. With two it stands at 3, just after that character, and stays there.
  const Case cases[] = {
      {"Backspace after X", 2, 2, VK_BACK, nullptr, "\xE9\x80\x80", 0},
      {"Backspace on X selected", 1, 2, VK_BACK, nullptr, "\xE9\x80\x80", 0},
      {"Delete before X", 1, 1, VK_DELETE, nullptr, "\xE9\x80\x80", 0},
      {"Delete on X selected", 1, 2, VK_DELETE, nullptr, "\xE9\x80\x80", 0},
      {"X replaced by a continuation byte", 1, 2, 0, "\x80", "\xE9\x80\x80\x80", 0},
      {"X replaced by two continuation bytes", 1, 2, 0, "\x80\x80", "\xE9\x80\x80\x80\x80", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowText(edit, broken.c_str());
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
    if (c.key) PressKey(c.key);
    else SendMessage(edit, EM_REPLACESEL, 0, PtrToLParam(c.insert));
    PumpMessages();
    EXPECT_EQ(Text(edit), c.left);
    EXPECT_EQ(Selection(), std::make_pair(c.caretAfter, c.caretAfter));
    // The character after the caret goes whole.
    const std::string before = Text(edit);
    PressKey(VK_DELETE);
    PumpMessages();
    const std::size_t caret = static_cast<std::size_t>(c.caretAfter);
    // The expected text is worked out from the boundaries: from 0 the three joined bytes go, and
    // from 3 only the single \x80 that follows.
    EXPECT_EQ(Text(edit), before.substr(0, caret) + before.substr(NextCharBoundary(before, caret)));
  }
}

// Under Windows-1252 the same bytes are as many characters: positions stay
// where they are asked for and the arrows move by a byte.
TEST_F(EditTest, UnderWindows1252EveryByteIsACharacter) {
  ScopedCodePage page(CodePage::Windows1252);
  SetWindowText(edit, kMixed.c_str());
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
  // Right moves from 2 to 3 and Backspace removes byte 2, the second half of Ω, which UTF-8 would
  // never split.
  PressKey(VK_RIGHT);
  PressKey(VK_BACK);
  PumpMessages();
  EXPECT_EQ(Text(edit), "a\xCE" + kEast + kCake + "b");
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  SetWindowText(edit, "");
  TypeText(kOmega + kEast + kCake);
  PumpMessages();
  // The limit of 5 is used up by two and three bytes, so every byte of 🎂 is refused.
  EXPECT_EQ(Text(edit), kOmega + kEast);
}

// The mouse puts the caret between two characters, the nearer one, never
// inside one; a drag selects whole characters.
TEST_F(EditUtf8Test, TheMouseFindsTheNearestBoundaryBetweenCharacters) {
  SetWindowText(edit, kMixed.c_str());
  PumpMessages();
  std::vector<int> seen;
  // Sweeps the pointer across the edit pixel by pixel; `seen` keeps each new caret position once.
  for (int x = 0; x < 196; ++x) {
    MouseDownClient(edit, x, 10);
    MouseUpClient(edit, x, 10);
    PumpMessages();
    const auto [start, end] = Selection();
    ASSERT_EQ(start, end) << "x " << x;
    ASSERT_TRUE(IsCharBoundary(kMixed, static_cast<std::size_t>(start))) << "x " << x << ": " << start;
    if (!seen.empty()) {
      // The caret may only move right as the pointer does, so a jump back at a glyph's edge would
      // fail here.
      ASSERT_GE(start, seen.back()) << "x " << x;
    }
    if (seen.empty() || seen.back() != start) seen.push_back(start);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 6, 10, 11})) << "every boundary is reached";
  MouseDownClient(edit, 2, 10);
  MouseMoveClient(edit, 190, 10);
  MouseUpClient(edit, 190, 10);
  PumpMessages();
  EXPECT_EQ(Selection(), std::make_pair(0, 11));
}

// The limit counts characters; what it refuses beeps, once a character,
// and a paste is cut between two characters.
TEST_F(EditUtf8Test, TheLimitCountsCharactersAndBeepsForEachOneRefused) {
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  TypeText(kEast + "\xE4\xBA\xAC" + kOmega + kCake + "z");
  PumpMessages();
  EXPECT_EQ(Text(edit), kEast + "\xE4\xBA\xAC" + kOmega);
  // Three characters fill the limit; 🎂 and "z" are refused with one bell each, not one for each of
  // their five bytes.
  EXPECT_EQ(Bells(), 2);
  EXPECT_TRUE(Notified(EN_MAXTEXT));
  SetWindowText(edit, "a");
  PressKey(VK_END);
  OpenClipboard(edit);
  EmptyClipboard();
  SetClipboardText((kCake + kOmega + kEast).c_str());
  CloseClipboard();
  PressWith(VK_CONTROL, 'V');
  PumpMessages();
  // "a" leaves room for two of the three pasted characters, so 東 is left out whole.
  EXPECT_EQ(Text(edit), "a" + kCake + kOmega);
  // The refused paste adds one bell to the two from before.
  EXPECT_EQ(Bells(), 3);
  // A replacement of a selection has the selection's room.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 5));
  // Positions 1 to 5 hold 🎂. Replacing it by 東 keeps the count at three characters, so nothing is
  // refused although the text is at its limit.
  TypeText(kEast);
  PumpMessages();
  EXPECT_EQ(Text(edit), "a" + kEast + kOmega);
  EXPECT_EQ(Bells(), 3);
}

TEST_F(EditUtf8Test, CutCopyAndPasteCarryWholeCharacters) {
  SetWindowText(edit, kMixed.c_str());
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 7));  // inside Ω and 🎂: both whole
  PressWith(VK_CONTROL, 'C');
  PumpMessages();
  char clip[64] = {};
  GetClipboardText(clip, sizeof clip);
  // The selection 2 .. 7 has grown to 1 .. 10, nine bytes.
  EXPECT_EQ(std::string(clip), kOmega + kEast + kCake);
  PressWith(VK_CONTROL, 'X');
  PumpMessages();
  EXPECT_EQ(Text(edit), "ab");
  PressKey(VK_HOME);
  PressWith(VK_SHIFT, VK_INSERT);
  PumpMessages();
  EXPECT_EQ(Text(edit), kOmega + kEast + kCake + "ab");
  // The caret stands after the nine pasted bytes, before "ab".
  EXPECT_EQ(Selection(), std::make_pair(9, 9));
}

// Text read into a buffer too small ends between two characters; the
// length stays the bytes.
TEST_F(EditUtf8Test, TextReadIntoASmallBufferEndsBetweenTwoCharacters) {
  SetWindowText(edit, kMixed.c_str());
  EXPECT_EQ(GetWindowTextLength(edit), 11);
  struct Case {
    int buffer;
    std::string read;
  };
  // The final zero takes one byte of the buffer. A size of 6 leaves 5 bytes, but 東 would need the
  // text up to byte 6, so "aΩ" is all that fits; 7 is the first size that takes 東.
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a" + kOmega}, {6, "a" + kOmega}, {7, "a" + kOmega + kEast},
                        {10, "a" + kOmega + kEast}, {11, "a" + kOmega + kEast + kCake}, {12, kMixed}};
  for (const Case& c : cases) {
    char buffer[16];
    // Filled with a visible letter so that a missing final zero shows up as extra text in the
    // comparison.
    std::memset(buffer, 'X', sizeof buffer);
    const int got = GetWindowText(edit, buffer, c.buffer);
    EXPECT_EQ(std::string(buffer), c.read) << "buffer " << c.buffer;
    EXPECT_EQ(got, static_cast<int>(c.read.size())) << "buffer " << c.buffer;
    OpenClipboard(edit);
    EmptyClipboard();
    SetClipboardText(kMixed.c_str());
    CloseClipboard();
    std::memset(buffer, 'X', sizeof buffer);
    // The clipboard cuts by the same rule and also returns the bytes copied without the final
    // zero.
    EXPECT_EQ(GetClipboardText(buffer, c.buffer), static_cast<int>(c.read.size()));
    EXPECT_EQ(std::string(buffer), c.read) << "GetClipboardText, buffer " << c.buffer;
  }
}

// A password shows one '*' for each character, whatever its bytes.
TEST_F(EditUtf8Test, APasswordShowsOneMarkForEachCharacter) {
  const HWND secret = MakeChild("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 24, parent, 104);
  // Same size and styles apart from ES_PASSWORD, so the two can be compared pixel by pixel.
  // Neither has the focus yet, so no caret disturbs the picture.
  const HWND plain = MakeChild("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 90, 200, 24, parent, 105);
  SetWindowText(secret, (kEast + kCake + kOmega).c_str());
  SetWindowText(plain, "***");
  PumpMessages();
  FlushDisplay();
  int differing = 0, ink = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 198; ++x) {
      const COLORREF a = ClientPixel(secret, x, y), b = ClientPixel(plain, x, y);
      if (a != b) ++differing;
      // Two blank windows would be equal as well; the count of pixels that are not white rules
      // that out.
      if (a != RGB(255, 255, 255)) ++ink;
    }
  EXPECT_EQ(differing, 0) << "three characters look like \"***\"";
  EXPECT_GT(ink, 0);
  SetFocus(secret);
  PressKey(VK_END);
  // Editing works on the real text behind the marks: one Backspace removes both bytes of Ω.
  PressKey(VK_BACK);
  PumpMessages();
  EXPECT_EQ(Text(secret), kEast + kCake);
}

}  // namespace

// The viewer's window, headless: links followed by mouse and by Tab and
// Enter, Back and Contents by button and key, the title search, scrolling
// of a long topic, and a link that leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/resources/icons.h"
#include "platform/programs/winhelp/viewer_icon.h"
#include "platform/programs/winhelp/viewer_window.h"
#include "platform/user/message_box_hook.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/testing.h"

namespace {

// One entry a box, in the order shown, as "caption: text"; SetUp empties it before each test of
// the fixture.
std::vector<std::string> shownBoxes;

// A null caption or text is recorded as an empty string, since building a std::string from a null
// pointer is undefined.
int ScriptedBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  shownBoxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
  return IDOK;
}

// The blank line after each sentence makes 120 separate paragraphs, enough for the scrolling tests
// to expect a lowest position beyond 3000 pixels.
std::string LongBody() {
  std::string body;
  for (int i = 0; i < 120; ++i) body += "Line of a long topic number " + std::to_string(i) + " with some words.\n\n";
  return body;
}

// The tests name links by their place in the topic shown. In the index, 0 leads to keys, 1 to
// dates, 2 to long, 3 to the absent ghost and 4 to the index itself; in keys, 0 leads to dates. A
// link added or moved here changes those numbers in the tests.
HelpFile TestFile() {
  const std::string text =
      "#HELP 1\n#TITLE Test Help\n"
      "#TOPIC index Contents\nRead {keys|the keys}, {dates} or {long}. {ghost|Broken link}. {index|Top}.\n"
      "#TOPIC keys Function keys\nF1 opens help. See {dates}.\n"
      "#TOPIC dates Dates as MM/DD/YY\nTwo digits each.\n"
      "#TOPIC long A long topic\n" + LongBody();
  HelpParseResult r = ParseHelpText(text);
  // The link to "ghost" has no topic, yet the file must still count as usable, or the test of a
  // link that leads nowhere could not run.
  EXPECT_TRUE(r.Usable()) << DescribeProblems(r.problems);
  return r.file;
}

class ViewerTest : public ::testing::Test {
 protected:
  // The display is reset and the box hook set before the window is made, so that creation already
  // runs under both. A window that cannot be created ends the test here, before anything uses its
  // handle.
  void SetUp() override {
    display = &ResetToHeadless();
    shownBoxes.clear();
    SetMessageBoxImplementation(&ScriptedBox);
    viewer = std::make_unique<ViewerWindow>(TestFile(), "Test Help", false);
    ASSERT_TRUE(viewer->Create(10, 10, 420, 320));
    ShowWindow(viewer->Handle(), SW_SHOWNORMAL);
    PumpMessages();
  }
  // The viewer goes first, while the box hook and the display it was created on are still in
  // place.
  void TearDown() override {
    viewer.reset();
    SetMessageBoxImplementation(nullptr);
    ResetToHeadless();
  }

  HWND Topic() const { return viewer->Child(kTopicView); }
  std::string Shown() const { return viewer->Navigator().Current().id; }
  // LinkPoint gives a point in the topic view's client coordinates, so the click goes to that
  // child and not to the frame. Pumping afterwards lets the caller check the result on its next
  // line.
  void ClickLink(int link) {
    const POINT p = viewer->LinkPoint(link);
    ClickClient(Topic(), p.x, p.y);
    PumpMessages();
  }
  // No window is named here, so the key's effect depends on the focus. Most tests rely on the
  // topic having it, and the search tests on the edit or the list.
  void Key(UINT vk) {
    PressKey(vk);
    PumpMessages();
  }
  // The point 5, 5 is just inside the button's upper left corner, so the button's size does not
  // matter.
  void ClickButton(ViewerChild id) {
    ClickClient(viewer->Child(id), 5, 5);
    PumpMessages();
  }

  // Kept so that tests can hold Shift or Alt down across other keys, which Key alone does not do.
  HeadlessDisplay* display = nullptr;
  std::unique_ptr<ViewerWindow> viewer;
};

// The task bar shows the viewer by its own icon, not the generic one.
TEST_F(ViewerTest, TheWindowCarriesTheViewersOwnIcon) {
  const HICON icon = static_cast<HICON>(GetClassWord(viewer->Handle(), GCW_HICON));
  EXPECT_EQ(icon, LoadIcon(0, ViewerIconName()));
  EXPECT_NE(icon, LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION)));
}

TEST_F(ViewerTest, OpensAtTheIndexWithTheFocusOnTheTopic) {
  EXPECT_EQ(Shown(), "index");
  EXPECT_EQ(GetFocus(), Topic());
  EXPECT_FALSE(IsWindowEnabled(viewer->Child(kBackButton))) << "nothing to go back to yet";
  char title[64] = {};
  GetWindowText(viewer->Handle(), title, sizeof title);
  EXPECT_STREQ(title, "Test Help");
}

TEST_F(ViewerTest, MouseLinksBackButtonAndContentsButton) {
  // Link 0 of the index opens "keys". The same number clicked again below belongs to the new
  // topic, where it opens "dates".
  ClickLink(0);
  EXPECT_EQ(Shown(), "keys");
  EXPECT_TRUE(IsWindowEnabled(viewer->Child(kBackButton)));
  ClickLink(0);
  EXPECT_EQ(Shown(), "dates");
  ClickButton(kBackButton);
  EXPECT_EQ(Shown(), "keys");
  EXPECT_EQ(GetFocus(), Topic()) << "a button hands the focus back to the topic";
  ClickButton(kContentsButton);
  EXPECT_EQ(Shown(), "index");
  // The steps so far are index, keys, dates, back to keys, then Contents. Back must therefore land
  // on keys, not on the topic before it.
  ClickButton(kBackButton);
  EXPECT_EQ(Shown(), "keys") << "Contents is a step that Back undoes";
}

TEST_F(ViewerTest, TabMovesFromLinkToLinkAndEnterFollows) {
  // -1 means that no link is marked; the first Tab then marks link 0.
  EXPECT_EQ(viewer->FocusedLink(), -1);
  Key(VK_TAB);
  EXPECT_EQ(viewer->FocusedLink(), 0);
  Key(VK_TAB);
  EXPECT_EQ(viewer->FocusedLink(), 1);
  // Shift stays down over both Tabs: the first goes from link 1 to 0, the second from 0 round to
  // 4, the last of the five.
  display->KeyDown(viewer->Handle(), VK_SHIFT);
  Key(VK_TAB);
  Key(VK_TAB);
  display->KeyUp(viewer->Handle(), VK_SHIFT);
  PumpMessages();
  EXPECT_EQ(viewer->FocusedLink(), 4) << "Shift+Tab from the first link wraps to the last";
  // With Shift up again, three Tabs go from 4 round to 0, then to 1 and 2. Link 2 is the one to
  // the long topic, which Enter then opens.
  Key(VK_TAB);
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(viewer->FocusedLink(), 2);
  Key(VK_RETURN);
  EXPECT_EQ(Shown(), "long");
  EXPECT_EQ(viewer->FocusedLink(), -1) << "a new topic starts without a marked link";
}

TEST_F(ViewerTest, KeysForBackContentsAndSearch) {
  // Tab marks the first link and Enter follows it, so a topic is on the Back list before Backspace
  // is tried.
  Key(VK_TAB);
  Key(VK_RETURN);
  ASSERT_EQ(Shown(), "keys");
  Key(VK_BACK);
  EXPECT_EQ(Shown(), "index");
  ClickLink(1);
  ASSERT_EQ(Shown(), "dates");
  Key('C');
  EXPECT_EQ(Shown(), "index");
  Key('B');
  EXPECT_EQ(Shown(), "dates");
  // Returns to the index once more, so that Alt+B has a step to undo and its effect can be told
  // from no effect.
  Key('C');
  // Alt is held through the display while B is pressed, and released before the check, so it
  // cannot change the keys that follow.
  display->KeyDown(viewer->Handle(), VK_MENU);
  Key('B');
  display->KeyUp(viewer->Handle(), VK_MENU);
  PumpMessages();
  EXPECT_EQ(Shown(), "dates") << "Alt+B";
  EXPECT_EQ(GetFocus(), Topic());
  Key('S');
  EXPECT_TRUE(viewer->Searching());
  EXPECT_EQ(GetFocus(), viewer->Child(kSearchEdit));
}

TEST_F(ViewerTest, LinkToTheTopicShownStaysAndAddsNoBackStep) {
  ClickLink(4);  // "Top": the index itself
  EXPECT_EQ(Shown(), "index");
  // Had the click added a step, Back would seem to do nothing when used, since it would show the
  // index again.
  EXPECT_FALSE(viewer->Navigator().CanGoBack());
}

TEST_F(ViewerTest, LinkToNoTopicSaysSoAndStays) {
  ClickLink(3);
  EXPECT_EQ(Shown(), "index");
  // Exactly one box is required before its text is read. The caption part is the title given to
  // the viewer when it was made.
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0], "Test Help: This link leads to the topic \"ghost\", which is not in this help file.");
}

TEST_F(ViewerTest, SearchNarrowsTitlesAndEnterShowsTheFirst) {
  ClickButton(kSearchButton);
  ASSERT_TRUE(viewer->Searching());
  const HWND list = viewer->Child(kSearchList);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4) << "every title before anything is typed";
  // Only "Dates as MM/DD/YY" holds these letters, and it has a capital D, so the match must ignore
  // case. The text goes to the edit, which has the focus once the search opens.
  TypeText("dat");
  PumpMessages();
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
  char row[64] = {};
  SendMessage(list, LB_GETTEXT, 0, PtrToLParam(row));
  EXPECT_STREQ(row, "Dates as MM/DD/YY");
  Key(VK_RETURN);
  EXPECT_FALSE(viewer->Searching());
  EXPECT_EQ(Shown(), "dates");
  EXPECT_EQ(GetFocus(), Topic());
  // A topic reached through the search is a step like any other, so Back returns to the index.
  Key(VK_BACK);
  EXPECT_EQ(Shown(), "index");
}

TEST_F(ViewerTest, SearchWithDownArrowAndEscape) {
  Key('S');
  TypeText("o");  // "Contents", "A long topic" hold an o; "Function keys" too
  PumpMessages();
  const HWND list = viewer->Child(kSearchList);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  Key(VK_DOWN);
  // The focus is still in the edit, so the viewer has to pass Down on to the list. Row 1 is the
  // second of the three titles.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(viewer->Searching());
  EXPECT_EQ(Shown(), "index") << "Escape leaves the search without a new topic";
  Key('S');
  // No title holds these letters, so the list is empty and Enter has no topic to open.
  TypeText("zzz");
  PumpMessages();
  Key(VK_RETURN);
  EXPECT_TRUE(viewer->Searching()) << "nothing to show: the search stays open";
}

// With the focus in the list, the arrows move the list's own selection and
// Enter and Escape still reach the viewer; both controls have their styles.
TEST_F(ViewerTest, SearchListWithTheFocusTakesArrowsItselfAndPassesEnterAndEscape) {
  const HWND edit = viewer->Child(kSearchEdit);
  const HWND list = viewer->Child(kSearchList);
  // The visible bit is masked out because it changes as the search opens and closes. All other
  // bits must match exactly, so a style added by mistake fails as surely as one left out.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)) & ~WS_VISIBLE,
            static_cast<DWORD>(WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(list, GWL_STYLE)) & ~WS_VISIBLE,
            static_cast<DWORD>(WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY));
  // The three titles that hold an "o", with their ids. The test looks up the row it finds here, so
  // it does not depend on the order of the list.
  const std::map<std::string, std::string> topicOfTitle{
      {"Contents", "index"}, {"Function keys", "keys"}, {"A long topic", "long"}};

  Key('S');
  TypeText("o");
  PumpMessages();
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  // From here the arrows go to the list itself and no longer through the edit.
  SetFocus(list);
  PumpMessages();
  Key(VK_DOWN);
  Key(VK_DOWN);
  // Two presses of Down end on row 2, the last of the three. Escape must then drop that choice and
  // leave the index shown.
  ASSERT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  Key(VK_ESCAPE);
  EXPECT_FALSE(viewer->Searching());
  EXPECT_EQ(Shown(), "index");

  Key('S');
  TypeText("o");
  PumpMessages();
  SetFocus(list);
  PumpMessages();
  Key(VK_DOWN);
  ASSERT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // The row's title is read before Enter, because Enter closes the search and the choice is then
  // known only by the topic it opened.
  char row[64] = {};
  SendMessage(list, LB_GETTEXT, 1, PtrToLParam(row));
  ASSERT_TRUE(topicOfTitle.contains(row)) << row;
  Key(VK_RETURN);
  EXPECT_FALSE(viewer->Searching());
  EXPECT_EQ(Shown(), topicOfTitle.at(row));
}

TEST_F(ViewerTest, LongTopicScrollsByKeysAndScrollBar) {
  ClickLink(2);
  ASSERT_EQ(Shown(), "long");
  EXPECT_EQ(viewer->ScrollTop(), 0);
  Key(VK_DOWN);
  // One press of Down from the top gives the height of a scroll step. It serves as the unit below,
  // so the test fixes no font size.
  const int line = viewer->ScrollTop();
  EXPECT_GT(line, 0);
  Key(VK_NEXT);
  // A page must move by more than five steps, which tells Page Down from Down without naming the
  // page's exact height.
  EXPECT_GT(viewer->ScrollTop(), 5 * line);
  Key(VK_END);
  const int bottom = viewer->ScrollTop();
  RECT view;
  GetClientRect(Topic(), &view);
  EXPECT_GT(bottom, 3000);
  Key(VK_HOME);
  EXPECT_EQ(viewer->ScrollTop(), 0);

  // The bar's lower arrow, then a click in the track below the thumb.
  const int barX = view.right - 5;
  // Four pixels above the lower edge lies within the lower arrow. One click there must scroll
  // exactly as far as one press of Down.
  ClickClient(Topic(), barX, view.bottom - 4);
  PumpMessages();
  EXPECT_EQ(viewer->ScrollTop(), line);
  // Forty pixels above the edge is over the arrow. After a single step down a long topic the thumb
  // is still near the top, so this point is in the track below it.
  ClickClient(Topic(), barX, view.bottom - 40);
  PumpMessages();
  EXPECT_GT(viewer->ScrollTop(), 5 * line);
}

// The thumb follows the pointer while the button is down, from where it
// was taken, and the topic scrolls with it; once the button is up, moves
// no longer scroll and the view lets the mouse go.
TEST_F(ViewerTest, DraggingTheThumbScrollsUntilTheButtonComesUp) {
  ClickLink(2);
  ASSERT_EQ(Shown(), "long");
  // End is used only to learn the greatest scroll position, against which the drag is measured;
  // Home then puts the thumb back at the top.
  Key(VK_END);
  const int bottom = viewer->ScrollTop();
  Key(VK_HOME);
  ASSERT_EQ(viewer->ScrollTop(), 0);
  RECT view;
  GetClientRect(Topic(), &view);
  const int barX = view.right - 5;
  // At the top the thumb lies just below the upper arrow (as tall as the bar is wide).
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // Takes the thumb a little below its top edge. With an arrow 16 pixels tall this is 16 + 8 - 1 =
  // 23, which is 7 pixels into the thumb.
  const int grabY = arrow + arrow / 2 - 1;

  MouseDownClient(Topic(), barX, grabY);
  PumpMessages();
  EXPECT_EQ(viewer->ScrollTop(), 0) << "taking the thumb does not move it";
  EXPECT_EQ(GetCapture(), Topic());
  // If the grab offset were lost, the thumb's top would jump to the pointer and the topic would
  // scroll without any real movement.
  MouseMoveClient(Topic(), barX, grabY);
  PumpMessages();
  EXPECT_EQ(viewer->ScrollTop(), 0) << "a move that keeps the pointer where it took the thumb scrolled";
  MouseMoveClient(Topic(), barX, view.bottom / 2);
  PumpMessages();
  const int halfway = viewer->ScrollTop();
  // The range is wide on purpose: the thumb's own height and the place where it was taken keep the
  // middle of the window from being exactly half the scroll range.
  EXPECT_GT(halfway, bottom / 4);
  EXPECT_LT(halfway, bottom * 3 / 4);
  // The pointer is now over the lower arrow, past where the thumb can go, so the position has to
  // stop at the greatest one.
  MouseMoveClient(Topic(), barX, view.bottom - 1);
  PumpMessages();
  EXPECT_EQ(viewer->ScrollTop(), bottom);
  MouseMoveClient(Topic(), barX, view.bottom / 2);
  PumpMessages();
  // The position comes from the pointer and the grab offset alone, not from adding up moves, so
  // the stop at the bottom leaves no error behind.
  EXPECT_EQ(viewer->ScrollTop(), halfway) << "back to the same place, the same position";

  MouseUpClient(Topic(), barX, view.bottom / 2);
  PumpMessages();
  EXPECT_NE(GetCapture(), Topic());
  // A point near the top would scroll the topic almost to its start if the drag were still on, so
  // an ended drag is easy to tell.
  MouseMoveClient(Topic(), barX, 5);
  PumpMessages();
  EXPECT_EQ(viewer->ScrollTop(), halfway) << "a move after the button came up scrolled";
}

TEST_F(ViewerTest, WrapsAgainWhenTheWindowChangesSize) {
  ClickLink(2);
  // The count is taken by value before the resize, because the layout is made anew when the
  // window's width changes.
  const std::size_t linesWide = viewer->Layout().lines.size();
  // Only the width changes, from 420 to 260, so any extra lines come from wrapping in the narrower
  // column.
  MoveWindow(viewer->Handle(), 10, 10, 260, 320, TRUE);
  PumpMessages();
  EXPECT_GT(viewer->Layout().lines.size(), linesWide);
}

TEST_F(ViewerTest, BringForwardRestoresAndShowsTheContents) {
  // Leaves the index first, so that the return to the contents can be seen as well as the restored
  // window.
  ClickLink(0);
  ShowWindow(viewer->Handle(), SW_MINIMIZE);
  PumpMessages();
  // SendMessage returns the window procedure's own answer, so the sender can check that the
  // message was understood.
  EXPECT_EQ(SendMessage(viewer->Handle(), kBringForwardMessage, 0, 0), kBringForwardAnswer);
  PumpMessages();
  EXPECT_FALSE(IsIconic(viewer->Handle()));
  EXPECT_EQ(Shown(), "index");
  EXPECT_EQ(GetActiveWindow(), viewer->Handle());
}

// Counts client pixels of exactly this color, so blended edges of letters do not count. The right
// and bottom edges of the area are left out, as is usual for a RECT.
int CountPixels(HWND hwnd, RECT area, COLORREF color) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += ClientPixel(hwnd, x, y) == color;
  return n;
}

// The links are green and underlined, the marked one framed; the pictures
// are kept for a person to look at.
TEST_F(ViewerTest, PaintsLinksGreenAndKeepsScreenshots) {
  const std::string dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const POINT link = viewer->LinkPoint(0);
  // A patch of 40 by 18 pixels about the link's point. The test asks for more than 40 green pixels
  // in it, not for an exact shape, which would depend on the font.
  const RECT around{link.x - 20, link.y - 8, link.x + 20, link.y + 10};
  EXPECT_GT(CountPixels(Topic(), around, RGB(0, 128, 0)), 40) << "green link text and underline";
  const RECT heading{10, 8, 80, 26};
  EXPECT_GT(CountPixels(Topic(), heading, RGB(0, 0, 0)), 30) << "the topic's title";
  std::string error;
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/winhelp_index.png", &error)) << error;

  ClickLink(2);
  Key(VK_NEXT);
  RECT view;
  GetClientRect(Topic(), &view);
  // The strip along the right edge, as wide as the system's vertical scroll bar. Its arrows and
  // thumb are expected to show the button face color.
  const RECT bar{view.right - GetSystemMetrics(SM_CXVSCROLL), 0, view.right, view.bottom};
  EXPECT_GT(CountPixels(Topic(), bar, GetSysColor(COLOR_BTNFACE)), 100) << "the scroll bar";
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/winhelp_long_topic.png", &error)) << error;

  Key('S');
  // All four titles hold a "t", so the picture shows the edit with text in it and a full list
  // below.
  TypeText("t");
  PumpMessages();
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/winhelp_search.png", &error)) << error;
}

// Text in any language, as written: the topic laid out whole and drawn.
TEST(ViewerUtf8, ShowsGreekCyrillicJapaneseAndAnEmojiAsWritten) {
  // Declared first, so it is the last to be undone: parsing, measuring and drawing all run under
  // the UTF-8 code page.
  ScopedCodePage page(CodePage::Utf8);
  ResetToHeadless();
  const std::string title = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";  // Ωμέγα
  const std::string words =
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "                       // Привет
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0 "          // 東京で会議
      "\xF0\x9F\x8E\x82 birthday";                                                // 🎂
  const std::string file = "#HELP 1\r\n#TOPIC index " + title + "\r\n" + words + "\r\n";
  HelpParseResult parsed = ParseHelpText(HelpTextInCodePage(file, CodePage::Utf8));
  ASSERT_TRUE(parsed.Usable()) << DescribeProblems(parsed.problems);
  auto viewer = std::make_unique<ViewerWindow>(parsed.file, "Test Help", false);
  ASSERT_TRUE(viewer->Create(10, 10, 420, 200));
  ShowWindow(viewer->Handle(), SW_SHOWNORMAL);
  PumpMessages();
  // Joins the runs with nothing between them. The layout drops the blank at a line break, so the
  // text equals the original only if all the words fit on one line.
  std::string shown;
  int width = 0;
  for (const LayoutLine& line : viewer->Layout().lines)
    for (const LayoutRun& run : line.runs) {
      shown += run.text;
      width += run.width;
    }
  EXPECT_EQ(shown, words);
  const HWND topic = viewer->Child(kTopicView);
  const HDC dc = GetDC(topic);
  // The layout was measured with the viewer's own text font, so the comparison must use it too and
  // not the context's default font.
  SelectObject(dc, viewer->TextFont());
  // The low word of the extent is the width. The length passed is in bytes, not characters, so the
  // Cyrillic, Japanese and emoji text counts several for each character.
  EXPECT_EQ(width, LOWORD(GetTextExtent(dc, words.data(), static_cast<int>(words.size()))));
  ReleaseDC(topic, dc);
  // Ink in the title's rows and in the text's, below them.
  const auto ink = [&](int top, int bottom) {
    // Counts black pixels over the first 400 columns, so missing glyphs or an empty row show up as
    // too little ink.
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 400; ++x) n += ClientPixel(topic, x, y) == RGB(0, 0, 0);
    return n;
  };
  EXPECT_GT(ink(6, 28), 100) << "the title";
  EXPECT_GT(ink(28, 50), 300) << "the text";
  const std::string dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/winhelp_utf8.png", &error)) << error;
  // There is no fixture to do this here: the window has to go before the display it was made on is
  // reset.
  viewer.reset();
  ResetToHeadless();
}

}  // namespace

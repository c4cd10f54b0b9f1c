// The main window as it stands after start-up: its place, style, class,
// menu and title; the nine buttons and five panes in their order and
// places; the lists inside the day panes; and a screenshot.
#include "quillet/window/tests/reminder_test_support.h"

#include "platform/user/menus/menus.h"
#include "quillet/resources/quillet_resources.h"

namespace reminder_test {
namespace {

// Compares the main window just after start-up, and again once maximised, with fixed positions,
// styles and texts. The child windows are read from WindowTree() and matched one by one with a
// table of these records, so their order counts as much as their places. Screen rectangles are
// turned into client coordinates of the parent before they are compared. The last test fills the
// lists and calendars and saves a picture.
struct ChildSpec {
  std::string className;
  int id;
  std::string text;
  RECT rect;  // in the main window's client coordinates
  DWORD style;
};

// Only the top left corner is converted; the size is added to it again, as moving between screen
// and client coordinates does not change a width or height.
RECT InParent(const WindowInfo& w) {
  POINT topLeft{w.rect.left, w.rect.top};
  ScreenToClient(GetParent(w.hwnd), &topLeft);
  return RECT{topLeft.x, topLeft.y, topLeft.x + (w.rect.right - w.rect.left),
              topLeft.y + (w.rect.bottom - w.rect.top)};
}

class Layout : public ReminderTest {};

TEST_F(Layout, TheMainWindowHasItsPlaceStyleClassMenuAndTitle) {
  Step([] {
    const HWND main = MainHwnd();
    EXPECT_EQ(WindowText(main), "Quillet (The Reminder Program) Ver. 2.0");
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    // The mask keeps the upper half of the style, which holds the window style bits, and leaves
    // the lower half out of the comparison.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(main, GWL_STYLE)) & 0xFFFF0000u, 0x10CF0000u);  // visible overlapped
    EXPECT_EQ(GetWindowLong(main, GWL_EXSTYLE), 0);
    // A class background may be given as a system colour number plus one in place of a brush,
    // which is the form expected here.
    EXPECT_EQ(GetClassWord(main, GCW_HBRBACKGROUND), COLOR_MENU + 1);
    EXPECT_EQ(GetClassWord(main, GCW_STYLE), CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(GetClassWord(main, GCW_HICON), LoadIcon(Application->hInstance, "ICON"));
    // The comparison before this would also hold if both icons were 0, so the icon has to be
    // checked for being there at all.
    EXPECT_NE(GetClassWord(main, GCW_HICON), 0);
    // Every pane shares the main window's class, background included.
    char mainClass[64], paneClass[64];
    GetClassName(main, mainClass, sizeof mainClass);
    GetClassName(P().TodayPane->HWindow, paneClass, sizeof paneClass);
    EXPECT_STREQ(mainClass, paneClass);
    GetClassName(P().Clock->HWindow, paneClass, sizeof paneClass);
    EXPECT_STREQ(mainClass, paneClass);

    const HMENU menu = GetMenu(main);
    // These checks end the test at once, because the submenus below are fetched from this menu.
    ASSERT_NE(menu, 0);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    const HMENU mainPopup = GetSubMenu(menu, 0);
    // The numbers stand in menu order, with 0 in the place of the separator so that the index in
    // this list is also the position in the menu.
    const std::vector<UINT> commands = {202, 203, 204, 205, 206, 207, 208, 209, 0, 24340};
    // Has to hold before the loop, which uses the menu position as an index into commands.
    ASSERT_EQ(GetMenuItemCount(mainPopup), static_cast<int>(commands.size()));
    for (int i = 0; i < GetMenuItemCount(mainPopup); ++i) {
      if (commands[i] == 0) continue;  // the separator
      EXPECT_EQ(GetMenuItemID(mainPopup, i), commands[i]);
      EXPECT_EQ(GetMenuState(mainPopup, commands[i], MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED), 0u);
    }
    // The second menu starts with the same command number as the F1 Help button.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 0), 201u);
  }).Exit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(Layout, ButtonsAndPanesStandInTheirOrderAndPlaces) {
  // The buttons are 100 by 20 and start 110 apart, five in the row at 380 and four in the row at
  // 410. F2 Return stands second although its number is the highest. Both day panes have the same
  // title because the selected day is today at the start.
  const std::vector<ChildSpec> expected = {
      {"BUTTON", 201, "F1 Help", {10, 380, 110, 400}, 0x50030001},
      {"BUTTON", 209, "F2 Return", {120, 380, 220, 400}, 0x50030001},
      {"BUTTON", 202, "F3 Prev Mon", {230, 380, 330, 400}, 0x50030001},
      {"BUTTON", 203, "F4 Next Mon", {340, 380, 440, 400}, 0x50030001},
      {"BUTTON", 204, "F5 Add", {450, 380, 550, 400}, 0x50030001},
      {"BUTTON", 205, "F6 Edit", {10, 410, 110, 430}, 0x50030001},
      {"BUTTON", 206, "F7 Prev Day", {120, 410, 220, 430}, 0x50030001},
      {"BUTTON", 207, "F8 Next Day", {230, 410, 330, 430}, 0x50030001},
      {"BUTTON", 208, "F9 Del", {340, 410, 440, 430}, 0x50030001},
      {"QuilletWindow", 0, "Selected Month", {15, 10, 215, 160}, 0x50C40000},
      {"QuilletWindow", 0, "Next Month", {15, 200, 215, 350}, 0x50C40000},
      {"QuilletWindow", 0, "1993 Fri. Dec. 24", {220, 10, 630, 180}, 0x50C40000},
      {"QuilletWindow", 0, "1993 Fri. Dec. 24", {220, 200, 630, 370}, 0x50C40000},
      {"QuilletWindow", 0, "", {450, 410, 550, 430}, 0x50800000},
  };
  Step([&] {
    std::vector<WindowInfo> children;
    // Only direct children are kept; the two lists belong to their panes and are checked
    // separately below.
    for (const WindowInfo& w : WindowTree())
      if (w.parent == MainHwnd()) children.push_back(w);
    // Ends the test on a different count, since the loop reads children at every index of the
    // table.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].text);
      const WindowInfo& w = children[i];
      EXPECT_EQ(w.className, expected[i].className);
      // An id of 0 in the table means that the id is not compared, as for the panes.
      if (expected[i].id) {
        EXPECT_EQ(w.id, expected[i].id);
      }
      EXPECT_EQ(w.text, expected[i].text);
      const RECT r = InParent(w);
      EXPECT_EQ(r.left, expected[i].rect.left);
      EXPECT_EQ(r.top, expected[i].rect.top);
      EXPECT_EQ(r.right, expected[i].rect.right);
      EXPECT_EQ(r.bottom, expected[i].rect.bottom);
      EXPECT_EQ(w.style, expected[i].style);
    }
    // The lists, 400 by 150 at the top left of their panes.
    for (auto [list, pane, id] : {std::tuple{P().DueList, P().TodayPane, 501}, {P().DayList, P().SelectedDayPane, 502}}) {
      // The list is used through its pointer from here on, so a missing one has to end the test.
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(GetParent(list->HWindow), pane->HWindow);
      EXPECT_EQ(GetDlgCtrlID(list->HWindow), id);
      EXPECT_EQ(static_cast<DWORD>(GetWindowLong(list->HWindow, GWL_STYLE)), 0x50A30003u);
      RECT r;
      GetWindowRect(list->HWindow, &r);
      // The origin of the pane's client area, in screen coordinates, is the point to compare with,
      // because the pane's own rectangle includes its border and title.
      POINT origin{0, 0};
      ClientToScreen(pane->HWindow, &origin);
      EXPECT_EQ(r.left, origin.x);
      EXPECT_EQ(r.top, origin.y);
      EXPECT_EQ(r.right - r.left, 400);
      EXPECT_EQ(r.bottom - r.top, 150);
    }
  }).Exit();
  EXPECT_EQ(Run(), 0);
}

// Takes one pane and the last button as samples. Their expected corners, 220,200 and 340,410, are
// those of the table for the normal window, so nothing may be moved or spread out when the window
// grows.
TEST_F(Layout, MaximisingLeavesEveryChildWhereItWas) {
  Step([] { ShowWindow(MainHwnd(), SW_SHOWMAXIMIZED); })
      .Step([] {
        EXPECT_TRUE(IsZoomed(MainHwnd()));
        RECT r;
        GetWindowRect(P().TodayPane->HWindow, &r);
        POINT p{r.left, r.top};
        ScreenToClient(MainHwnd(), &p);
        EXPECT_EQ(p.x, 220);
        EXPECT_EQ(p.y, 200);
        GetWindowRect(P().Buttons[8]->HWindow, &r);
        p = POINT{r.left, r.top};
        ScreenToClient(MainHwnd(), &p);
        EXPECT_EQ(p.x, 340);
        EXPECT_EQ(p.y, 410);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
}

// A day with items in both lists and both calendars, saved for a look.
TEST_F(Layout, Screenshot) {
  // Spread over December and January so that both month panes have marked days, with two items on
  // the selected day.
  WriteDataFile({"93/12/03 Order the tree", "93/12/20 Christmas cards", "93/12/24 Buy a tree",
                 "93/12/24 Dentist at 4", "93/12/31 New Year's Eve party", "94/01/07 Pay the rent",
                 "94/01/15 Dentist again"});
  // F4 and then F3 go a month forward and back again, which puts the selected day back on 24
  // December before the picture is taken.
  Step([] { Key(VK_F4); })  // January 1994 selected, February next
      .Step([] { Key(VK_F3); })
      .Step([] { ClickClient(P().DueList->HWindow, 40, 40); })
      .Step([] { AdvanceVirtualClock(200); })
      .Step([] {
        // The controls paint themselves: button faces and list rows are drawn.
        EXPECT_TRUE(InkIn(P().Buttons[0]->HWindow, RECT{0, 0, 100, 20}).count(RGB(192, 192, 192)));
        // Black in the top 16 pixels is the text of the first row, so the day list must have items
        // by now.
        EXPECT_TRUE(InkIn(P().DayList->HWindow, RECT{0, 0, 300, 16}).count(RGB(0, 0, 0)));
        std::filesystem::create_directories(SCREENSHOT_DIR);
        std::string error;
        // The reason for a failed save is passed back in error and printed with the failure.
        EXPECT_TRUE(SaveWindowPng(MainHwnd(), std::string(SCREENSHOT_DIR) + "/main_window.png", &error)) << error;
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace reminder_test

// The reminder's resources: registered under their names, with the dialog
// template and icon the program relies on. The menu and the function keys,
// built from the command table, are read back from the running program
// with its buttons (quillet/window/tests/command_table_test.cpp).
#include <gtest/gtest.h>

#include "platform/user/resources/icons.h"
#include "quillet/resources/quillet_resources.h"

namespace {

// The names are spelled out here instead of taken from the header's constants, so changing a
// constant's value fails the test. The icon is compared row by row, the other three by entry count
// alone.
TEST(Resources, EachTableIsFoundByItsName) {
  EXPECT_EQ(FindMenuResource("MAIN MENU")->size(), kMainMenu.size());
  EXPECT_EQ(FindAcceleratorResource("QUICK KEYS")->size(), kQuickKeys.size());
  EXPECT_EQ(FindDialogResource("STANDARD DIALOG")->items.size(), kStandardDialog.items.size());
  EXPECT_EQ(FindIconResource("ICON")->rows, kQuilletIcon.rows);
}

TEST(Resources, TheDialogTemplateHasItsFrameAndControlsInTabOrder) {
  // WS_POPUP 0x80000000, WS_CAPTION 0x00C00000, WS_SYSMENU 0x00080000 and DS_MODALFRAME 0x80 add
  // up to this value.
  EXPECT_EQ(kStandardDialog.style, 0x80C80080u);
  EXPECT_EQ(kStandardDialog.x, 16);
  EXPECT_EQ(kStandardDialog.y, 80);
  EXPECT_EQ(kStandardDialog.cx, 226);
  EXPECT_EQ(kStandardDialog.cy, 69);
  EXPECT_EQ(kStandardDialog.caption, "");
  EXPECT_EQ(kStandardDialog.className, "");
  EXPECT_EQ(kStandardDialog.menu, "");
  // Row order matters: each row is checked against the template item at the same index, so
  // reordering the controls fails even if none changes.
  const struct {
    const char* className;
    const char* text;
    WORD id;
    int x, y, cx, cy;
    DWORD style;
  } items[] = {
      {"EDIT", "", 103, 57, 26, 165, 13, 0x50810080}, {"BUTTON", "OK", 1, 53, 52, 32, 12, 0x50010001},
      {"BUTTON", "Cancel", 2, 119, 52, 40, 12, 0x50010000}, {"EDIT", "", 102, 19, 26, 38, 13, 0x50810080},
      {"STATIC", "", 101, 19, 12, 189, 12, 0x50000000},
  };
  // Stops the test on a mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(kStandardDialog.items.size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    const DialogItemTemplate& t = kStandardDialog.items[i];
    // Adds the control's id to a failure message, since the checks below are shared by all rows.
    SCOPED_TRACE(items[i].id);
    EXPECT_EQ(t.className, items[i].className);
    EXPECT_EQ(t.text, items[i].text);
    EXPECT_EQ(t.id, items[i].id);
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{items[i].x, items[i].y, items[i].cx, items[i].cy}));
    EXPECT_EQ(t.style, items[i].style);
    EXPECT_EQ(t.exStyle, 0u);
  }
}

TEST(Resources, TheIconIsThirtyTwoSquareInSixteenColours) {
  ASSERT_EQ(kQuilletIcon.rows.size(), 32u);
  for (const std::string& row : kQuilletIcon.rows) {
    ASSERT_EQ(row.size(), 32u);
    // Sixteen upper-case hex digits plus the dot are allowed; a lower-case "a" would fail.
    for (char c : row) EXPECT_NE(std::string("0123456789ABCDEF.").find(c), std::string::npos) << row;
  }
  EXPECT_NE(LoadIcon(1, "ICON"), 0);
}

}  // namespace

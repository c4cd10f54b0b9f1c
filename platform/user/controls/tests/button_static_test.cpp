/*
 * Drives button and static controls with simulated input, then checks the notices the parent
 * received, the control's state and single pixels. The button tests share a fixture that builds a
 * fresh parent and button each time; the static test sets up its own. Input is followed by
 * PumpMessages before results are checked, so that queued messages and repaints have been handled.
 */
#include <gtest/gtest.h>

#include "platform/testing/ui_test_support.h"

using namespace uitest;

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    // Emptied so that the tests can count notices from zero.
    Notices().clear();
    parent = MakeParent();
    button = MakeChild("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 20, 20, 80, 24, parent, 7);
    PumpMessages();
  }
  HWND parent = 0, button = 0;
};

// Splits the click in two: the press alone must push the button and take the focus, and only the
// release may send the single BN_CLICKED.
TEST_F(ButtonTest, ClickOnReleaseInsideSendsClickedAndTakesFocus) {
  MouseDownClient(button, 10, 10);
  PumpMessages();
  EXPECT_EQ(GetFocus(), button);
  EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(Notices().empty()) << "no click before the release";
  MouseUpClient(button, 12, 12);
  PumpMessages();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].to, parent);
  EXPECT_EQ(Notices()[0].id, 7);
  EXPECT_EQ(Notices()[0].from, button);
  EXPECT_EQ(Notices()[0].code, BN_CLICKED);
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// The moves to (200, 200) lie outside the 80 by 24 button, so it has to hold the capture to see
// them. The last release happens out there and must end the capture without a notice.
TEST_F(ButtonTest, ReleaseOutsideCancelsAndMovingBackPressesAgain) {
  MouseDownClient(button, 10, 10);
  MouseMoveClient(button, 200, 200);
  PumpMessages();
  EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  MouseMoveClient(button, 5, 5);
  PumpMessages();
  EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  MouseMoveClient(button, 200, 200);
  MouseUpClient(button, 200, 200);
  PumpMessages();
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
  // Keys go to the focused window, so the button needs the focus first.
  SetFocus(button);
  PressKey(VK_SPACE);
  PumpMessages();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].code, BN_CLICKED);
}

TEST_F(ButtonTest, PressedLookDiffersFromRaisedLook) {
  // The top-left inner pixel is white highlight when raised, shadow grey
  // when pressed.
  EXPECT_EQ(ClientPixel(button, 2, 2), RGB(255, 255, 255));
  MouseDownClient(button, 10, 10);
  PumpMessages();
  EXPECT_EQ(ClientPixel(button, 1, 1), RGB(128, 128, 128));
  MouseUpClient(button, 10, 10);
  PumpMessages();
  EXPECT_EQ(ClientPixel(button, 2, 2), RGB(255, 255, 255));
}

TEST_F(ButtonTest, DefaultButtonHasTheHeavierOutline) {
  const HWND def = MakeChild("BUTTON", "Yes", BS_DEFPUSHBUTTON, 120, 20, 80, 24, parent, 8);
  PumpMessages();
  // The same pixel is compared on both buttons: the second pixel from the left still belongs to
  // the default button's black outline, but is already white highlight on the plain one.
  EXPECT_EQ(ClientPixel(def, 1, 5), RGB(0, 0, 0));
  EXPECT_EQ(ClientPixel(button, 1, 5), RGB(255, 255, 255));
  EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
}

// Counts pixel rows with at least one black pixel; the break makes a row count once however much
// text it holds.
int InkRowsBetween(HWND hwnd, int top, int bottom, int width) {
  int rows = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (ClientPixel(hwnd, x, y) == RGB(0, 0, 0)) {
        ++rows;
        break;
      }
  return rows;
}

TEST(StaticTest, WrapsWordsAndRepaintsOnNewText) {
  ResetToHeadless();
  const HWND parent = MakeParent();
  const HWND label = MakeChild("STATIC", "several words that cannot fit on one line", SS_LEFT, 10, 10, 90, 64,
                               parent, 5);
  PumpMessages();
  // The strips 0 to 16 and 16 to 32 stand for the first two lines of text. After the change to
  // "one", everything below 16 must be free of ink, which fails if the old text is not painted
  // over.
  EXPECT_GT(InkRowsBetween(label, 0, 16, 90), 0);
  EXPECT_GT(InkRowsBetween(label, 16, 32, 90), 0) << "the text goes on to a second line";
  SetWindowText(label, "one");
  PumpMessages();
  EXPECT_GT(InkRowsBetween(label, 0, 16, 90), 0);
  EXPECT_EQ(InkRowsBetween(label, 16, 64, 90), 0) << "the old second line is gone";
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace

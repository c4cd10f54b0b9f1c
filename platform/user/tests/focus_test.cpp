// Activation, focus, capture and where input goes.
#include "platform/user/tests/test_windows.h"

namespace {

class Focus : public WindowTest {};

// Used as a filter for Sequence, which answers in the order of the log and keeps repeats.
const std::vector<UINT> kFocusMessages{WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};

TEST_F(Focus, ShowingActivatesAndActivationPutsTheFocusOnTheWindow) {
  const HWND w = TopLevel();
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  EXPECT_EQ(Recorder::Get().Sequence(w, kFocusMessages), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
}

TEST_F(Focus, ActivatingAnotherWindowTakesTheFocusAndReactivatingGivesItBack) {
  const HWND a = TopLevel("A");
  const HWND b = TopLevel("B", 400, 30);
  ShowWindow(a, SW_SHOWNORMAL);
  ShowWindow(b, SW_SHOWNORMAL);
  EXPECT_EQ(GetFocus(), b);
  // The first pair comes from showing A, the second from showing B: A hears of the lost activation
  // before it loses the focus.
  EXPECT_EQ(Recorder::Get().Sequence(a, kFocusMessages),
            (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS, WM_ACTIVATE, WM_KILLFOCUS}));
  Recorder::Get().log.clear();
  SetActiveWindow(a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(Recorder::Get().Sequence(a, kFocusMessages), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
  // Taken over all windows, to show that B is deactivated before A is activated.
  const auto activations = Recorder::Get().Of(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].hwnd, b);
  EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
  EXPECT_EQ(activations[1].hwnd, a);
  EXPECT_EQ(activations[1].wParam, WA_ACTIVE);
}

TEST_F(Focus, AWindowStartedMinimisedGetsNoFocusUntilRestored) {
  const HWND w = TopLevel();
  ShowWindow(w, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(w));
  // A minimised window may be shown without taking the focus; restoring it below is what brings
  // the focus.
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_TRUE(Recorder::Get().Of(WM_SETFOCUS).empty());
  EXPECT_EQ(display->Find(w)->state, NativeShowState::Minimized);
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(GetFocus(), w);
  EXPECT_EQ(display->Find(w)->state, NativeShowState::Normal);
}

TEST_F(Focus, ClickingAnInactiveWindowActivatesItAndDeliversTheClick) {
  const HWND a = TopLevel("A", 10, 10, 200, 150);
  const HWND b = TopLevel("B", 300, 10, 200, 150);
  ShowWindow(a, SW_SHOWNORMAL);
  ShowWindow(b, SW_SHOWNORMAL);
  // Handles what showing the windows left behind, so that after the clear the log holds only the
  // effects of the click.
  PumpMessages();
  Recorder::Get().log.clear();
  ClickClient(a, 20, 30);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  const auto activate = Recorder::Get().Of(WM_ACTIVATE);
  ASSERT_FALSE(activate.empty());
  // The last activation is the one A receives, since B's deactivation comes before it.
  // WA_CLICKACTIVE tells it apart from SetActiveWindow, which gives WA_ACTIVE.
  EXPECT_EQ(activate.back().wParam, WA_CLICKACTIVE);
  const auto down = Recorder::Get().Of(WM_LBUTTONDOWN);
  // Exactly one press: the click that activates the window is neither swallowed nor delivered
  // twice.
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, a);
  EXPECT_EQ(down[0].lParam, MAKELPARAM(20, 30));
}

TEST_F(Focus, KeysGoToTheFocusWindowAndDisabledWindowsGetNoMouse) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND child = Child(top, 7, 10, 10, 50, 50);
  SetFocus(child);
  PumpMessages();
  Recorder::Get().log.clear();
  // The key is pressed on the top-level window, yet the message must go to the child that holds
  // the focus.
  display->PressKey(top, VK_F5);
  PumpMessages();
  ASSERT_EQ(Recorder::Get().Of(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Recorder::Get().Of(WM_KEYDOWN)[0].hwnd, child);

  // Disabling the window that has the focus takes the focus away and leaves it with nobody.
  EnableWindow(child, FALSE);
  EXPECT_EQ(GetFocus(), 0);
  Recorder::Get().log.clear();
  ClickClient(child, 5, 5);
  PumpMessages();
  // Looks at the whole log, so the press must not fall through to the parent either.
  EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
}

TEST_F(Focus, CaptureGetsTheMouseWhereverThePointerIs) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND left = Child(top, 1, 0, 0, 50, 50);
  const HWND right = Child(top, 2, 100, 0, 50, 50);
  SetCapture(left);
  EXPECT_EQ(GetCapture(), left);
  MouseMoveClient(right, 10, 10);
  PumpMessages();
  auto moves = Recorder::Get().Of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().hwnd, left);
  // The position is in the capturing window's coordinates: the right child starts at x = 100, so
  // its point 10 becomes 110, while left starts at 0.
  EXPECT_EQ(moves.back().lParam, MAKELPARAM(110, 10));
  ReleaseCapture();
  Recorder::Get().log.clear();
  // With the capture released, the window under the pointer gets the move again.
  MouseMoveClient(right, 12, 10);
  PumpMessages();
  moves = Recorder::Get().Of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().hwnd, right);
}

TEST_F(Focus, GetKeyStateFollowsTheKeysTaken) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  display->KeyDown(top, VK_SHIFT);
  PumpMessages();
  // The key's down state is the top bit of the result, so a held key reads as negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  display->KeyUp(top, VK_SHIFT);
  PumpMessages();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Focus, AltF4ClosesTheWindow) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  // Alt goes down before F4 and comes up after it, so F4 arrives while Alt is held.
  display->KeyDown(top, VK_MENU);
  display->KeyDown(top, VK_F4);
  display->KeyUp(top, VK_F4);
  display->KeyUp(top, VK_MENU);
  PumpMessages();
  EXPECT_FALSE(IsWindow(top));
  // The log outlives the window, which lets the test see that closing went through WM_CLOSE.
  EXPECT_FALSE(Recorder::Get().Of(WM_CLOSE).empty());
}

TEST_F(Focus, TheWindowManagersCloseButtonClosesTheWindow) {
  const HWND top = TopLevel();
  ShowWindow(top, SW_SHOWNORMAL);
  display->RequestClose(top);
  PumpMessages();
  EXPECT_FALSE(IsWindow(top));
}

}  // namespace

namespace {

// A window disabled while its popup (a modal dialog) runs, and that popup.
class DisabledOwner : public WindowTest {
 protected:
  // Sets up the state of a modal dialog: the popup is created with its owner while the owner is
  // enabled, then the owner is disabled. Showing a third window last makes it the active one, so a
  // test that finds the popup active knows the activation happened in the test itself.
  void SetUp() override {
    WindowTest::SetUp();
    owner = TopLevel("Owner", 10, 10, 400, 300);
    ShowWindow(owner, SW_SHOWNORMAL);
    popup = CreateWindow(TestClass(), "Popup", WS_POPUP | WS_CAPTION, 100, 100, 200, 120, owner, 0, 0, nullptr);
    ShowWindow(popup, SW_SHOWNORMAL);
    EnableWindow(owner, FALSE);
    // Someone else's window was active meanwhile.
    other = TopLevel("Other", 500, 10, 200, 150);
    ShowWindow(other, SW_SHOWNORMAL);
    // Pumping before the clear keeps messages from this setup out of what the tests examine.
    PumpMessages();
    Recorder::Get().log.clear();
  }
  HWND owner = 0, popup = 0, other = 0;
};

TEST_F(DisabledOwner, ItsNativeWindowIsOwnedByTheOwnersNativeWindow) {
  // The display knows native windows by the same handles, so the owner can be compared directly; a
  // window without an owner has 0.
  EXPECT_EQ(display->Find(popup)->shape.owner, owner);
  EXPECT_EQ(display->Find(owner)->shape.owner, 0);
}

TEST_F(DisabledOwner, FocusGivenToItByTheWindowManagerActivatesAndRaisesThePopup) {
  // Plays the part of the desktop's window manager, which can hand the focus to a window the
  // program has disabled.
  display->Activate(owner);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetFocus(), popup);
  EXPECT_EQ(display->Stacking().front(), popup);
  EXPECT_TRUE(Recorder::Get().Sequence(owner, {WM_ACTIVATE, WM_SETFOCUS}).empty())
      << "the disabled owner is never activated";
}

TEST_F(DisabledOwner, APressOnItActivatesThePopupAndReachesNoWindowOfIt) {
  display->Click(owner, 20, 30);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(display->Stacking().front(), popup);
  // The press is used up by the activation: neither the owner nor the popup receives it.
  EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
}

TEST_F(DisabledOwner, AnEnabledOwnerIsActivatedItself) {
  // The counterpart of the tests above: the popup still exists, but with the owner enabled the
  // same request stays with the owner, so the redirection depends on its being disabled.
  EnableWindow(owner, TRUE);
  display->Activate(owner);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), owner);
}

}  // namespace

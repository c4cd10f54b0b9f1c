// Per-window state held by the window object: one slot per type, gone with
// the window whether or not its procedure dropped it.
#include "platform/user/window_state.h"

#include "platform/user/tests/test_windows.h"

namespace {

// Counts the live copies, to see when the window lets go of them.
struct Counted {
  // Declaring the copy constructor suppresses the implicit move, so moving a Counted also copies
  // it and is counted. Assignment leaves `live` alone because both objects already exist.
  static int live;
  int value = 0;
  Counted() { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
};
int Counted::live = 0;

struct Other {
  int value = 0;
};

class WindowStates : public WindowTest {
 protected:
  HWND MakeWindow() { return CreateWindow(TestClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 0, nullptr); }
};

TEST_F(WindowStates, MadeOnFirstUseFoundAfterwardsAndDropped) {
  const HWND w = MakeWindow();
  ASSERT_NE(w, 0);
  // Finding must not create a slot; only WindowState and ResetWindowState do that.
  EXPECT_EQ(FindWindowState<Other>(w), nullptr);
  WindowState<Other>(w).value = 7;
  ASSERT_NE(FindWindowState<Other>(w), nullptr);
  EXPECT_EQ(FindWindowState<Other>(w)->value, 7);
  EXPECT_EQ(WindowState<Other>(w).value, 7) << "a second use finds the same state";
  // Reset without a value puts a default state in place of the 7 stored above, so 0 shows that
  // nothing was carried over.
  EXPECT_EQ(ResetWindowState<Other>(w).value, 0);
  EXPECT_EQ(ResetWindowState<Other>(w, Other{9}).value, 9);
  DropWindowState<Other>(w);
  EXPECT_EQ(FindWindowState<Other>(w), nullptr);
  DestroyWindow(w);
}

TEST_F(WindowStates, EachTypeAndEachWindowHasItsOwnSlot) {
  const HWND a = MakeWindow();
  const HWND b = MakeWindow();
  WindowState<Other>(a).value = 1;
  WindowState<Other>(b).value = 2;
  WindowState<Counted>(a).value = 3;
  EXPECT_EQ(FindWindowState<Other>(a)->value, 1);
  EXPECT_EQ(FindWindowState<Other>(b)->value, 2);
  EXPECT_EQ(FindWindowState<Counted>(a)->value, 3);
  // Window b has an Other but no Counted, so the slot depends on window and type together.
  EXPECT_EQ(FindWindowState<Counted>(b), nullptr);
  DropWindowState<Other>(a);
  EXPECT_EQ(FindWindowState<Counted>(a)->value, 3) << "dropping one type keeps the others";
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WindowStates, TheStateGoesWithTheWindowAndAReplacedOneAtOnce) {
  // The counter is static and outlives a single test, so it is set to zero before any state is
  // made.
  Counted::live = 0;
  const HWND w = MakeWindow();
  WindowState<Counted>(w);
  EXPECT_EQ(Counted::live, 1);
  ResetWindowState<Counted>(w);
  EXPECT_EQ(Counted::live, 1) << "the replaced state is deleted";
  // Nobody drops it: the window's record takes it along.
  DestroyWindow(w);
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(FindWindowState<Counted>(w), nullptr);
}

TEST_F(WindowStates, AStateStaysUntilAfterWmNcDestroy) {
  const HWND w = MakeWindow();
  WindowState<Other>(w).value = 5;
  // The starting value tells the failures apart: -1 means WM_NCDESTROY never came, 0 that the
  // state was already gone, 5 that it was still there.
  int seenAtNcDestroy = -1;
  // The lambda holds a reference to a local, so the window has to be destroyed before this test
  // returns.
  Recorder::Get().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCDESTROY) {
      const Other* s = FindWindowState<Other>(h);
      seenAtNcDestroy = s ? s->value : 0;
    }
    // The handler only looks; nullopt leaves the default processing of the destruction in place.
    return std::nullopt;
  };
  DestroyWindow(w);
  EXPECT_EQ(seenAtNcDestroy, 5);
}

TEST_F(WindowStates, AHandleWithNoWindowKeepsNothingAndDoesNotCrash) {
  const HWND none = 0x7777;
  ASSERT_FALSE(IsWindow(none));
  EXPECT_EQ(FindWindowState<Other>(none), nullptr);
  // The call returns a reference even without a window, so this write must land in storage that no
  // later lookup finds.
  WindowState<Other>(none).value = 4;
  EXPECT_EQ(FindWindowState<Other>(none), nullptr);
  EXPECT_EQ(WindowState<Other>(none).value, 0) << "each stray call starts from a fresh scratch state";
  DropWindowState<Other>(none);
  Counted::live = 0;
  ResetWindowState<Counted>(none);
  // Zero is accepted too, so the test does not depend on how long the scratch state is kept.
  EXPECT_LE(Counted::live, 1) << "only the scratch state may live";
}

}  // namespace

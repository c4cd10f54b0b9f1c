// Top-level windows framed by a window manager that says how thick its
// frame is: the outer rectangle the program gives is the frame's, the
// client area is what the frame leaves, and the native window gets exactly
// that. Without such a manager the platform's own frame is laid out inside
// the same rectangle, as before.
#include "platform/user/tests/test_windows.h"

namespace {

struct FrameCase {
  const char* name;
  bool managed;
  NativeFrame frame;
  SIZE client;  // of a 300 x 250 overlapped window without a menu
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class ManagerFrame : public WindowTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ManagerFrame, OuterRectangleIsTheFramesAndTheClientAreaWhatItLeaves) {
  if (GetParam().managed) display->FrameNewWindows(GetParam().frame);
  const HWND w = TopLevel("Framed", 50, 50, 300, 250);
  ShowWindow(w, SW_SHOWNORMAL);
  RECT outer, client;
  GetWindowRect(w, &outer);
  GetClientRect(w, &client);
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right, 350);
  EXPECT_EQ(outer.bottom, 300);
  EXPECT_EQ(client.right, GetParam().client.cx);
  EXPECT_EQ(client.bottom, GetParam().client.cy);
  const auto* native = display->Find(w);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->shape.outer.left, 50);
  EXPECT_EQ(native->shape.outer.top, 50);
  EXPECT_EQ(native->shape.surfaceSize.cx, GetParam().client.cx);
  EXPECT_EQ(native->shape.surfaceSize.cy, GetParam().client.cy);
  // The first WM_SIZE already tells the size that is on the screen.
  const auto sizes = Recorder::Get().Of(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front().lParam, MAKELPARAM(GetParam().client.cx, GetParam().client.cy));
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.x, 50 + (GetParam().managed ? GetParam().frame.left : 4));
  EXPECT_EQ(origin.y, 50 + (GetParam().managed ? GetParam().frame.top : 22));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ManagerFrame,
    ::testing::Values(FrameCase{"PlatformFrame", false, {}, SIZE{292, 224}},
                      FrameCase{"ThinManagerFrame", true, NativeFrame{1, 20, 1, 1}, SIZE{298, 229}},
                      FrameCase{"ThickManagerFrame", true, NativeFrame{6, 30, 6, 6}, SIZE{288, 214}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AManagedWindowMovedByTheProgramKeepsTheFrameOfTheManager) {
  display->FrameNewWindows(NativeFrame{1, 20, 1, 1});
  const HWND w = TopLevel("Framed", 50, 50, 300, 250);
  MoveWindow(w, 80, 90, 400, 300, TRUE);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 398);
  EXPECT_EQ(client.bottom, 279);
  EXPECT_EQ(display->Find(w)->shape.surfaceSize.cx, 398);
  EXPECT_EQ(display->Find(w)->shape.outer.left, 80);
}

}  // namespace

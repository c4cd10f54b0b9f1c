// End to end on a real X server: the test program (e2e_program.cpp) runs
// on a private Xvfb with the display chosen the way every program chooses
// it (PLATFORM_DISPLAY unset: the real display). xdotool clicks the button,
// types into the edit and presses F5; the result file, the title and the
// pixels of xwd screenshots show what the program saw.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_screenshot.h"
#include "platform/gdi/png_writer.h"

namespace {

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed";
    dir_ = ::testing::TempDir() + "/sdl_e2e_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
  }

  // The program's files stay behind only when they explain a failure.
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }

  // Screenshots until `ok` holds for one (the program paints when it gets
  // to it); gives up after five seconds and returns the last one.
  Surface ScreenshotWhen(const std::string& windowId, const std::function<bool(const Surface&)>& ok) {
    return XwdScreenshotWhen(xvfb_, windowId, dir_ + "/shot.xwd", ok);
  }

  XvfbSession xvfb_;
  std::string dir_;
};

bool IsDark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

int DarkPixels(const Surface& s, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom && y < s.height; ++y)
    for (int x = left; x < right && x < s.width; ++x) n += IsDark(s.At(x, y));
  return n;
}

// Run at scale 1 and at scale 2 (a HiDPI screen): every coordinate the
// test uses is in the program's pixels and scaled on the way out.
class EndToEndAtScale : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(EndToEndAtScale, ClickTypeAndFunctionKeyReachTheProgram) {
  const int scale = GetParam();
  auto at = [scale](const Surface& s, int x, int y) { return s.At(x * scale, y * scale); };
  auto dark = [scale](const Surface& s) { return DarkPixels(s, 12 * scale, 52 * scale, 208 * scale, 72 * scale); };
  auto native = [scale](int v) { return std::to_string(v * scale); };

  const std::string result = dir_ + "/result.txt";
  const pid_t program = xvfb_.Spawn({E2E_PROGRAM_PATH},
                                    {{"E2E_RESULT", result},
                                     {"PLATFORM_SCALE", std::to_string(scale)},
                                     {"PLATFORM_DISPLAY", ""},
                                     {"WAYLAND_DISPLAY", ""}},
                                    dir_ + "/stderr.txt");
  ASSERT_GT(program, 0);
  const auto found = xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^E2E Probe$"});
  ASSERT_EQ(found.status, 0) << ReadWholeFile(dir_ + "/stderr.txt");
  const std::string id = found.out.substr(0, found.out.find('\n'));
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);

  // The client area of a 340 x 240 overlapped window: 332 x 214 (frame 4
  // on each side, caption 18).
  Surface shot = ScreenshotWhen(id, [&](const Surface& s) { return at(s, 295, 25) == 0xFF0000; });
  ASSERT_EQ(shot.width, 332 * scale);
  ASSERT_EQ(shot.height, 214 * scale);
  EXPECT_EQ(at(shot, 295, 25), 0xFF0000u) << "the red square";
  EXPECT_EQ(at(shot, 200, 150), 0xFFFFFFu) << "the window background";
  EXPECT_EQ(at(shot, 30, 14), 0xC0C0C0u) << "the button face";
  const int darkBefore = dark(shot);

  ASSERT_EQ(xvfb_.Run({"xdotool", "mousemove", "--window", id, native(50), native(22), "click", "1"}).status, 0);
  shot = ScreenshotWhen(id, [&](const Surface& s) { return at(s, 295, 25) == 0x00FF00; });
  EXPECT_EQ(at(shot, 295, 25), 0x00FF00u) << "the square after the click";

  ASSERT_EQ(xvfb_.Run({"xdotool", "mousemove", "--window", id, native(100), native(62), "click", "1"}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "type", "--delay", "20", "Hello 42"}).status, 0);
  const int inked = 40 * scale * scale;
  shot = ScreenshotWhen(id, [&](const Surface& s) { return dark(s) > darkBefore + inked; });
  EXPECT_GT(dark(shot), darkBefore + inked) << "text drawn in the edit";
  std::string pngError;
  std::filesystem::create_directories(SCREENSHOT_DIR);
  const std::string png = std::string(SCREENSHOT_DIR) + (scale == 1 ? "/sdl-e2e.png" : "/sdl-e2e-x2.png");
  EXPECT_TRUE(WritePng(shot, png, &pngError)) << pngError;

  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "F5"}).status, 0);
  EXPECT_EQ(xvfb_.WaitExit(program, 10000), 0) << ReadWholeFile(dir_ + "/stderr.txt");
  EXPECT_EQ(ReadWholeFile(result), "clicks=1 text=Hello 42");
}

INSTANTIATE_TEST_SUITE_P(Scales, EndToEndAtScale, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

// The scale follows the desktop's own setting on a large screen: Xft.dpi
// in the root window's resources (as desktops write it), then GDK_SCALE;
// PLATFORM_SCALE still stands above both. The probe's 332 x 214 client
// area shows at the scale chosen.
TEST(DesktopScale, FollowsXftDpiThenGdkScaleUnlessTheSettingSays) {
  XvfbSession xvfb;
  std::string error;
  if (!xvfb.Start(2560, 1600, &error)) GTEST_SKIP() << "no X server for this test: " << error;
  ASSERT_TRUE(HaveTool("xprop") && HaveTool("xdotool")) << "xprop and xdotool are needed (scripts/packages.txt)";
  const std::string dir = ::testing::TempDir() + "/sdl_scale_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  struct Case {
    const char* resources;  // nullptr: none
    const char* gdkScale;
    const char* setting;
    int expected;
  } cases[] = {
      {nullptr, "", "", 1},
      {"Xft.dpi:\t192\n", "", "", 2},
      {"Xcursor.size:\t48\nXft.dpi:\t192\n", "1", "", 2},
      {nullptr, "2", "", 2},
      {"Xft.dpi:\t96\n", "2", "", 1},
      {"Xft.dpi:\t192\n", "", "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("resources ") + (c.resources ? c.resources : "(none)") + ", GDK_SCALE '" + c.gdkScale +
                 "', PLATFORM_SCALE '" + c.setting + "'");
    if (c.resources)
      ASSERT_EQ(xvfb.Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", c.resources})
                    .status,
                0);
    else
      ASSERT_EQ(xvfb.Run({"xprop", "-root", "-remove", "RESOURCE_MANAGER"}).status, 0);
    const pid_t program = xvfb.Spawn({E2E_PROGRAM_PATH},
                                     {{"E2E_RESULT", dir + "/result.txt"},
                                      {"PLATFORM_SCALE", c.setting},
                                      {"GDK_SCALE", c.gdkScale},
                                      {"PLATFORM_DISPLAY", ""},
                                      {"WAYLAND_DISPLAY", ""}},
                                     dir + "/stderr.txt");
    ASSERT_GT(program, 0);
    const auto found = xvfb.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^E2E Probe$"});
    ASSERT_EQ(found.status, 0) << ReadWholeFile(dir + "/stderr.txt");
    ScreenBox client;
    ASSERT_TRUE(WindowOnScreen(xvfb.Display(), found.out.substr(0, found.out.find('\n')), false, &client));
    EXPECT_EQ(client.width, 332 * c.expected);
    EXPECT_EQ(client.height, 214 * c.expected);
    ::kill(program, SIGKILL);
    xvfb.WaitExit(program, 10000);
    ASSERT_TRUE(WaitUntil([&] { return xvfb.Run({"xdotool", "search", "--name", "^E2E Probe$"}).out.empty(); }));
  }
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// Under a window manager that says how thick its frame is (openbox): the
// outer rectangle the program asks for (20, 20, 340 x 240) is where the
// frame is, and the program's own rectangles say what the screen shows.
TEST_F(EndToEnd, UnderAWindowManagerTheOuterRectangleIsTheFrames) {
  ASSERT_TRUE(HaveTool("openbox")) << "openbox is not installed (scripts/packages.txt)";
  ASSERT_GT(xvfb_.Spawn({"openbox"}, {}, dir_ + "/openbox.log"), 0);
  ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  const std::string geometry = dir_ + "/geometry.txt";
  const pid_t program = xvfb_.Spawn({E2E_PROGRAM_PATH},
                                    {{"E2E_GEOMETRY", geometry},
                                     {"PLATFORM_SCALE", "1"},
                                     {"PLATFORM_DISPLAY", ""},
                                     {"WAYLAND_DISPLAY", ""}},
                                    dir_ + "/stderr.txt");
  ASSERT_GT(program, 0);
  // Searched again and again rather than with --sync: under a window
  // manager, xdotool gives up at once on the X error that a window going
  // away during its search (the manager's own, as it frames ours) causes.
  std::string id;
  ASSERT_TRUE(WaitUntil([&] {
    const auto found = xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "^E2E Probe$"});
    if (found.status == 0 && !found.out.empty()) id = found.out.substr(0, found.out.find('\n'));
    return !id.empty();
  })) << ReadWholeFile(dir_ + "/stderr.txt");

  ScreenBox frame, client;
  ASSERT_TRUE(WindowOnScreen(xvfb_.Display(), id, true, &frame));
  ASSERT_TRUE(WindowOnScreen(xvfb_.Display(), id, false, &client));
  EXPECT_EQ(frame.x, 20);
  EXPECT_EQ(frame.y, 20);
  EXPECT_EQ(frame.width, 340);
  EXPECT_EQ(frame.height, 240);
  EXPECT_LT(client.width, 340) << "the frame is around the drawn area, not added to it";

  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "F5"}).status, 0);
  EXPECT_EQ(xvfb_.WaitExit(program, 10000), 0) << ReadWholeFile(dir_ + "/stderr.txt");
  const std::string expected = "window=20,20,360,260 client=" + std::to_string(client.x) + "," +
                               std::to_string(client.y) + "," + std::to_string(client.width) + "," +
                               std::to_string(client.height);
  EXPECT_EQ(ReadWholeFile(geometry), expected);
}

// Needs no X server: the program is pointed at a display that does not exist.
TEST(NoDisplay, TheProgramSaysSoAndStops) {
  XvfbSession none;  // not started: only spawns and cleans up
  const std::string errors = ::testing::TempDir() + "/sdl_no_display_" + std::to_string(getpid()) + ".txt";
  const pid_t program = none.Spawn({E2E_PROGRAM_PATH}, {{"DISPLAY", ":32767"}, {"PLATFORM_DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, errors);
  ASSERT_GT(program, 0);
  EXPECT_EQ(none.WaitExit(program, 10000), 1);
  EXPECT_EQ(ReadWholeFile(errors).rfind("cannot open a display", 0), 0u) << ReadWholeFile(errors);
  std::remove(errors.c_str());
}

}  // namespace

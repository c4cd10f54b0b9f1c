// Two real copies of the reminder on one display under a window manager
// (openbox), sharing a session folder and a current folder. The first copy
// is minimised or maximised, another program's window lies on top; the
// second start shows no window, ends with exit code 0 and writes nothing,
// and the first copy's window comes back in its normal size, on top.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "quillet/window/e2e/reminder_on_xvfb.h"
#include "platform/display/sdl/tests/x11_requests.h"

namespace {

struct FirstCopyState {
  const char* name;
  bool maximise;  // else minimise
};
void PrintTo(const FirstCopyState& state, std::ostream* out) { *out << state.name; }

class SecondStart : public ReminderOnXvfb, public ::testing::WithParamInterface<FirstCopyState> {
 protected:
  std::string Geometry(const std::string& id) { return xvfb_.Run({"xdotool", "getwindowgeometry", id}).out; }
};

TEST_P(SecondStart, RestoresAndRaisesTheFirstCopyAndWritesNothing) {
  StartWindowManager();
  const std::string items = "93/01/05 Buy a tree\r\n93/12/24 Dentist\r\n";
  WriteFile("todo.db", items);

  const pid_t first = StartReminder("first.txt");
  ASSERT_GT(first, 0);
  const std::string id = FindMainWindow();
  ASSERT_FALSE(id.empty()) << ReadFile("first.txt");
  const std::string normalGeometry = Geometry(id);

  if (GetParam().maximise) {
    ASSERT_TRUE(RequestWindowState(xvfb_.Display(), id, true, "_NET_WM_STATE_MAXIMIZED_VERT",
                                   "_NET_WM_STATE_MAXIMIZED_HORZ"));
    ASSERT_TRUE(WaitUntil([&] { return Prop(id, "_NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }))
        << Prop(id, "_NET_WM_STATE");
  } else {
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowminimize", "--sync", id}).status, 0);
    ASSERT_TRUE(WaitUntil([&] { return Prop(id, "WM_STATE").find("window state: Iconic") != std::string::npos; }));
  }
  // Another program's window on top of it.
  ASSERT_TRUE(HaveTool("xlogo")) << "xlogo is not installed (x11-apps, scripts/packages.txt)";
  ASSERT_GT(xvfb_.Spawn({"xlogo", "-title", "Other Program"}, {}, Path("xlogo.txt")), 0);
  const std::string other = WaitForWindow("^Other Program$");
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(WaitUntil([&] { return TopWindow() == other; }));

  const pid_t second = StartReminder("second.txt");
  ASSERT_GT(second, 0);
  EXPECT_EQ(xvfb_.WaitExit(second, 10000), 0) << ReadFile("second.txt");

  EXPECT_TRUE(WaitUntil([&] { return Prop(id, "WM_STATE").find("window state: Normal") != std::string::npos; }))
      << Prop(id, "WM_STATE");
  EXPECT_TRUE(WaitUntil([&] { return Prop(id, "_NET_WM_STATE").find("MAXIMIZED") == std::string::npos; }))
      << Prop(id, "_NET_WM_STATE");
  EXPECT_TRUE(WaitUntil([&] { return TopWindow() == id; })) << "on top; top is " << TopWindow();
  EXPECT_TRUE(WaitUntil([&] { return Geometry(id) == normalGeometry; })) << Geometry(id) << "\nwas\n"
                                                                         << normalGeometry;
  EXPECT_EQ(MainWindows(), std::vector<std::string>{id}) << "the second copy made no window of its own";
  EXPECT_EQ(ReadFile("second.txt"), "");

  EXPECT_EQ(ReadFile("todo.db"), items) << "the second copy writes nothing";
  EXPECT_FALSE(FileExists("todo.bk"));
  EXPECT_EQ(FindMainWindow(), id) << "the first copy still runs";
}

INSTANTIATE_TEST_SUITE_P(FirstCopy, SecondStart,
                         ::testing::Values(FirstCopyState{"Minimised", false}, FirstCopyState{"Maximised", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

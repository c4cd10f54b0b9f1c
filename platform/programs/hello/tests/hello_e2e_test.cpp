// The hello program as itself on a private Xvfb, started the way any
// program starts (PLATFORM_DISPLAY unset: the real display). xdotool types
// and clicks; spy reads the list box's rows through the session and closes
// the window; an xwd screenshot shows what was drawn.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/png_writer.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_screenshot.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// What spy's listing says of the program: its main window and the rows
// of its list box, in order.
struct Listing {
  std::string mainWindow;
  std::vector<std::string> rows;
};

Listing ParseListing(const std::string& out) {
  Listing listing;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto f = Fields(line);
    if (f.size() >= 8 && f[0] == "window" && f[2] == "hello" && f[4] == "0x0000" && f[7] == "Hello")
      listing.mainWindow = f[3];
    if (f.size() >= 4 && f[0] == "row") listing.rows.push_back(f[3]);
  }
  return listing;
}

class HelloOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(800, 600, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed";
    dir_ = ::testing::TempDir() + "/hello_e2e_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    session_ = dir_ + "/session";
    ASSERT_EQ(mkdir(session_.c_str(), 0700), 0);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }

  Listing Spy() {
    ScopedEnv session("PLATFORM_SESSION_DIR", session_.c_str());
    return ParseListing(xvfb_.Run({SPY_PATH, "list"}).out);
  }
  // Lists until `rows` are the list box's rows (five seconds at most).
  Listing SpyUntilRows(const std::vector<std::string>& rows) {
    Listing listing;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      listing = Spy();
      if (listing.rows == rows) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return listing;
  }

  XvfbSession xvfb_;
  std::string dir_;
  std::string session_;
};

bool IsDark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

int DarkPixelsIn(const Surface& s, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < s.height; ++y)
    for (int x = r.left; x < r.right && x < s.width; ++x) n += IsDark(s.At(x, y));
  return n;
}

TEST_F(HelloOnX, TypedWordsAddedWithTheButtonShowSortedInTheList) {
  const std::string errors = dir_ + "/stderr.txt";
  const pid_t program = xvfb_.Spawn({HELLO_PATH},
                                    {{"PLATFORM_DISPLAY", ""},
                                     {"PLATFORM_SCALE", "1"},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"PLATFORM_SESSION_DIR", session_}},
                                    errors);
  ASSERT_GT(program, 0);
  const auto found = xvfb_.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Hello$"});
  ASSERT_EQ(found.status, 0) << ReadWholeFile(errors);
  const std::string id = found.out.substr(0, found.out.find('\n'));
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);

  // The edit has the focus from the start; "Add" is at (210, 10), 90 x 24.
  const auto add = [&] {
    return xvfb_.Run({"xdotool", "mousemove", "--window", id, "255", "22", "click", "1"}).status;
  };
  ASSERT_EQ(xvfb_.Run({"xdotool", "type", "--delay", "20", "pear"}).status, 0);
  ASSERT_EQ(add(), 0);
  EXPECT_EQ(SpyUntilRows({"pear"}).rows, std::vector<std::string>{"pear"});
  ASSERT_EQ(xvfb_.Run({"xdotool", "type", "--delay", "20", "apple"}).status, 0);
  ASSERT_EQ(add(), 0);
  const Listing listing = SpyUntilRows({"apple", "pear"});
  EXPECT_EQ(listing.rows, (std::vector<std::string>{"apple", "pear"}));

  // Two rows of text in the list box (10, 44 to 300, 194), none below them;
  // the button's face and the emptied edit.
  const RECT twoRows{12, 46, 298, 80}, belowRows{12, 90, 280, 190}, edit{12, 12, 198, 32};
  const Surface shot = XwdScreenshotWhen(xvfb_, id, dir_ + "/shot.xwd",
                                         [&](const Surface& s) { return DarkPixelsIn(s, twoRows) > 60; });
  ASSERT_GT(shot.width, 0);
  EXPECT_GT(DarkPixelsIn(shot, twoRows), 60) << "the two rows' text";
  EXPECT_EQ(DarkPixelsIn(shot, belowRows), 0) << "nothing below the rows";
  EXPECT_LT(DarkPixelsIn(shot, edit), 20) << "the edit is empty again (a caret at most)";
  EXPECT_EQ(shot.At(222, 16), 0xC0C0C0u) << "the button face";
  std::filesystem::create_directories(SCREENSHOT_DIR);
  std::string pngError;
  EXPECT_TRUE(WritePng(shot, std::string(SCREENSHOT_DIR) + "/hello-e2e.png", &pngError)) << pngError;

  ASSERT_FALSE(listing.mainWindow.empty());
  {
    ScopedEnv session("PLATFORM_SESSION_DIR", session_.c_str());
    EXPECT_EQ(xvfb_.Run({SPY_PATH, "post", listing.mainWindow, "0x0010", "0", "0"}).status, 0);  // WM_CLOSE
  }
  EXPECT_EQ(xvfb_.WaitExit(program, 10000), 0) << ReadWholeFile(errors);
}

}  // namespace

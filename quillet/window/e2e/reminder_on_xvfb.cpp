/*
 * Runs the reminder in a temporary folder on a private X server and drives it through command line
 * tools. SetUp makes the server and dir_, on which the other methods depend; StartReminder then
 * launches the program there, and FindMainWindow gives the window id that AddItem types into.
 * Results come back by polling windows or files until a deadline, since the program runs as a
 * separate process.
 */
#include "quillet/window/e2e/reminder_on_xvfb.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/display/sdl/tests/x11_requests.h"

std::string UniqueTempFolder(const std::string& prefix) {
  // The clock count keeps folders of successive runs apart.
  return ::testing::TempDir() + "/" + prefix + "_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A file that can't be opened reads as empty, so callers that must tell a missing file from an
// empty one use FileExists.
std::string ReadAllBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ReminderOnXvfb::SetUp() {
  std::string error;
  // No X server skips the test, while a missing tool below fails it.
  if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
  for (const char* tool : {"xdotool", "xwd", "xprop", "env"})
    ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
  // A short name: the session folder inside it holds the programs' socket
  // files, and a socket path has room for only 107 bytes.
  dir_ = UniqueTempFolder("quillet_e2e");
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void ReminderOnXvfb::TearDown() {
  // After a failure the folder stays, with its logs and data files. dir_ is still empty if SetUp
  // ended early, and then there is nothing to remove.
  if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
}

void ReminderOnXvfb::StartWindowManager() {
  ASSERT_TRUE(HaveTool("openbox")) << "openbox is not installed (scripts/packages.txt)";
  ASSERT_GT(xvfb_.Spawn({"openbox"}, {}, Path("openbox.log")), 0);
  ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
}

pid_t ReminderOnXvfb::StartReminder(const std::string& stderrName, const std::string& show,
                                    const std::map<std::string, std::string>& more) {
  std::map<std::string, std::string> env = {{"PLATFORM_DISPLAY", ""},
                                            {"WAYLAND_DISPLAY", ""},
                                            {"PLATFORM_SCALE", "1"},
                                            {"PLATFORM_SHOW", show},
                                            {"PLATFORM_SESSION_DIR", Path("session")}};
  // Applied last, so a caller's value replaces a default of the same name.
  for (const auto& [name, value] : more) env[name] = value;
  // env -C: the reminder's data files lie in its current folder.
  return xvfb_.Spawn({"env", "-C", dir_, QUILLET_PATH}, env, Path(stderrName));
}

std::string ReminderOnXvfb::WaitForWindow(const std::string& pattern) {
  // Searched again and again rather than with --sync: xdotool gives up at
  // once on an X error, which a window going away during its search causes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    const auto found = xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", pattern});
    // With several matches the first line's id is taken.
    if (found.status == 0 && !found.out.empty()) return found.out.substr(0, found.out.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return {};
}

std::string ReminderOnXvfb::FindMainWindow() { return WaitForWindow(kMainWindowPattern); }

// The text is typed first, in the field that has the focus when the dialog opens. Then shift+Tab
// goes back to the date, where End and eight BackSpaces clear the eight characters of MM/DD/YY
// before the new date is typed. A failed ASSERT leaves only this function, so the caller goes on.
void ReminderOnXvfb::AddItem(const std::string& mainWindow, const std::string& date, const std::string& text) {
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", mainWindow}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "F5"}).status, 0);
    const std::string id = WaitForWindow("^Add Data Item$");
    ASSERT_FALSE(id.empty()) << "no add dialog; " << ReadFile("stderr.txt");
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", id}).status, 0);
    // xdotool reads its text in its locale's character set: UTF-8, whatever
    // the test's own locale.
    ASSERT_EQ(xvfb_.Run({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "20", text}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--delay", "20", "shift+Tab", "End", "BackSpace", "BackSpace", "BackSpace",
                         "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"})
                  .status,
              0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "type", "--delay", "20", date}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "Return"}).status, 0);
}

void ReminderOnXvfb::AddItemAndWait(const std::string& mainWindow, const std::string& date, const std::string& text) {
  AddItem(mainWindow, date, text);
  // The dialog must be gone before another AddItem, whose search by title would otherwise find the
  // old one.
  ASSERT_TRUE(WaitUntil([&] {
    return xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "^Add Data Item$"}).out.empty();
  }));
}

void ReminderOnXvfb::SaveScreen(const std::string& converter, const std::string& png) {
  ASSERT_EQ(xvfb_.Run({"xwd", "-silent", "-root", "-out", Path("screen.xwd")}).status, 0);
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  EXPECT_EQ(xvfb_.Run({converter, Path("screen.xwd"), png}).status, 0);
}

// Unlike WaitForWindow, this searches once and counts hidden windows too.
std::vector<std::string> ReminderOnXvfb::MainWindows() {
  std::vector<std::string> ids;
  std::istringstream lines(xvfb_.Run({"xdotool", "search", "--name", kMainWindowPattern}).out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) ids.push_back(line);
  return ids;
}

std::string ReminderOnXvfb::ReadFile(const std::string& name) const { return ReadAllBytes(Path(name)); }

// An existing file is replaced. Binary mode writes the bytes as given, CR LF included.
void ReminderOnXvfb::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(Path(name), std::ios::binary);
  out << bytes;
}

bool ReminderOnXvfb::FileExists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

// Returns the last content read even when time runs out, so the caller's comparison can show what
// the file really held.
std::string ReminderOnXvfb::WaitForFile(const std::string& name, const std::string& bytes) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string now = ReadFile(name);
  while (now != bytes && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    now = ReadFile(name);
  }
  return now;
}

// xprop prints ids in hexadecimal and xdotool in decimal: "0x400007" becomes "4194311". Conversion
// stops at the first character that is no hexadecimal digit; text without "0x" gives an empty
// string.
std::string DecimalWindowId(const std::string& hex) {
  const std::size_t at = hex.find("0x");
  if (at == std::string::npos) return {};
  return std::to_string(std::stoul(hex.substr(at), nullptr, 16));
}

std::string ReminderOnXvfb::Prop(const std::string& id, const char* property) {
  return xvfb_.Run({"xprop", "-id", id, property}).out;
}

std::string ReminderOnXvfb::TopWindow() {
  const std::string list = xvfb_.Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).out;
  // The window manager lists windows from bottom to top, so the last id is the topmost. Without a
  // window manager that keeps this property there is no id to find.
  const std::size_t last = list.rfind("0x");
  return last == std::string::npos ? std::string() : DecimalWindowId(list.substr(last));
}

std::string ReminderOnXvfb::ActiveWindow() {
  return DecimalWindowId(xvfb_.Run({"xprop", "-root", "_NET_ACTIVE_WINDOW"}).out);
}

bool ReminderOnXvfb::WaitUntil(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The condition is tested before the clock, so it gets at least one try, and a slow check that
  // succeeds late still counts.
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

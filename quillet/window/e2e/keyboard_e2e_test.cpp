// The reminder on a real X server under openbox, driven by keys alone
// (xdotool, no pointer), as a user without a mouse drives it: Tab goes
// through the nine buttons to the due list, Down twice chooses its second
// row, F6 opens that item in the edit dialog, whose fields spy reads
// through the session. Screenshots of the focus on a button and on the
// chosen row go to build/screenshots/.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/gdi/png_writer.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/xwd_screenshot.h"
#include "quillet/window/e2e/reminder_on_xvfb.h"

namespace {

// A local day `daysFromToday` away, as todo.db keeps it ("YY/MM/DD") and as
// the dialog shows it ("MM/DD/YY").
struct Day {
  std::string key, shown;
};

Day LocalDay(int daysFromToday) {
  const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(daysFromToday) * 24 * 60 * 60;
  std::tm local{};
  localtime_r(&at, &local);
  char key[16], shown[16];
  std::strftime(key, sizeof key, "%y/%m/%d", &local);
  std::strftime(shown, sizeof shown, "%m/%d/%y", &local);
  return {key, shown};
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// One window of spy's listing.
struct Listed {
  std::string hwnd, parent, className, id, title;
};

std::vector<Listed> ParseWindows(const std::string& listing) {
  std::vector<Listed> windows;
  std::stringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const auto f = Fields(line);
    if (f.size() >= 8 && f[0] == "window") windows.push_back(Listed{f[3], f[4], f[5], f[6], f[7]});
  }
  return windows;
}

class KeyboardOnXvfb : public ReminderOnXvfb {
 protected:
  std::vector<Listed> Windows() {
    ScopedEnv session("PLATFORM_SESSION_DIR", Path("session").c_str());
    return ParseWindows(xvfb_.Run({SPY_PATH, "list"}).out);
  }
  std::string Send(const std::string& hwnd, const char* message) {
    ScopedEnv session("PLATFORM_SESSION_DIR", Path("session").c_str());
    std::string out = xvfb_.Run({SPY_PATH, "send", hwnd, message, "0", "0"}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The window of class `className` and id `id` whose parent is `parent`
  // ("" for any parent).
  static std::string Find(const std::vector<Listed>& windows, const std::string& parent, const std::string& className,
                          const std::string& id) {
    for (const Listed& w : windows)
      if ((parent.empty() || w.parent == parent) && w.className == className && w.id == id) return w.hwnd;
    return {};
  }
  static std::string TitleOf(const std::vector<Listed>& windows, const std::string& hwnd) {
    for (const Listed& w : windows)
      if (w.hwnd == hwnd) return w.title;
    return {};
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ASSERT_EQ(xvfb_.Run(argv).status, 0);
  }
  void SavePng(const Surface& shot, const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    std::string error;
    EXPECT_TRUE(WritePng(shot, std::string(SCREENSHOT_DIR) + "/" + name, &error)) << error;
  }
};

// The pixels of two screenshots that differ inside a rectangle.
int Differences(const Surface& a, const Surface& b, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < a.height && y < b.height; ++y)
    for (int x = r.left; x < r.right && x < a.width && x < b.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

TEST_F(KeyboardOnXvfb, TabToTheDueListArrowsToARowAndF6OpensThatItem) {
  StartWindowManager();
  const Day yesterday = LocalDay(-1), today = LocalDay(0);
  const std::string data = yesterday.key + " Call the bank\r\n" + today.key + " Dentist at ten\r\n" + today.key +
                           " Water the plants\r\n";
  WriteFile("todo.db", data);
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  const std::string mainWindow = FindMainWindow();
  ASSERT_FALSE(mainWindow.empty()) << ReadFile("stderr.txt");
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", mainWindow}).status, 0);

  const std::vector<Listed> windows = Windows();
  const std::string dueList = Find(windows, "", "LISTBOX", "501");
  ASSERT_FALSE(dueList.empty()) << "no due list in spy's listing";
  EXPECT_EQ(Send(dueList, "0x0409"), "-1") << "no row is chosen at the start";  // LB_GETCURSEL

  // The F6 Edit button lies at 10, 410 of the client area, below the menu
  // bar (18 pixels) in the X window.
  const RECT editButton{10, 18 + 410, 110, 18 + 430};
  const Surface atStart = XwdScreenshot(xvfb_, mainWindow, Path("start.xwd"));
  ASSERT_GT(atStart.width, 0);
  Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"});
  const Surface onButton = XwdScreenshotWhen(xvfb_, mainWindow, Path("button.xwd"), [&](const Surface& s) {
    return Differences(atStart, s, editButton) > 40;
  });
  EXPECT_GT(Differences(atStart, onButton, editButton), 40) << "a focus rectangle round \"F6 Edit\"";
  SavePng(onButton, "reminder-e2e-keyboard-focus-button.png");

  // On through F7, F8, F9 and the day list to the due list; Down twice
  // chooses its second row, the first of today's items.
  Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Down", "Down"});
  ASSERT_TRUE(WaitUntil([&] { return Send(dueList, "0x0409") == "1"; })) << Send(dueList, "0x0409");
  const Surface onRow = XwdScreenshotWhen(xvfb_, mainWindow, Path("row.xwd"), [&](const Surface& s) {
    return Differences(onButton, s, editButton) > 40;  // the button's focus rectangle gone
  });
  EXPECT_GT(Differences(onButton, onRow, editButton), 40) << "the button lost the focus";
  SavePng(onRow, "reminder-e2e-keyboard-focus-due-list.png");

  Keys({"F6"});
  const std::string dialog = WaitForWindow("^Edit Data Item$");
  ASSERT_FALSE(dialog.empty()) << "no edit dialog; " << ReadFile("stderr.txt");
  std::string date, text;
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<Listed> now = Windows();
    std::string box;
    for (const Listed& w : now)
      if (w.title == "Edit Data Item") box = w.hwnd;
    date = TitleOf(now, Find(now, box, "EDIT", "102"));
    text = TitleOf(now, Find(now, box, "EDIT", "103"));
    return !box.empty() && !date.empty();
  }));
  EXPECT_EQ(date, today.shown);
  EXPECT_EQ(text, "Dentist at ten");

  // Escape cancels: nothing is written; the main window stays open.
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", dialog}).status, 0);
  Keys({"Escape"});
  ASSERT_TRUE(WaitUntil([&] {
    return xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "^Edit Data Item$"}).out.empty();
  }));
  EXPECT_EQ(ReadFile("todo.db"), data);
  EXPECT_FALSE(FileExists("todo.bk"));
  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), mainWindow));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
}

}  // namespace

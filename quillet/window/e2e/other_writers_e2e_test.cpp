// The reminder open on a real X server while other writers change todo.db:
// the `quillet` command adds and deletes items in a loop while items are
// added through the window's dialog (xdotool). At the end todo.db holds
// every item some writer added and no writer deleted, and the window's two
// lists (read through the session with spy) show the file row for row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/scoped_env.h"
#include "quillet/window/e2e/reminder_on_xvfb.h"

namespace {

using Lines = std::vector<std::string>;

// Today as the reminder keeps it ("YY/MM/DD") and as the dialog takes it.
struct Today {
  std::string key;
  std::string typed;
};

Today LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char key[16], typed[16];
  std::strftime(key, sizeof key, "%y/%m/%d", &local);
  std::strftime(typed, sizeof typed, "%m/%d/%y", &local);
  return {key, typed};
}

Lines FileLines(const std::string& bytes) {
  Lines lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A list row of an item: "YY/MM/DD text" reads "MM/DD/YY - text".
std::string Row(const std::string& item) { return item.substr(3, 5) + "/" + item.substr(0, 2) + " - " + item.substr(9); }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The rows of the reminder's due list (id 501) and day list (id 502).
struct ListRows {
  Lines due, day;
  bool operator==(const ListRows&) const = default;
};

ListRows ParseLists(const std::string& listing) {
  std::map<std::string, Lines*> byWindow;
  ListRows rows;
  std::stringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const auto f = Fields(line);
    if (f.size() >= 7 && f[0] == "window" && (f[6] == "501" || f[6] == "502"))
      byWindow[f[3]] = f[6] == "501" ? &rows.due : &rows.day;
    if (f.size() >= 4 && f[0] == "row" && byWindow.count(f[1])) byWindow[f[1]]->push_back(f[3]);
  }
  return rows;
}

class OtherWritersOnXvfb : public ReminderOnXvfb {
 protected:
  // As a user adds, then waits until the change is saved.
  void AddItemAndWait(const std::string& mainWindow, const std::string& date, const std::string& text) {
    AddItem(mainWindow, date, text);
    // The dialog is gone once the change is saved.
    ASSERT_TRUE(WaitUntil([&] {
      return xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", "^Add Data Item$"}).out.empty();
    }));
  }

  ListRows Lists() {
    ScopedEnv session("PLATFORM_SESSION_DIR", Path("session").c_str());
    return ParseLists(xvfb_.Run({SPY_PATH, "list"}).out);
  }
};

// The command's loop: adds "cmd 1" to "cmd N" for today, and after every
// fourth add deletes the one before it; at the end it deletes a seed item.
// Any refusal (an item it added gone missing, say) ends it with status 1.
constexpr int kCommandAdds = 60;
constexpr const char* kCommandLoop = R"sh(set -e
q=$1; n=$2
for i in $(seq 1 "$n"); do
  "$q" add today "cmd $i"
  if [ $((i % 4)) -eq 0 ]; then "$q" delete today "cmd $((i - 1))"; fi
  sleep 0.1
done
"$q" delete today "seed gone"
)sh";

TEST_F(OtherWritersOnXvfb, EveryAddedItemStaysAndTheListsShowTheFile) {
  const Today today = LocalToday();
  WriteFile("todo.db", today.key + " seed gone\r\n" + today.key + " seed kept\r\n");
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  const std::string mainWindow = FindMainWindow();
  ASSERT_FALSE(mainWindow.empty()) << ReadFile("stderr.txt");

  const pid_t loop = xvfb_.Spawn({"bash", "-c", kCommandLoop, "command-loop", QUILLET_COMMAND_PATH,
                                  std::to_string(kCommandAdds)},
                                 {{"QUILLET_DIR", dir_}}, Path("command.txt"));
  ASSERT_GT(loop, 0);
  const std::vector<std::string> windowTexts = {"win 1", "win 2", "win 3", "win 4"};
  for (const std::string& text : windowTexts) AddItemAndWait(mainWindow, today.typed, text);
  EXPECT_EQ(xvfb_.WaitExit(loop, 60000), 0) << "the command loop was refused: " << ReadFile("command.txt");

  Lines expected = {today.key + " seed kept"};
  for (int i = 1; i <= kCommandAdds; ++i)
    if (i % 4 != 3) expected.push_back(today.key + " cmd " + std::to_string(i));
  for (const std::string& text : windowTexts) expected.push_back(today.key + " " + text);
  std::sort(expected.begin(), expected.end());

  const Lines file = FileLines(ReadFile("todo.db"));
  Lines sortedFile = file;
  std::sort(sortedFile.begin(), sortedFile.end());
  EXPECT_EQ(sortedFile, expected) << "todo.db:\n" << ReadFile("todo.db");

  // Within a clock tick or so the idle window shows the file.
  ListRows shown;
  for (const std::string& item : file) shown.due.push_back(Row(item));
  shown.day = shown.due;  // every item is today's and due
  ListRows seen;
  EXPECT_TRUE(WaitUntil([&] { return (seen = Lists()) == shown; }))
      << "due list:\n" << ::testing::PrintToString(seen.due) << "\nday list:\n" << ::testing::PrintToString(seen.day);

  const std::string before = ReadFile("todo.db");
  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), mainWindow));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("todo.db"), before) << "nothing is written at the end of a run";
}

}  // namespace

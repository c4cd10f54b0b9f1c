// The reminder open on a real X server while other writers change todo.db:
// the `quillet` command adds and deletes items in a loop while items are
// added through the window's dialog (xdotool). At the end todo.db holds
// every item some writer added and no writer deleted, and the window's two
// lists (read through the session with spy) show the file row for row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/sdl/tests/x11_requests.h"
#include "quillet/window/e2e/reminder_lists.h"
#include "quillet/window/e2e/reminder_on_xvfb.h"

namespace {

class OtherWritersOnXvfb : public ReminderOnXvfb {
 protected:
  ListRows Lists() { return ListsThroughSpy(xvfb_, SPY_PATH, Path("session")); }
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

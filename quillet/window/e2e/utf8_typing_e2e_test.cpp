// Items in any script typed into the reminder's dialog on a real X server,
// under openbox, with the program in a UTF-8 locale: Greek, Cyrillic,
// Japanese and an emoji typed with xdotool reach todo.db as UTF-8, in byte
// order, and both lists (read with spy) show them. A screenshot of the
// screen is kept as build/screenshots/reminder-utf8-items.png.
//
// Xvfb's keyboard map has keys for Latin text only. xdotool types another
// character by binding it to a spare key code for the moment it types it;
// a program that reads the key late (a loaded machine) then looks it up in
// a later map and gets another character or none. So the characters are
// bound to spare key codes for good before typing, and xdotool finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/sdl/tests/x11_requests.h"
#include "quillet/window/e2e/reminder_lists.h"
#include "quillet/window/e2e/reminder_on_xvfb.h"

namespace {

class Utf8TypingOnXvfb : public ReminderOnXvfb {
 protected:
  void SetUp() override {
    ReminderOnXvfb::SetUp();
    if (IsSkipped()) return;
    StartWindowManager();
  }
};

TEST_F(Utf8TypingOnXvfb, ItemsInAnyScriptReachTheFileAndBothListsWhole) {
  // The locale decides the code page: no setting of ours, no LC_ALL or
  // LC_CTYPE of the test's own environment in the way.
  const pid_t reminder = StartReminder(
      "stderr.txt", "", {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"PLATFORM_CODEPAGE", ""}});
  ASSERT_GT(reminder, 0);
  const std::string mainWindow = FindMainWindow();
  ASSERT_FALSE(mainWindow.empty()) << ReadFile("stderr.txt");

  const Today today = LocalToday();
  const std::vector<std::string> texts = {
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xCE\xB1\xCF\x8D\xCF\x81\xCE\xB9\xCE\xBF",  // Ωμέγα αύριο
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80",          // Привет мир
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0",                      // 東京で会議
      "\xF0\x9F\x8E\x82 birthday",                                                           // 🎂 birthday
  };
  std::string all;
  for (const std::string& text : texts) all += text;
  std::string error;
  ASSERT_TRUE(BindCharactersToSpareKeys(xvfb_.Display(), all, &error)) << error;
  for (const std::string& text : texts) AddItemAndWait(mainWindow, today.typed, text);

  Lines items;
  for (const std::string& text : texts) items.push_back(today.key + " " + text);
  std::sort(items.begin(), items.end());  // the file's byte order
  std::string bytes;
  for (const std::string& item : items) bytes += item + "\r\n";
  EXPECT_EQ(WaitForFile("todo.db", bytes), bytes);

  ListRows shown;
  for (const std::string& item : items) shown.due.push_back(Row(item));
  shown.day = shown.due;  // every item is today's, and due
  ListRows seen;
  EXPECT_TRUE(WaitUntil([&] { return (seen = ListsThroughSpy(xvfb_, SPY_PATH, Path("session"))) == shown; }))
      << "due list:\n" << ::testing::PrintToString(seen.due) << "\nday list:\n" << ::testing::PrintToString(seen.day);

  SaveScreen(std::string(BUILD_DIR) + "/quillet/window/e2e/xwd_to_png",
             std::string(BUILD_DIR) + "/screenshots/reminder-utf8-items.png");

  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), mainWindow));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("todo.db"), bytes);
  EXPECT_EQ(ReadFile("stderr.txt"), "");
}

}  // namespace

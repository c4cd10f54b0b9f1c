// The reminder on a real X server, driven by xdotool as a user would: F5
// opens the add dialog, the date and the text are typed, Enter confirms,
// and todo.db in the program's folder holds the item, byte for byte. A
// second add shows the sorted rewrite and the backup of the first file; a
// close request ends the program with exit code 0 and writes nothing more.
#include <gtest/gtest.h>

#include "quillet/window/e2e/reminder_on_xvfb.h"
#include "platform/display/sdl/tests/x11_requests.h"

namespace {

using AddOnXvfb = ReminderOnXvfb;

TEST_F(AddOnXvfb, F5TypedDateAndTextEndInTodoDbByteForByte) {
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  const std::string mainWindow = FindMainWindow();
  ASSERT_FALSE(mainWindow.empty()) << ReadFile("stderr.txt");
  EXPECT_FALSE(FileExists("todo.db")) << "nothing is written before the first change";

  AddItem(mainWindow, "12/24/93", "Dentist");
  const std::string first = "93/12/24 Dentist\r\n";
  EXPECT_EQ(WaitForFile("todo.db", first), first);
  EXPECT_FALSE(FileExists("todo.bk")) << "the first save has no earlier file to keep";

  // An item of an earlier day goes first; the previous file becomes todo.bk.
  AddItem(mainWindow, "01/05/93", "Buy a tree");
  const std::string both = "93/01/05 Buy a tree\r\n93/12/24 Dentist\r\n";
  EXPECT_EQ(WaitForFile("todo.db", both), both);
  EXPECT_EQ(ReadFile("todo.bk"), first);

  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), mainWindow));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
  EXPECT_EQ(ReadFile("todo.db"), both) << "nothing is written at the end of a run";
  EXPECT_EQ(ReadFile("todo.bk"), first);
}

}  // namespace

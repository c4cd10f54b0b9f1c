// Another program writes todo.db while the reminder runs: the lists show the
// file at the next clock tick, a change made in the window is made on the
// file as it is then, and another program's file is never written over.
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

class OtherWriters : public ReminderTest {};

// One clock tick, as the timer gives it.
void Tick() { SendMessage(MainHwnd(), WM_TIMER, 1, 0); }

TEST_F(OtherWriters, TheListsShowTheFileAtTheNextTickAndTheSelectionFollowsItsItem) {
  WriteDataFile({"93/12/24 Dentist", "93/12/24 Tree"});
  std::vector<std::string> due, day;
  std::string selected;
  Step([&] {
    SetFocus(P().DueList->HWindow);
    P().DueList->SetSelIndex(-1);
    Key(VK_DOWN);  // the first row becomes the selected item
  })
      .Step([&] {
        ASSERT_EQ(Reminder().Selection.SelectedItemIndex, 0);
        WriteBytes(Folder() / "todo.db", DataFile({"93/12/20 Cards", "93/12/24 Dentist", "93/12/25 Later"}));
        Tick();
      })
      .Step([&] {
        due = Rows(P().DueList);
        day = Rows(P().DayList);
        const std::int16_t index = Reminder().Selection.SelectedItemIndex;
        if (index >= 0) selected = std::string(Reminder().Store.ItemAt(index).Text());
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(due, (std::vector<std::string>{"12/20/93 - Cards", "12/24/93 - Dentist"}));
  EXPECT_EQ(day, (std::vector<std::string>{"12/24/93 - Dentist"}));
  EXPECT_EQ(selected, "93/12/24 Dentist");
  EXPECT_EQ(DataBytes(), DataFile({"93/12/20 Cards", "93/12/24 Dentist", "93/12/25 Later"})) << "reading writes nothing";
  EXPECT_FALSE(HasBackup());
}

TEST_F(OtherWriters, AnAddMadeWhileAnotherProgramSavedKeepsBothItemsInOneSave) {
  WriteDataFile({"93/12/24 Dentist"});
  Step([] { Key(VK_F5); })
      .Step([&] {
        // The dialog is open: the other program saves now.
        WriteBytes(Folder() / "todo.db", DataFile({"93/12/20 Cards", "93/12/24 Dentist"}));
        Tick();
        Type("Lunch");
        Key(VK_RETURN);
      })
      .Step([&] { EXPECT_EQ(Rows(P().DayList), (std::vector<std::string>{"12/24/93 - Dentist", "12/24/93 - Lunch"})); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataBytes(), DataFile({"93/12/20 Cards", "93/12/24 Dentist", "93/12/24 Lunch"}));
  EXPECT_EQ(BackupBytes(), DataFile({"93/12/20 Cards", "93/12/24 Dentist"})) << "todo.bk is the file before this save";
}

TEST_F(OtherWriters, AnotherProgramsFileIsSaidOnceAndNeverWritten) {
  const std::string sqlite = std::string("SQLite format 3\0\x10\0\x01\x01\0@  ", 24) + std::string(1000, '\0');
  WriteBytes(Folder() / "todo.db", sqlite);
  std::vector<std::string> due;
  Step([] { Tick(); })
      .Step([] { Tick(); })
      .Step([] { Key(VK_F5); })
      .Step([] {
        Type("Lunch");
        Key(VK_RETURN);
      })
      .Step([&] { due = Rows(P().DueList); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, (Folder() / "todo.db").string() +
                               " is not a reminder file (another program's data). Quillet leaves it as it is: "
                               "items added in this window are not saved.");
  EXPECT_EQ(boxes[0].caption, "Not a Reminder File");
  EXPECT_EQ(due, (std::vector<std::string>{"12/24/93 - Lunch"})) << "the window still works, unsaved";
  EXPECT_EQ(DataBytes(), sqlite);
  EXPECT_FALSE(HasBackup());
}

}  // namespace
}  // namespace reminder_test

// Another program writes todo.db while the reminder runs: the lists show the
// file at the next clock tick, a change made in the window is made on the
// file as it is then, and another program's file is never written over.
#include <algorithm>
#include <cstdlib>

#include "platform/testing/scoped_code_page.h"
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

// One clock tick, as the timer gives it.
void Tick() { SendMessage(MainHwnd(), WM_TIMER, 1, 0); }

class OtherWriters : public ReminderTest {
 protected:
  // After `ticks` clock ticks, adds "Lunch" on the selected day through the
  // dialog and keeps the due list as it then shows; the program then ends.
  void AddLunchAndReadTheDueList(int ticks, std::vector<std::string>& due) {
    for (int i = 0; i < ticks; ++i) Step([] { Tick(); });
    Step([] { Key(VK_F5); })
        .Step([] {
          Type("Lunch");
          Key(VK_RETURN);
        })
        .Step([&] { due = Rows(P().DueList); })
        .Exit();
  }
};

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

// An add refused because the file another program saved meanwhile is full:
// both lists show that file, and the selected item stays the one chosen, at
// its new position and highlighted, so that Delete takes the item its row
// shows; through either list.
TEST_F(OtherWriters, AnAddRefusedByTheFileAnotherProgramFilledShowsThatFileAndKeepsTheSelectedItem) {
  struct Case {
    const char* list;
    ItemListBox* MainWindowParts::*box;
    const char* chosen;  // its first row: the item selected before the add
    const char* row;
  };
  const Case cases[] = {
      {"due list", &MainWindowParts::DueList, "93/12/20 Cards", "12/20/93 - Cards"},
      {"day list", &MainWindowParts::DayList, "93/12/24 Dentist", "12/24/93 - Dentist"},
  };
  std::vector<std::string> theirs = {"93/12/20 Cards", "93/12/24 Dentist"};
  for (int i = 0; theirs.size() < 1000; ++i)
    theirs.push_back("93/11/" + std::to_string(10 + i % 20) + " item " + std::to_string(i));
  std::sort(theirs.begin(), theirs.end());
  std::vector<std::string> shown;  // the rows of that file: MM/DD/YY - text, all due
  for (const std::string& line : theirs)
    shown.push_back(line.substr(3, 2) + "/" + line.substr(6, 2) + "/" + line.substr(0, 2) + " - " + line.substr(9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    WriteDataFile({"93/12/20 Cards", "93/12/24 Dentist"});
    std::filesystem::remove(Folder() / "todo.bk");
    boxes.clear();
    std::vector<std::string> due, day;
    std::string selected, highlighted, deleteTarget;
    Step([&] {
      ItemListBox* list = P().*c.box;
      SetFocus(list->HWindow);
      list->SetSelIndex(-1);
      Key(VK_DOWN);  // the first row becomes the selected item
    })
        .Step([] { Key(VK_F5); })
        .Step([&] {
          // The dialog is open: the other program saves 1000 items now.
          WriteBytes(Folder() / "todo.db", DataFile(theirs));
          Tick();
          Type("Lunch");
          Key(VK_RETURN);
        })
        .Step([&] {
          due = Rows(P().DueList);
          day = Rows(P().DayList);
          const std::int16_t index = Reminder().Selection.SelectedItemIndex;
          if (index >= 0 && index < Reminder().Store.ItemCount())
            selected = std::string(Reminder().Store.ItemAt(index).Text());
          ItemListBox* list = P().*c.box;
          const int row = list->GetSelIndex();
          if (row >= 0) highlighted = list->GetString(row);
          Key(VK_F9);
        })
        .Step([&] {
          deleteTarget = Reminder().Fields.Target;
          Key(VK_ESCAPE);
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Maximum number of to do items reached.");
    EXPECT_EQ(due, shown) << "the due list is not the file as it is now";
    EXPECT_EQ(day, (std::vector<std::string>{"12/24/93 - Dentist"}));
    EXPECT_EQ(selected, c.chosen);
    EXPECT_EQ(highlighted, c.row);
    EXPECT_EQ(deleteTarget, c.chosen) << "Delete takes another item than its row shows";
    EXPECT_EQ(DataBytes(), DataFile(theirs)) << "a refused add writes nothing";
    EXPECT_FALSE(HasBackup());
  }
}

TEST_F(OtherWriters, AnotherProgramsFileIsSaidOnceAndNeverWritten) {
  const std::string sqlite = std::string("SQLite format 3\0\x10\0\x01\x01\0@  ", 24) + std::string(1000, '\0');
  WriteBytes(Folder() / "todo.db", sqlite);
  std::vector<std::string> due;
  AddLunchAndReadTheDueList(2, due);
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

// A reminder file that saving would cut is shown, said once and never
// written: lines with a LF alone at their ends (read as one line, longer
// than an item) and UTF-8 text where the code page is Windows-1252.
class KeptFiles : public OtherWriters {
 protected:
  void ExpectShownSaidAndKept(CodePage codePage, const std::string& bytes, const std::string& said) {
    ScopedCodePage page(codePage);
    WriteBytes(Folder() / "todo.db", bytes);
    std::vector<std::string> due;
    AddLunchAndReadTheDueList(1, due);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, (Folder() / "todo.db").string() + said);
    EXPECT_EQ(boxes[0].caption, "Reminder File Not Saved");
    ASSERT_EQ(due.size(), 2u) << "the file's item and the one added, unsaved";
    EXPECT_EQ(due[1], "12/24/93 - Lunch");
    EXPECT_EQ(DataBytes(), bytes);
    EXPECT_FALSE(HasBackup());
  }
};

TEST_F(KeptFiles, LinesEndingInALineFeedAloneAreShownAndNeverWritten) {
  ExpectShownSaidAndKept(CodePage::Utf8, "93/12/20 first item\n93/12/21 second item\n93/12/22 third item\n",
                         " has lines that end in a line feed alone, which are read as one line; saving would cut "
                         "them. Quillet leaves it as it is: items added in this window are not saved.");
}

TEST_F(KeptFiles, Utf8TextUnderWindows1252IsShownAndNeverWritten) {
  ExpectShownSaidAndKept(CodePage::Windows1252, "93/12/20 \xE6\x97\xA5\xE6\x9C\xAC\r\n",
                         " holds UTF-8 text, and Quillet runs with the Windows-1252 character set (the locale is "
                         "not UTF-8; PLATFORM_CODEPAGE=utf-8 chooses UTF-8); saving would cut its characters. "
                         "Quillet leaves it as it is: items added in this window are not saved.");
}

// The same with the file Debian's python3 makes through its sqlite3 module
// (a real database, pages and schema, not a header alone).
TEST_F(OtherWriters, ARealSqliteDatabaseIsNeverWritten) {
  const std::string make = "/usr/bin/python3 -c \"import sqlite3; c = sqlite3.connect('todo.db'); "
                           "c.execute('create table todo(id integer primary key, text)'); "
                           "c.execute(\\\"insert into todo(text) values ('93/12/24 theirs')\\\"); c.commit()\"";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const std::string database = DataBytes();
  ASSERT_EQ(database.rfind("SQLite format 3", 0), 0u) << "python3 made no SQLite file";
  std::vector<std::string> due;
  Step([] { Key(VK_F5); })
      .Step([] {
        Type("Lunch");
        Key(VK_RETURN);
      })
      .Step([] { Tick(); })
      .Step([&] { due = Rows(P().DueList); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Not a Reminder File");
  EXPECT_EQ(due, (std::vector<std::string>{"12/24/93 - Lunch"}));
  EXPECT_EQ(DataBytes(), database) << "the database changed";
  EXPECT_FALSE(HasBackup());
  EXPECT_FALSE(std::filesystem::exists(Folder() / "todo.tmp"));
}

// A todo.db that cannot even be looked at (here a link to itself, a loop)
// starts as one that cannot be read: no items and no message. A look that
// fails on a tick is no change and never ends the window; the file is read
// at the first tick that can look at it.
TEST_F(OtherWriters, ALookAtTheFileThatFailsIsNoItemsAtTheStartAndNoChangeOnATick) {
  const std::filesystem::path data = Folder() / "todo.db";
  std::filesystem::create_symlink("todo.db", data);
  std::vector<std::string> atStart, once, loopedAgain;
  Step([] { Tick(); })
      .Step([&] {
        atStart = Rows(P().DueList);
        std::filesystem::remove(data);
        WriteDataFile({"93/12/24 Dentist"});
        Tick();
      })
      .Step([&] {
        once = Rows(P().DueList);
        std::filesystem::remove(data);
        std::filesystem::create_symlink("todo.db", data);
        Tick();
      })
      .Step([] { Tick(); })
      .Step([&] { loopedAgain = Rows(P().DueList); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  EXPECT_EQ(atStart, std::vector<std::string>{});
  EXPECT_EQ(once, (std::vector<std::string>{"12/24/93 - Dentist"}));
  EXPECT_EQ(loopedAgain, (std::vector<std::string>{"12/24/93 - Dentist"})) << "a failed look is no change";
}

}  // namespace
}  // namespace reminder_test

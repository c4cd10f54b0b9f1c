// Adding, editing and deleting items through the dialog: what it shows,
// what the store and todo.db / todo.bk hold afterwards, and the messages.
#include "quillet/window/item_selection.h"
#include "quillet/window/tests/reminder_test_support.h"
#include "quillet/resources/quillet_resources.h"
#include "quillet/store/todo_store.h"
#include "platform/kernel/code_page.h"
#include "platform/testing/scoped_code_page.h"

namespace reminder_test {
namespace {

// Reads a control of whichever modal window is open at that moment, so it belongs in a step that
// runs while the dialog is up. The buffer holds 63 bytes and the terminator: enough for 41
// one-byte characters, not for 41 characters of three or four bytes.
std::string Field(int id) {
  char text[64] = {};
  GetDlgItemText(ModalWindow(), id, text, sizeof text);
  return text;
}

// Replaces a field's text with keys, as a user would, starting and ending
// with the focus in the text field: the date field is reached with
// Shift+Tab and left with Tab.
void Retype(int id, const std::string& text) {
  if (id == kDateFieldId) KeyWith(VK_SHIFT, VK_TAB);
  // End puts the caret behind the last character, so that the backspaces reach the whole text. 45
  // of them are more than the 41 characters the text field can hold, and the date is shorter
  // still.
  Key(VK_END);
  for (int i = 0; i < 45; ++i) Key(VK_BACK);
  if (!text.empty()) Type(text);
  if (id == kDateFieldId) Key(VK_TAB);
}

// The texts in store order, copied into strings of their own, so a result can still be compared
// after the store has changed.
std::vector<std::string> StoreTexts() {
  std::vector<std::string> texts;
  const TodoStore& store = Reminder().Store;
  for (int i = 0; i < store.ItemCount(); ++i) texts.emplace_back(store.ItemAt(i).Text());
  return texts;
}

// Asks the list box for the row's rectangle, in the list's client coordinates, and clicks at its
// vertical middle, so the tests depend neither on the row height nor on the font.
void ClickRow(const ItemListBox* list, int row) {
  RECT r{};
  SendMessage(list->HWindow, LB_GETITEMRECT, static_cast<WPARAM>(row), PtrToLParam(&r));
  ClickClient(list->HWindow, 20, (r.top + r.bottom) / 2);
}

class ItemDialogs : public ReminderTest {};

TEST_F(ItemDialogs, AddShowsTheSelectedDateAndStoresTheTypedItem) {
  // The steps fill these locals by reference while Run() plays them, so they must outlive Run();
  // most checks on them come after it.
  std::string title, prompt, date, text;
  bool focusInText = false;
  std::vector<std::string> due, day;
  Step([] { Key(VK_F5); })
      .Step([&] {
        title = WindowText(ModalWindow());
        prompt = Field(kPromptId);
        date = Field(kDateFieldId);
        text = Field(kTextFieldId);
        focusInText = GetFocus() == GetDlgItem(ModalWindow(), kTextFieldId);
        Type("Dentist");
        Key(VK_RETURN);
      })
      .Step([&] {
        // The lists are read one step after Enter, when the dialog has been handled and the new
        // item is in the store.
        due = Rows(P().DueList);
        day = Rows(P().DayList);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(title, "Add Data Item");
  EXPECT_EQ(prompt, "Enter a valid date and to do item.");
  EXPECT_EQ(date, "12/24/93");
  EXPECT_EQ(text, "");
  EXPECT_TRUE(focusInText);
  EXPECT_EQ(due, std::vector<std::string>{"12/24/93 - Dentist"});
  EXPECT_EQ(day, std::vector<std::string>{"12/24/93 - Dentist"});
  EXPECT_EQ(DataBytes(), "93/12/24 Dentist\r\n");
  EXPECT_FALSE(HasBackup());  // the first save has no file to keep

  // A second start adds another; the backup holds the first file.
  Step([] { Key(VK_F5); })
      .Step([] {
        // The date is retyped before the text because Retype expects the focus in the text field
        // and leaves it there, ready for "Party".
        Retype(kDateFieldId, "12/31/93");
        Type("Party");
        Key(VK_RETURN);
      })
      .Step([&] { day = Rows(P().DayList); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(day, std::vector<std::string>{"12/24/93 - Dentist"});  // still the selected day
  EXPECT_EQ(DataBytes(), "93/12/24 Dentist\r\n93/12/31 Party\r\n");
  EXPECT_EQ(BackupBytes(), "93/12/24 Dentist\r\n");
}

struct DateCase {
  const char* typed;
  const char* stored;  // "" when the date is refused
};

TEST_F(ItemDialogs, DatesAreCheckedAndStoredYearFirst) {
  // The separators stay as typed while the groups move: "01-05-93" is stored as "93-01-05". Blanks
  // in a group become zeros, so " 1/ 5/93" ends as "93/01/05". "1/5/93" names a real day but has
  // only six characters, too few for the groups to be moved, and is refused.
  const DateCase cases[] = {
      {"12/31/93", "93/12/31 x"}, {"02/29/92", "92/02/29 x"}, {"02/29/00", "00/02/29 x"},
      {" 1/ 5/93", "93/01/05 x"}, {"01-05-93", "93-01-05 x"}, {"1/5/93", ""},
      {"02/29/93", ""},           {"04/31/93", ""},           {"13/01/93", ""},
      {"00/10/93", ""},           {"", ""},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case is a run of its own in the same folder. A file left by an accepted case would add
    // its item to the next comparison and make the HasDataFile() check of a refused case fail.
    std::filesystem::remove(Folder() / "todo.db");
    boxes.clear();
    std::string reopenedDate;
    Step([] { Key(VK_F5); })
        .Step([&] {
          Retype(kDateFieldId, c.typed);
          Type("x");
          Key(VK_RETURN);
        })
        .Step([&] {
          // Refused: the same dialog again with the entries; then Cancel.
          if (const HWND again = ModalWindow()) {
            reopenedDate = Field(kDateFieldId);
            EXPECT_EQ(WindowText(again), "Add Data Item");
            EXPECT_EQ(Field(kTextFieldId), "x");
            // Without this the reopened dialog would still be up when the exit step comes. For an
            // accepted date there is no modal window and the whole step does nothing.
            Key(VK_ESCAPE);
          }
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    if (*c.stored) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(DataBytes(), std::string(c.stored) + "\r\n");
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "All date inputs must be in the form MM/DD/YY");
      EXPECT_EQ(boxes[0].caption, "Invalid Date");
      EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONASTERISK);
      EXPECT_EQ(reopenedDate, c.typed);
      EXPECT_FALSE(HasDataFile());  // cancelled after the message: nothing written
    }
  }
}

// Three tries in one dialog session: "1/5/93" is too short, "13/05/93" has no such month,
// "01/05/93" is accepted. Each refusal shows one box, hence two boxes.
TEST_F(ItemDialogs, AnInvalidDateCorrectedWritesOnceAndKeepsTheOldFileAsBackup) {
  WriteDataFile({"93/12/20 Cards"});
  Step([] { Key(VK_F5); })
      .Step([] {
        Retype(kDateFieldId, "1/5/93");
        Type("Lunch");
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(Field(kDateFieldId), "1/5/93");
        // Only the date is typed again; the text "Lunch" has to survive both refusals. Retype also
        // relies on the reopened dialog having its focus in the text field.
        Retype(kDateFieldId, "13/05/93");
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(Field(kTextFieldId), "Lunch");
        Retype(kDateFieldId, "01/05/93");
        Key(VK_RETURN);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(DataBytes(), DataFile({"93/01/05 Lunch", "93/12/20 Cards"}));
  // The backup equals the file from before the run, which shows that there was a single save: a
  // second one would have replaced it with a file that already holds "Lunch".
  EXPECT_EQ(BackupBytes(), DataFile({"93/12/20 Cards"}));
}

// Covers two ways out: Escape in the add dialog and WM_CLOSE in the delete dialog. The row is
// clicked first because F9 without a chosen item shows a message box instead of the dialog.
TEST_F(ItemDialogs, CancelChangesAndWritesNothing) {
  WriteDataFile({"93/12/24 Dentist"});
  Step([] { Key(VK_F5); })
      .Step([] {
        Type("Not wanted");
        Key(VK_ESCAPE);
      })
      .Step([] { ClickRow(P().DayList, 0); })
      .Step([] { Key(VK_F9); })
      .Step([] {
        SendMessage(ModalWindow(), WM_CLOSE, 0, 0);  // Close on the system menu
      })
      .Step([] { EXPECT_EQ(StoreTexts(), std::vector<std::string>{"93/12/24 Dentist"}); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataBytes(), DataFile({"93/12/24 Dentist"}));
  // Equal bytes alone would not rule out a save that wrote the same content again; the absence of
  // a backup does.
  EXPECT_FALSE(HasBackup());
}

TEST_F(ItemDialogs, TheTextFieldTakesFortyOneCharacters) {
  const std::string text41(41, 'w');
  Step([] { Key(VK_F5); })
      .Step([&] {
        Type(text41 + "XY");
        Key(VK_RETURN);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataBytes(), "93/12/24 " + text41 + "\r\n");
  // The limit of 41 follows from the line: eight characters of date, one blank and 41 of text make
  // 50.
  EXPECT_EQ(("93/12/24 " + text41).size(), 50u);
}

// Under UTF-8 the field takes 41 characters whatever their bytes (as the
// file's rule counts them), beeps once for each character past them, and
// the item comes back whole in the list and in the edit dialog.
TEST_F(ItemDialogs, TheTextFieldTakesFortyOneCharactersOfAnyScriptAndBeepsPastThem) {
  ScopedCodePage page(CodePage::Utf8);
  // Counts characters, not bytes, and goes round the list as often as needed. For the
  // six-character script, 41 gives six full rounds and the first five characters, so the text ends
  // with the cake and not with a blank.
  auto repeated = [](const std::vector<std::string>& characters, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += characters[i % characters.size()];
    return text;
  };
  const std::vector<std::string> scripts[] = {
      {"\xE6\x9D\xB1"},                                          // 東, three bytes
      {"\xF0\x9F\x8E\x82"},                                      // 🎂, four
      {"\xCE\xA9", "\xD0\x96", "\xE6\x9D\xB1", " ", "\xF0\x9F\x8E\x82", "a"},  // Ω Ж 東 🎂 and ASCII
  };
  for (const std::vector<std::string>& characters : scripts) {
    const std::string text41 = repeated(characters, 41);
    SCOPED_TRACE(text41);
    ASSERT_EQ(CharCount(text41), 41u);
    std::filesystem::remove(Folder() / "todo.db");
    std::filesystem::remove(Folder() / "todo.bk");
    int bellsBefore = 0, bells = 0;
    std::string shown;
    std::vector<std::string> rows;
    Step([] { Key(VK_F5); })
        .Step([&] {
          // The bell count runs on over the cases, so only the difference across the typing step
          // counts.
          bellsBefore = Headless()->Bells();
          Type(repeated(characters, 43));
        })
        .Step([&] {
          bells = Headless()->Bells() - bellsBefore;
          Key(VK_RETURN);
        })
        .Step([&] { rows = Rows(P().DayList); })
        .Step([] { ClickRow(P().DayList, 0); })
        .Step([] { Key(VK_F6); })
        .Step([&] {
          // Field() would cut this text: 41 characters of four bytes are 164 bytes. The string is
          // then shortened to the length returned, which drops the unused zero bytes before the
          // comparison.
          std::string field(256, '\0');
          field.resize(static_cast<std::size_t>(
              GetDlgItemText(ModalWindow(), kTextFieldId, field.data(), static_cast<int>(field.size()))));
          shown = field;
          Key(VK_RETURN);
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(bells, 2) << "a beep for each of the two characters past the limit";
    EXPECT_EQ(DataBytes(), "93/12/24 " + text41 + "\r\n");
    EXPECT_EQ(rows, std::vector<std::string>{"12/24/93 - " + text41});
    EXPECT_EQ(shown, text41) << "the edit dialog shows the whole text";
  }
}

TEST_F(ItemDialogs, EditShowsTheItemAndKeepsThePosition) {
  WriteDataFile({"93/12/24 Bank", "93/12/24 Dentist", "93/12/24 Post office"});
  std::string title, prompt, date, text;
  // All three items fall on the selected day, so row 1 of the day list is also position 1 in the
  // store, "Dentist".
  Step([] { ClickRow(P().DayList, 1); })
      .Step([] { Key(VK_F6); })
      .Step([&] {
        title = WindowText(ModalWindow());
        prompt = Field(kPromptId);
        date = Field(kDateFieldId);
        text = Field(kTextFieldId);
        Retype(kTextFieldId, "Zoo");
        Key(VK_RETURN);
      })
      .Step([] {
        // The store is sorted by text: "Zoo" moves behind "Post office", which takes over position
        // 1.
        EXPECT_EQ(Rows(P().DayList),
                  (std::vector<std::string>{"12/24/93 - Bank", "12/24/93 - Post office", "12/24/93 - Zoo"}));
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 1);  // the position, now another item
        EXPECT_EQ(P().DayList->GetSelIndex(), -1);      // the refresh refilled the day list
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(title, "Edit Data Item");
  EXPECT_EQ(prompt, "Edit date and to do item.");
  EXPECT_EQ(date, "12/24/93");
  EXPECT_EQ(text, "Dentist");
  EXPECT_EQ(DataBytes(), DataFile({"93/12/24 Bank", "93/12/24 Post office", "93/12/24 Zoo"}));
  EXPECT_EQ(BackupBytes(), DataFile({"93/12/24 Bank", "93/12/24 Dentist", "93/12/24 Post office"}));
}

// Changing "Dentist" to "Bank" makes two equal texts, of which the store keeps one. The remembered
// position 1 then lies past the end of a store with one item, and F6 has to answer with the
// message box.
TEST_F(ItemDialogs, EditToTheTextOfAnotherItemLeavesOne) {
  WriteDataFile({"93/12/24 Bank", "93/12/24 Dentist"});
  Step([] { ClickRow(P().DueList, 1); })
      .Step([] { Key(VK_F6); })
      .Step([] {
        Retype(kTextFieldId, "Bank");
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(Reminder().Store.ItemCount(), 1);
        EXPECT_EQ(P().DueList->GetSelIndex(), -1);  // no row 1 any more
        Key(VK_F6);                                  // the position names no item now
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataBytes(), DataFile({"93/12/24 Bank"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "No item to edit.");
}

TEST_F(ItemDialogs, DeleteMovesTheNextRowIntoTheSelectionAndTheLastLeavesNone) {
  WriteDataFile({"93/12/01 a", "93/12/02 b", "93/12/03 c"});
  std::string title, prompt, date, text;
  // The due list is used because these items are dated before the selected day, 24 December. Row 1
  // is "b"; once it is deleted, "c" moves from position 2 to 1.
  Step([] { ClickRow(P().DueList, 1); })
      .Step([] { Key(VK_F9); })
      .Step([&] {
        title = WindowText(ModalWindow());
        prompt = Field(kPromptId);
        date = Field(kDateFieldId);
        text = Field(kTextFieldId);
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(Rows(P().DueList), (std::vector<std::string>{"12/01/93 - a", "12/03/93 - c"}));
        EXPECT_EQ(P().DueList->GetSelIndex(), 1);
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 1);
        // Pressed without another click, so the dialog that opens must be for the row that moved
        // up, "c".
        Key(VK_F9);
      })
      .Step([] {
        EXPECT_EQ(Field(kTextFieldId), "c");
        Key(VK_RETURN);
      })
      .Step([] {
        EXPECT_EQ(Rows(P().DueList), (std::vector<std::string>{"12/01/93 - a"}));
        EXPECT_EQ(P().DueList->GetSelIndex(), -1);
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, -1);
        Key(VK_F9);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(title, "Delete Data Item");
  EXPECT_EQ(prompt, "Ok to delete item or Cancel to abort.");
  EXPECT_EQ(date, "12/02/93");
  EXPECT_EQ(text, "b");
  EXPECT_EQ(DataBytes(), DataFile({"93/12/01 a"}));
  ASSERT_EQ(boxes.size(), 1u);
  // The owner is copied from the box itself and so is not compared here; text, caption and type
  // are.
  EXPECT_EQ(boxes[0], (ShownBox{boxes[0].owner, "No item to delete.", "Deletion Error", MB_OK | MB_ICONHAND}));
}

TEST_F(ItemDialogs, DeleteTakesTheItemItStartedWithEvenWhenTheFieldsChange) {
  WriteDataFile({"93/12/24 Dentist", "93/12/24 Tree"});
  Step([] { ClickRow(P().DayList, 0); })
      .Step([] { Key(VK_F9); })
      .Step([] {
        // Delete checks the date field too: "99/99/99" brings the invalid date box and the dialog
        // again, and nothing is deleted yet.
        Retype(kDateFieldId, "99/99/99");
        Key(VK_RETURN);
      })
      .Step([] {
        // Now the date is valid but names another day, and the text matches no item. OK still
        // removes "Dentist", and "Something else" is not stored.
        Retype(kDateFieldId, "12/25/93");
        Retype(kTextFieldId, "Something else");
        Key(VK_RETURN);
      })
      .Step([] { EXPECT_EQ(Rows(P().DayList), std::vector<std::string>{"12/24/93 - Tree"}); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Invalid Date");
  EXPECT_EQ(DataBytes(), DataFile({"93/12/24 Tree"}));
}

TEST_F(ItemDialogs, AShortItemShowsItsCharactersAsTheyAreInTheDateField) {
  // "93/12" is a prefix of the other line and sorts before it, so it is row 0. With five
  // characters it has no complete date to turn round and no text behind one, so the date field
  // shows it unchanged and the text field is empty.
  WriteDataFile({"93/12", "93/12/24 Dentist"});
  std::string date, text;
  Step([] { ClickRow(P().DueList, 0); })
      .Step([] { Key(VK_F6); })
      .Step([&] {
        date = Field(kDateFieldId);
        text = Field(kTextFieldId);
        Key(VK_ESCAPE);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(date, "93/12");
  EXPECT_EQ(text, "");
}

TEST_F(ItemDialogs, AFullStoreRefusesToAddWithoutOpeningTheDialog) {
  std::vector<std::string> lines;
  // The running number makes every line different, and 10 + i % 20 keeps the day between 10 and
  // 29, always two digits: i = 25 gives "93/11/15 item 25".
  for (int i = 0; i < 1000; ++i) lines.push_back("93/11/" + std::to_string(10 + i % 20) + " item " + std::to_string(i));
  WriteDataFile(lines);
  // Starts at a nonzero value, so the check for 0 passes only if the step really ran and found no
  // modal window.
  HWND modal = 1, main = 0;
  Step([&] {
    main = MainHwnd();
    Key(VK_F5);
  })
      .Step([&] { modal = ModalWindow(); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(modal, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, main);
  EXPECT_EQ(boxes[0].text, "Maximum number of to do items reached.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONHAND);
}

}  // namespace
}  // namespace reminder_test

// The item lists: what each shows, and how a click or a key makes a row
// the selected item.
#include "quillet/window/item_selection.h"
#include "quillet/window/tests/reminder_test_support.h"
#include "quillet/store/day_queries.h"

namespace reminder_test {
namespace {

// Works the two item lists with clicks, drags and keys and checks their rows, their highlights and
// the selection kept in Reminder(). A row number in the due list is also a store position, while a
// day list row has to be added to Counts.DayFirstIndex. Choosing a row in one list removes the
// highlight from the other and records which list was used. Each action ends its step, and its
// effect is read in the following one.
void ClickRow(const ItemListBox* list, int row) {
  RECT r{};
  SendMessage(list->HWindow, LB_GETITEMRECT, static_cast<WPARAM>(row), PtrToLParam(&r));
  ClickClient(list->HWindow, 20, (r.top + r.bottom) / 2);
}

class ItemLists : public ReminderTest {};

TEST_F(ItemLists, DueListShowsEverythingUpToTodayAndDayListTheSelectedDay) {
  // The lines are deliberately out of order, since the lists are expected in text order. The last
  // one is a date with no text.
  WriteDataFile({"94/01/02 After today", "93/12/25 Tomorrow", "93/12/24 Today b", "93/12/24 Today a",
                 "93/12/23 Yesterday", "92/06/01 Long ago", "93/12/24"});
  std::vector<std::string> due, today, yesterday, dueAfterwards;
  Step([&] {
    due = Rows(P().DueList);
    today = Rows(P().DayList);
    Key(VK_F7);
  })
      .Step([&] {
        yesterday = Rows(P().DayList);
        dueAfterwards = Rows(P().DueList);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  // The two later dates are left out. The bare date comes before the other items of its day
  // because its text is the beginning of theirs, and its row has no blank before the dash.
  EXPECT_EQ(due, (std::vector<std::string>{"06/01/92 - Long ago", "12/23/93 - Yesterday", "12/24/93- ",
                                           "12/24/93 - Today a", "12/24/93 - Today b"}));
  EXPECT_EQ(today, (std::vector<std::string>{"12/24/93- ", "12/24/93 - Today a", "12/24/93 - Today b"}));
  EXPECT_EQ(yesterday, (std::vector<std::string>{"12/23/93 - Yesterday"}));
  EXPECT_EQ(dueAfterwards, due);  // a date change never refills the due list
}

// Each case runs the program anew on the same five items, sets a highlight, presses one key and
// reads the result in the next step.
TEST_F(ItemLists, KeysMoveTheHighlightInsideTheListAndSelectItsRow) {
  WriteDataFile({"93/12/01 a", "93/12/02 b", "93/12/03 c", "93/12/04 d", "93/12/05 e"});
  // All five rows fit in the list, so Page Down from 2 goes to 4 and Page Up from 3 to 0. Without
  // a highlight, Up and Down both choose row 0. Home, End and letters leave an existing highlight
  // alone, yet its row still becomes the selected item.
  const struct {
    int from;  // highlighted row before, -1 for none
    UINT key;
    int to;
  } cases[] = {
      {4, VK_DOWN, 4}, {2, VK_NEXT, 4}, {3, VK_PRIOR, 0}, {-1, VK_UP, 0}, {-1, VK_DOWN, 0}, {-1, VK_NEXT, 4},
      {1, VK_DOWN, 2}, {2, VK_UP, 1},   {0, VK_UP, 0},    {2, VK_HOME, 2}, {2, VK_END, 2},
      {-1, 'A', 0},    {3, 'D', 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    // A value no case expects, so a step that did not run cannot pass unnoticed.
    int row = -2;
    ItemSelection selection;
    Step([&] {
      SetFocus(P().DueList->HWindow);
      P().DueList->SetSelIndex(c.from);
      P().DayList->SetSelIndex(0);  // a highlight the key removes (the day list is empty here)
      Key(c.key);
    })
        .Step([&] {
          row = P().DueList->GetSelIndex();
          selection = Reminder().Selection;
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(row, c.to);
    // The due list begins with the first item of the store, so its row and the store position are
    // the same number.
    EXPECT_EQ(selection.SelectedItemIndex, c.to);
    EXPECT_EQ(selection.FocusedList, kDueListFocused);
  }
}

TEST_F(ItemLists, AKeyInAnEmptyListSelectsNothing) {
  WriteDataFile({"93/12/01 a"});
  // Neither starting value is the expected one, so both must be replaced from the program's
  // selection.
  ItemSelection selection{5, 0};
  Step([] { ClickRow(P().DueList, 0); })
      .Step([] {
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 0);
        Key(VK_F8);  // 25 December has no items
      })
      .Step([] {
        SetFocus(P().DayList->HWindow);
        // There is no row to choose, so the key replaces the earlier selection of item 0 with -1
        // and still makes the day list the one in use.
        Key(VK_DOWN);
      })
      .Step([&] { selection = Reminder().Selection; })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(selection.SelectedItemIndex, -1);
  EXPECT_EQ(selection.FocusedList, kDayListFocused);
}

TEST_F(ItemLists, AClickSelectsTheRowsStorePositionAndClearsTheOtherList) {
  std::vector<std::string> lines;
  // One digit is enough for ten items, so text order equals counting order and these take
  // positions 0 to 9. The four items of today follow at 10 to 13.
  for (int i = 0; i < 10; ++i) lines.push_back("93/12/0" + std::to_string(i) + " early " + std::to_string(i));
  for (const char* text : {"a", "b", "c", "d"}) lines.push_back(std::string("93/12/24 ") + text);
  WriteDataFile(lines);
  Step([] { ClickRow(P().DueList, 3); })
      .Step([] {
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 3);
        EXPECT_EQ(Reminder().Selection.FocusedList, kDueListFocused);
        EXPECT_EQ(Reminder().Counts.DayFirstIndex, 10);
        ClickRow(P().DayList, 2);
      })
      .Step([] {
        // Row 2 of the day list plus its first index 10 gives store position 12.
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 12);
        EXPECT_EQ(Reminder().Selection.FocusedList, kDayListFocused);
        EXPECT_EQ(P().DayList->GetSelIndex(), 2);
        EXPECT_EQ(P().DueList->GetSelIndex(), -1);  // one highlight in the two lists
        EXPECT_EQ(GetFocus(), P().DayList->HWindow);
        Key(VK_F8);  // to an empty day: no highlight, the selection stays
      })
      .Step([] {
        EXPECT_EQ(P().DayList->GetCount(), 0);
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 12);
        // A click where there is no row clears the selection, unlike the change to an empty day
        // before it.
        ClickClient(P().DayList->HWindow, 20, 10);
      })
      .Step([] {
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, -1);
        // Dragging with the button held: the row where it is let go is selected.
        const HWND due = P().DueList->HWindow;
        // Both rectangles are fetched before the button goes down, so the press, the move and the
        // release can follow each other directly from row 1 to row 4.
        RECT r1{}, r4{};
        SendMessage(due, LB_GETITEMRECT, 1, PtrToLParam(&r1));
        SendMessage(due, LB_GETITEMRECT, 4, PtrToLParam(&r4));
        MouseDownClient(due, 20, (r1.top + r1.bottom) / 2);
        MouseMoveClient(due, 20, (r4.top + r4.bottom) / 2);
        MouseUpClient(due, 20, (r4.top + r4.bottom) / 2);
      })
      .Step([] {
        EXPECT_EQ(P().DueList->GetSelIndex(), 4);
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 4);
        // A typed character does not move the highlight away from the row chosen.
        Type("9");
      })
      .Step([] {
        EXPECT_EQ(P().DueList->GetSelIndex(), 4);
        EXPECT_EQ(Reminder().Selection.SelectedItemIndex, 4);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace reminder_test

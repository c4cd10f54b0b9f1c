// The main window without a mouse: Tab and Shift+Tab move the focus
// through the nine buttons and the two lists and around; a list reached so
// keeps its keys, its arrows choose the row that edit and delete then act
// on; the function keys, the menu keys, Enter and Escape keep their
// meaning; the focus is drawn where it is.
#include "quillet/window/item_selection.h"
#include "quillet/window/tests/reminder_test_support.h"
#include "quillet/resources/quillet_resources.h"

namespace reminder_test {
namespace {

// The items of these tests, at the start-up date 24 December 1993: the due
// list shows rows 0 to 3, the day list the two of the 24th (store
// positions 2 and 3).
const std::vector<std::string> kItems = {"93/12/22 Two days ago", "93/12/23 Yesterday", "93/12/24 Today a",
                                         "93/12/24 Today b", "93/12/27 Later"};

void ShiftTab() { KeyWith(VK_SHIFT, VK_TAB); }

// Where the keyboard focus is, as a user would name it.
std::string FocusName() {
  const HWND focus = GetFocus();
  if (!focus) return "nothing";
  if (focus == MainHwnd()) return "main window";
  if (focus == P().DayList->HWindow) return "day list";
  if (focus == P().DueList->HWindow) return "due list";
  for (const TButton* button : P().Buttons)
    if (button->HWindow == focus) return WindowText(focus);
  return "another window: " + WindowText(focus);
}

std::string Field(int id) {
  char text[64] = {};
  GetDlgItemText(ModalWindow(), id, text, sizeof text);
  return text;
}

// A step per key, so that each key is handled before the next one comes.
void Keys(ReminderTest& test, const std::vector<std::function<void()>>& keys) {
  for (const auto& key : keys) test.Step(key);
}

std::vector<std::function<void()>> Tabs(int n) { return std::vector<std::function<void()>>(n, [] { Key(VK_TAB); }); }

class KeyboardFocus : public ReminderTest {};

TEST_F(KeyboardFocus, TabVisitsTheButtonsThenTheDayListAndTheDueListAndShiftTabGoesBack) {
  WriteDataFile(kItems);
  std::vector<std::string> forward, backward;
  std::string atStart;
  Step([&] { atStart = FocusName(); });
  for (int i = 0; i < 12; ++i)
    Step([] { Key(VK_TAB); }).Step([&] { forward.push_back(FocusName()); });
  for (int i = 0; i < 12; ++i)
    Step([] { ShiftTab(); }).Step([&] { backward.push_back(FocusName()); });
  Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(atStart, "main window");
  EXPECT_EQ(forward, (std::vector<std::string>{"F1 Help", "F2 Return", "F3 Prev Mon", "F4 Next Mon", "F5 Add",
                                               "F6 Edit", "F7 Prev Day", "F8 Next Day", "F9 Del", "day list",
                                               "due list", "F1 Help"}));
  EXPECT_EQ(backward, (std::vector<std::string>{"due list", "day list", "F9 Del", "F8 Next Day", "F7 Prev Day",
                                                "F6 Edit", "F5 Add", "F4 Next Mon", "F3 Prev Mon", "F2 Return",
                                                "F1 Help", "due list"}));
}

TEST_F(KeyboardFocus, FromTheMainWindowItselfShiftTabGoesToTheLastStopTheDueList) {
  WriteDataFile(kItems);
  std::string focus;
  Step([] { ShiftTab(); }).Step([&] { focus = FocusName(); }).Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(focus, "due list");
}

// A list reached by keyboard: its arrows choose the row, and F6 or F9 open
// the dialog with that row's item. Tab alone chooses nothing (only a click
// or a key in the list does), so Edit still says there is no item.
struct ChooseCase {
  std::string name;
  std::vector<std::function<void()>> keys;  // from the main window itself
  std::string focus;                        // where the keys left the focus
  int dueRow, dayRow;                       // highlighted rows
  int selected;                             // SelectedItemIndex
  WORD focusedList;
  UINT command;  // then pressed
  std::string dialog, date, text;
  std::vector<std::string> boxes;
};

TEST_F(KeyboardFocus, ArrowsInAListReachedByTabChooseTheRowThatEditAndDeleteOpen) {
  const auto down = [] { Key(VK_DOWN); };
  std::vector<std::function<void()>> dueTwoDown = {ShiftTab, down, down};
  std::vector<std::function<void()>> dayDown = Tabs(10);
  dayDown.push_back(down);
  std::vector<std::function<void()>> dueThreeDown = {ShiftTab, down, down, down};
  const std::vector<ChooseCase> cases = {
      {"due list, two rows down, F6", dueTwoDown, "due list", 1, -1, 1, kDueListFocused, VK_F6, "Edit Data Item",
       "12/23/93", "Yesterday", {}},
      {"day list, a row down, F6", dayDown, "day list", -1, 0, 2, kDayListFocused, VK_F6, "Edit Data Item",
       "12/24/93", "Today a", {}},
      {"due list, three rows down, F9", dueThreeDown, "due list", 2, -1, 2, kDueListFocused, VK_F9,
       "Delete Data Item", "12/24/93", "Today a", {}},
      {"due list by Tab only, F6", {ShiftTab}, "due list", -1, -1, -1, kNoListFocused, VK_F6, "", "", "",
       {"No item to edit."}},
      {"day list by Tab only, F9", Tabs(10), "day list", -1, -1, -1, kNoListFocused, VK_F9, "", "", "",
       {"No item to delete."}},
  };
  for (const ChooseCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile(kItems);
    const std::string before = DataBytes();
    boxes.clear();
    std::string focus, dialog, date, text;
    int dueRow = -2, dayRow = -2;
    ItemSelection selection{-2, 99};
    Keys(*this, c.keys);
    Step([&] {
      focus = FocusName();
      dueRow = P().DueList->GetSelIndex();
      dayRow = P().DayList->GetSelIndex();
      selection = Reminder().Selection;
      Key(c.command);
    })
        .Step([&] {
          if (const HWND modal = ModalWindow()) {
            dialog = WindowText(modal);
            date = Field(kDateFieldId);
            text = Field(kTextFieldId);
            Key(VK_ESCAPE);
          }
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(dueRow, c.dueRow);
    EXPECT_EQ(dayRow, c.dayRow);
    EXPECT_EQ(selection.SelectedItemIndex, c.selected);
    EXPECT_EQ(selection.FocusedList, c.focusedList);
    EXPECT_EQ(dialog, c.dialog);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(text, c.text);
    std::vector<std::string> shown;
    for (const ShownBox& b : boxes) shown.push_back(b.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(DataBytes(), before) << "the dialog was cancelled";
  }
}

// F8 and the menu's Next Month act wherever Tab has put the focus, and
// leave it there.
TEST_F(KeyboardFocus, FunctionKeysAndMenuKeysKeepTheirMeaningWhereverTabPutTheFocus) {
  WriteDataFile(kItems);
  struct Place {
    int tabs;
    std::string focus;
  };
  const std::vector<Place> places = {{0, "main window"}, {3, "F3 Prev Mon"}, {10, "day list"}, {11, "due list"}};
  for (const Place& place : places) {
    SCOPED_TRACE(place.focus);
    std::string afterKey, afterMenu, focusAfterKey, focusAfterMenu;
    Keys(*this, Tabs(place.tabs));
    Step([] { Key(VK_F8); })
        .Step([&] {
          afterKey = SelectedDayTitle();
          focusAfterKey = FocusName();
          KeyWith(VK_MENU, 'M');
        })
        .Step([] { Type("N"); })  // Next Month
        .Step([&] {
          afterMenu = SelectedDayTitle();
          focusAfterMenu = FocusName();
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(afterKey, "1993 Sat. Dec. 25");
    EXPECT_EQ(afterMenu, "1994 Tue. Jan. 25");
    EXPECT_EQ(focusAfterKey, place.focus);
    EXPECT_EQ(focusAfterMenu, place.focus);
  }
}

// Enter presses the button that has the focus and nothing else; Escape
// closes nothing; in a list both are key presses of the list, as they
// always were (no highlighted row: the first is highlighted and chosen).
// The arrows on a button leave the focus on it.
struct KeyCase {
  std::string name;
  int tabs;
  UINT key;
  std::string title;  // of the selected-day pane afterwards
  int dueRow, dayRow;
  int selected;
  std::string focus;
};

TEST_F(KeyboardFocus, EnterEscapeAndArrowsDoOnlyWhatTheyDidOrPressTheFocusedButton) {
  const std::string today = "1993 Fri. Dec. 24";
  const std::vector<KeyCase> cases = {
      {"Enter on the main window", 0, VK_RETURN, today, -1, -1, -1, "main window"},
      {"Escape on the main window", 0, VK_ESCAPE, today, -1, -1, -1, "main window"},
      {"Enter on F8 Next Day", 8, VK_RETURN, "1993 Sat. Dec. 25", -1, -1, -1, "F8 Next Day"},
      {"Escape on F8 Next Day", 8, VK_ESCAPE, today, -1, -1, -1, "F8 Next Day"},
      {"Enter in the due list", 11, VK_RETURN, today, 0, -1, 0, "due list"},
      {"Escape in the day list", 10, VK_ESCAPE, today, -1, 0, 2, "day list"},
      {"Down on F9 Del", 9, VK_DOWN, today, -1, -1, -1, "F9 Del"},
      {"Right on F9 Del", 9, VK_RIGHT, today, -1, -1, -1, "F9 Del"},
      {"Up on F1 Help", 1, VK_UP, today, -1, -1, -1, "F1 Help"},
      {"Left on F5 Add", 5, VK_LEFT, today, -1, -1, -1, "F5 Add"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile(kItems);
    boxes.clear();
    helpCalls.clear();
    std::string title, focus, modal;
    int dueRow = -2, dayRow = -2, selected = -2;
    bool mainWindowOpen = false;
    Keys(*this, Tabs(c.tabs));
    Step([&] { Key(c.key); })
        .Step([&] {
          mainWindowOpen = MainHwnd() && IsWindowVisible(MainHwnd());
          if (const HWND w = ModalWindow()) {
            modal = WindowText(w);
            Key(VK_ESCAPE);
          }
          title = SelectedDayTitle();
          focus = FocusName();
          dueRow = P().DueList->GetSelIndex();
          dayRow = P().DayList->GetSelIndex();
          selected = Reminder().Selection.SelectedItemIndex;
        })
        .Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(mainWindowOpen);
    EXPECT_EQ(modal, "");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(helpCalls.empty());
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(dueRow, c.dueRow);
    EXPECT_EQ(dayRow, c.dayRow);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(focus, c.focus);
  }
}

// The Shift of Shift+Tab reaches the list first, and a key in a list makes
// its highlighted row (row 0 when none) the chosen one: leaving a list
// backwards chooses there, as any key pressed in it always did.
TEST_F(KeyboardFocus, LeavingAListWithShiftTabChoosesItsHighlightedRow) {
  WriteDataFile(kItems);
  std::string focus;
  int dueRow = -2;
  ItemSelection selection{-2, 99};
  Keys(*this, Tabs(11));
  Step([] { ShiftTab(); })
      .Step([&] {
        focus = FocusName();
        dueRow = P().DueList->GetSelIndex();
        selection = Reminder().Selection;
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(focus, "day list");
  EXPECT_EQ(dueRow, 0);
  EXPECT_EQ(selection.SelectedItemIndex, 0);
  EXPECT_EQ(selection.FocusedList, kDueListFocused);
}

// Each activation puts the focus on the main window itself, after a dialog
// too: Tab then starts again from the first button, and the row chosen
// before stays chosen.
TEST_F(KeyboardFocus, AfterTheDialogTheFocusIsOnTheMainWindowAndTabStartsAgain) {
  WriteDataFile(kItems);
  std::string afterDialog, afterTab;
  int selected = -2;
  Step([] { ShiftTab(); })
      .Step([] { Key(VK_DOWN); })
      .Step([] { Key(VK_F6); })
      .Step([] { Key(VK_ESCAPE); })
      .Step([&] {
        afterDialog = FocusName();
        Key(VK_TAB);
      })
      .Step([&] {
        afterTab = FocusName();
        selected = Reminder().Selection.SelectedItemIndex;
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(afterDialog, "main window");
  EXPECT_EQ(afterTab, "F1 Help");
  EXPECT_EQ(selected, 0);
}

std::vector<COLORREF> Pixels(HWND hwnd, RECT r) {
  FlushDisplay();
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(ClientPixel(hwnd, x, y));
  return out;
}

int Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

RECT ClientOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

RECT RowRect(HWND list, int row) {
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), PtrToLParam(&r));
  return r;
}

// A focus rectangle round the caption of the focused button, and round the
// first row of a list reached by Tab (the row Down then chooses); the
// screenshot shows the list's focus on its chosen row.
TEST_F(KeyboardFocus, TheFocusIsDrawnOnTheButtonAndOnTheListRow) {
  WriteDataFile(kItems);
  std::vector<COLORREF> buttonBefore, buttonFocused, buttonAfter, rowBefore, rowFocused;
  Step([&] {
    buttonBefore = Pixels(P().Buttons[5]->HWindow, ClientOf(P().Buttons[5]->HWindow));
    rowBefore = Pixels(P().DueList->HWindow, RowRect(P().DueList->HWindow, 0));
  });
  Keys(*this, Tabs(6));
  Step([&] {
    EXPECT_EQ(FocusName(), "F6 Edit");
    buttonFocused = Pixels(P().Buttons[5]->HWindow, ClientOf(P().Buttons[5]->HWindow));
  });
  Keys(*this, Tabs(5));
  Step([&] {
    EXPECT_EQ(FocusName(), "due list");
    buttonAfter = Pixels(P().Buttons[5]->HWindow, ClientOf(P().Buttons[5]->HWindow));
    rowFocused = Pixels(P().DueList->HWindow, RowRect(P().DueList->HWindow, 0));
    Key(VK_DOWN);
  })
      .Step([] { Key(VK_DOWN); })
      .Step([] {
        FlushDisplay();
        std::string error;
        EXPECT_TRUE(SaveWindowPng(MainHwnd(), std::string(SCREENSHOT_DIR) + "/reminder-keyboard-focus.png", &error))
            << error;
      })
      .Exit();
  std::filesystem::create_directories(SCREENSHOT_DIR);
  EXPECT_EQ(Run(), 0);
  // A dotted rectangle round "F6 Edit": some 60 pixels at the least.
  EXPECT_GT(Differences(buttonBefore, buttonFocused), 40);
  EXPECT_EQ(Differences(buttonBefore, buttonAfter), 0) << "the button looks as before once the focus has left";
  EXPECT_GT(Differences(rowBefore, rowFocused), 200) << "a dotted rectangle round the whole first row";
}

}  // namespace
}  // namespace reminder_test

// The references to the main window's children, kept for the whole run:
// the nine buttons, the four captioned panes, the clock pane and the two
// item lists. Set while the main window is built (the lists when their
// panes' windows are created). A pane or list knows its role by comparing
// itself with these references.
#pragma once

#include <array>

class TButton;
class CalendarPane;
class ClockPane;
class ItemListBox;

struct MainWindowParts {
  std::array<TButton*, 9> Buttons{};
  CalendarPane* SelectedMonthPane = nullptr;
  CalendarPane* NextMonthPane = nullptr;
  CalendarPane* SelectedDayPane = nullptr;
  CalendarPane* TodayPane = nullptr;
  ClockPane* Clock = nullptr;
  ItemListBox* DueList = nullptr;
  ItemListBox* DayList = nullptr;
};

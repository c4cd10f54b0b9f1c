// ReminderState: everything the reminder keeps for the length of a run, in
// one object that the application object (ReminderApp) makes and owns. The
// model's parts (calendar, store, day counts) are plain objects of the
// model; the rest belongs to the windows:
//   Calendar, Store, Counts   SelectedDate and Today, the items, the day runs
//   DataFile                  which version of todo.db the store holds
//   Selection, Fields         the item edit and delete act on, the dialog fields
//   Parts                     the references to the main window's children
//   SelectedGrid, NextGrid    what the last paint of each month pane drew
//   ClockChars                the clock's HH:MM:SS, empty before the first tick
//   CalendarFont              the month panes' font, released with the state
// The windows are given the state when they are made; a test makes a fresh
// one for a unit under test, or reaches the running program's through its
// application object.
#pragma once

#include "platform/platform.h"
#include "quillet/calendar/calendar_state.h"
#include "quillet/store/data_file.h"
#include "quillet/store/day_queries.h"
#include "quillet/store/todo_store.h"
#include "quillet/window/item_fields.h"
#include "quillet/window/item_selection.h"
#include "quillet/window/main_window_parts.h"
#include "quillet/window/month_grid_layout.h"

struct ReminderState {
  ReminderState() = default;
  ReminderState(const ReminderState&) = delete;
  ReminderState& operator=(const ReminderState&) = delete;
  ~ReminderState();

  CalendarState Calendar;
  TodoStore Store;
  DataFileState DataFile;            // the version of todo.db the store holds
  bool ForeignFileReported = false;  // the message box about a foreign todo.db was shown
  bool KeptFileReported = false;     // the one about a todo.db that cannot be saved was shown
  DayCounts Counts;
  ItemSelection Selection;
  ItemFields Fields;
  MainWindowParts Parts;
  MonthGridLayout SelectedGrid;  // zero until the first paint of its pane
  MonthGridLayout NextGrid;
  char ClockChars[9] = "";  // HH:MM:SS and a NUL
  HFONT CalendarFont = 0;
};

#include "mainwindow/quillet_start.h"

#include "calendar/calendar_state.h"
#include "mainwindow/calendar_font.h"
#include "mainwindow/clock_pane.h"
#include "mainwindow/item_fields.h"
#include "mainwindow/item_selection.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/month_painter.h"
#include "mainwindow/reminder_app.h"
#include "store/data_file.h"
#include "store/day_queries.h"

namespace {

// The window state of a run starts empty: no panes, no grid painted yet, a
// blank clock, empty dialog fields.
void ClearWindowState() {
  Parts() = MainWindowParts{};
  ResetMonthGrids();
  ClearClockText();
  Fields() = ItemFields{};
}

}  // namespace

int QuilletMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  ClearWindowState();
  LoadStore();
  InitialiseCalendar();
  CreateCalendarFont();
  UpdateDayCounts();
  Selection() = ItemSelection{};  // SelectedItemIndex -1, no list focused
  {
    // The one application object of the run, never on the heap.
    ReminderApp reminder(instance, previousInstance, commandLine, showCommand);
    reminder.Initialize();
    reminder.Run();
  }
  ClearWindowState();
  DeleteCalendarFont();
  return 0;
}

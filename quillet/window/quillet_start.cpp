#include "quillet/window/quillet_start.h"

#include "quillet/calendar/calendar_state.h"
#include "quillet/window/calendar_font.h"
#include "quillet/window/clock_pane.h"
#include "quillet/window/item_fields.h"
#include "quillet/window/item_selection.h"
#include "quillet/window/main_window_parts.h"
#include "quillet/window/month_painter.h"
#include "quillet/window/reminder_app.h"
#include "quillet/store/data_file.h"
#include "quillet/store/day_queries.h"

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

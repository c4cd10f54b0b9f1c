#include "quillet/window/quillet_start.h"

#include "quillet/calendar/calendar_state.h"
#include "quillet/store/data_file.h"
#include "quillet/store/day_queries.h"
#include "quillet/window/calendar_font.h"
#include "quillet/window/reminder_app.h"
#include "quillet/window/reminder_state.h"

int QuilletMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  // The one application object of the run, never on the heap. It makes the
  // run state empty (no panes, no grid painted yet, a blank clock, empty
  // dialog fields, no item selected) and releases it at the end.
  ReminderApp reminder(instance, previousInstance, commandLine, showCommand);
  ReminderState& state = reminder.State();
  LoadStore(state.Store, state.DataFile);
  InitialiseCalendar(state.Calendar);
  CreateCalendarFont(state);
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  reminder.Initialize();
  reminder.Run();
  return 0;
}

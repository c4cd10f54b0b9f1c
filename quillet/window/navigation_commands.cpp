// The five date commands of MainWindow: each moves the selected date one
// step and ends in Refresh, which repairs the date and redraws.
#include "quillet/calendar/navigation.h"
#include "quillet/window/main_window.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"

namespace {

void Step(ReminderState& state, void (*move)(CalendarState&)) {
  move(state.Calendar);
  Refresh(state);
}

}  // namespace

void MainWindow::PreviousMonthCommand(TMessage&) { Step(State, PreviousMonth); }

void MainWindow::NextMonthCommand(TMessage&) { Step(State, NextMonth); }

void MainWindow::PreviousDayCommand(TMessage&) { Step(State, PreviousDay); }

void MainWindow::NextDayCommand(TMessage&) { Step(State, NextDay); }

void MainWindow::ReturnCommand(TMessage&) { Step(State, ReturnToToday); }

// The five date commands of MainWindow: each moves the selected date one
// step and ends in Refresh, which repairs the date and redraws.
#include "quillet/calendar/navigation.h"
#include "quillet/window/main_window.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"

void MainWindow::PreviousMonthCommand(TMessage&) {
  PreviousMonth(State.Calendar);
  Refresh(State);
}

void MainWindow::NextMonthCommand(TMessage&) {
  NextMonth(State.Calendar);
  Refresh(State);
}

void MainWindow::PreviousDayCommand(TMessage&) {
  PreviousDay(State.Calendar);
  Refresh(State);
}

void MainWindow::NextDayCommand(TMessage&) {
  NextDay(State.Calendar);
  Refresh(State);
}

void MainWindow::ReturnCommand(TMessage&) {
  ReturnToToday(State.Calendar);
  Refresh(State);
}

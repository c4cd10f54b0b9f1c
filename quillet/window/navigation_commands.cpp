// The five date commands of MainWindow: each moves the selected date one
// step and ends in Refresh, which repairs the date and redraws.
#include "quillet/calendar/navigation.h"
#include "quillet/window/main_window.h"
#include "quillet/window/refresh.h"

void MainWindow::PreviousMonthCommand(TMessage&) {
  PreviousMonth();
  Refresh();
}

void MainWindow::NextMonthCommand(TMessage&) {
  NextMonth();
  Refresh();
}

void MainWindow::PreviousDayCommand(TMessage&) {
  PreviousDay();
  Refresh();
}

void MainWindow::NextDayCommand(TMessage&) {
  NextDay();
  Refresh();
}

void MainWindow::ReturnCommand(TMessage&) {
  ReturnToToday();
  Refresh();
}

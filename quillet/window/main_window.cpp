#include "quillet/window/main_window.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "quillet/calendar/calendar_state.h"
#include "quillet/window/calendar_pane.h"
#include "quillet/window/clock_pane.h"
#include "quillet/window/data_file_watch.h"
#include "quillet/window/main_window_layout.h"
#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/icons.h"
#include "quillet/resources/quillet_resources.h"

namespace {

HINSTANCE ProgramInstance() { return Application ? Application->hInstance : 0; }

CalendarPane* MakePane(ReminderState& state, TWindow* parent, const char* title, const PanePlace& place) {
  return new CalendarPane(state, parent, title, place.X, place.Y, place.W, place.H);
}

// A dialog or message box that this window owns runs the loop the program
// is in: it stays above the raised window and keeps the keyboard, or the
// program would look stuck behind its own disabled window.
void KeepOwnedWindowsOnTop(HWND owner) {
  std::vector<HWND> owned;  // top of the z-order first
  for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) owned.push_back(w);
  if (owned.empty()) return;
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringWindowToTop(*it);
  SetActiveWindow(owned.front());
}

}  // namespace

BEGIN_MESSAGE_TABLE(MainWindow, TWindow)
  ON_MESSAGE(WM_SETFOCUS, WMSetFocus)
  ON_MESSAGE(WM_TIMER, WMTimer)
  ON_MESSAGE(RestoreMessage, WMRestore)
  ON_COMMAND(ids::kHelp, HelpCommand)
  ON_COMMAND(ids::kPreviousMonth, PreviousMonthCommand)
  ON_COMMAND(ids::kNextMonth, NextMonthCommand)
  ON_COMMAND(ids::kAdd, AddCommand)
  ON_COMMAND(ids::kEdit, EditCommand)
  ON_COMMAND(ids::kPreviousDay, PreviousDayCommand)
  ON_COMMAND(ids::kNextDay, NextDayCommand)
  ON_COMMAND(ids::kDelete, DeleteCommand)
  ON_COMMAND(ids::kReturn, ReturnCommand)
  ON_CHILD(ids::kHelp, ButtonCommand)
  ON_CHILD(ids::kPreviousMonth, ButtonCommand)
  ON_CHILD(ids::kNextMonth, ButtonCommand)
  ON_CHILD(ids::kAdd, ButtonCommand)
  ON_CHILD(ids::kEdit, ButtonCommand)
  ON_CHILD(ids::kPreviousDay, ButtonCommand)
  ON_CHILD(ids::kNextDay, ButtonCommand)
  ON_CHILD(ids::kDelete, ButtonCommand)
  ON_CHILD(ids::kReturn, ButtonCommand)
END_MESSAGE_TABLE

MainWindow::MainWindow(ReminderState& state) : TWindow(nullptr, texts::kMainWindowTitle), State(state) {
  Attr.Style = WS_OVERLAPPEDWINDOW;
  Attr.ExStyle = 0;
  Attr.X = kMainWindowX;
  Attr.Y = kMainWindowY;
  Attr.W = kMainWindowWidth;
  Attr.H = kMainWindowHeight;
  Attr.Menu = LoadMenu(ProgramInstance(), kMainMenuName);
  // Tab and Shift+Tab move the focus through the buttons and the two lists.
  EnableKBHandler();

  // Children are created in construction order: the buttons, then the panes.
  MainWindowParts& parts = State.Parts;
  static_assert(std::size(kButtonPlaces) == std::tuple_size_v<decltype(parts.Buttons)>);
  for (std::size_t i = 0; i < std::size(kButtonPlaces); ++i) {
    const ButtonPlace& place = kButtonPlaces[i];
    const char* caption = FindReminderCommand(place.Id)->ButtonText;
    auto* button = new TButton(this, static_cast<int>(place.Id), caption, place.X, place.Y, kButtonWidth,
                               kButtonHeight, true);
    button->Attr.Style = kButtonStyle;
    parts.Buttons[i] = button;
  }
  const CalendarState& cal = State.Calendar;
  parts.SelectedMonthPane = MakePane(State, this, texts::kSelectedMonthTitle, kSelectedMonthPlace);
  parts.NextMonthPane = MakePane(State, this, texts::kNextMonthTitle, kNextMonthPlace);
  parts.SelectedDayPane = MakePane(State, this, cal.SelectedCaption.Str().c_str(), kSelectedDayPlace);
  parts.TodayPane = MakePane(State, this, cal.TodayCaption.Str().c_str(), kTodayPlace);
  parts.Clock = new ClockPane(State, this, kClockPlace.X, kClockPlace.Y, kClockPlace.W, kClockPlace.H);
}

const char* MainWindow::GetClassName() { return kReminderClassName; }

void MainWindow::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = IDC_ARROW;
  wc.hIcon = LoadIcon(ProgramInstance(), kIconName);
  wc.hbrBackground = kMainWindowBackground;
  wc.lpszMenuName = nullptr;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
}

// Every activation puts the focus here; setting the same timer again
// restarts its period, so there is only ever one clock timer.
void MainWindow::WMSetFocus(TMessage&) {
  if (SetTimer(HWindow, ids::kClockTimer, ids::kClockPeriodMs, nullptr) == 0) {
    MessageBox(HWindow, texts::kNoTimersText, texts::kNoTimersCaption, MB_OK);
    std::fflush(nullptr);
    std::exit(1);
  }
}

// The clock's tick also looks whether another program changed todo.db.
void MainWindow::WMTimer(TMessage&) {
  UpdateClock(State);
  WatchDataFile(State, HWindow);
}

void MainWindow::WMRestore(TMessage&) {
  ShowWindow(HWindow, SW_SHOWNORMAL);
  BringWindowToTop(HWindow);
  KeepOwnedWindowsOnTop(HWindow);
}

// A button does what its command does: the handler of the command with the
// button's id runs with the same message; the notification is not examined.
void MainWindow::ButtonCommand(TMessage& msg) { PerformCommand(msg.WParam, msg); }

void MainWindow::HelpCommand(TMessage&) { WinHelp(HWindow, texts::kHelpFile, HELP_INDEX, 0); }

/*
 * Routes the messages of one window class shared by four panes. Each handler compares this with
 * the pointers in State.Parts; work for a month pane goes to a free function along with a flag
 * that is true for the next month, and mouse, describe and action messages of other panes go to
 * DefWndProc. The pointers for the day panes must be stored before SetupWindow runs, or no list is
 * made.
 */
#include "quillet/window/calendar_pane.h"

#include "quillet/window/item_list_box.h"
#include "quillet/window/month_painter.h"
#include "quillet/window/month_pane_description.h"
#include "quillet/window/month_pane_click.h"
#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_state.h"

namespace {
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;  // 0x50C40000
}  // namespace

BEGIN_MESSAGE_TABLE(CalendarPane, TWindow)
  ON_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
  ON_MESSAGE(WM_GETOBJECT, WMGetObject)
  ON_MESSAGE(WM_ACCESSIBLEACTION, WMAccessibleAction)
END_MESSAGE_TABLE

CalendarPane::CalendarPane(ReminderState& state, TWindow* parent, const char* title, int x, int y, int w, int h)
    : TWindow(parent, title), State(state) {
  Attr.Style = kPaneStyle;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

const char* CalendarPane::GetClassName() { return kReminderClassName; }

void CalendarPane::SetupWindow() {
  TWindow::SetupWindow();
  MainWindowParts& parts = State.Parts;
  // The list is made and its window created now, not with the platform's
  // creation of child windows, so that it is filled before anything paints.
  if (this == parts.TodayPane) {
    parts.DueList = new ItemListBox(State, this, ids::kDueList);
    parts.DueList->Create();
  } else if (this == parts.SelectedDayPane) {
    parts.DayList = new ItemListBox(State, this, ids::kDayList);
    parts.DayList->Create();
  }
}

// A day pane matches neither branch and draws nothing here.
void CalendarPane::Paint(HDC dc, PAINTSTRUCT&) {
  if (this == State.Parts.SelectedMonthPane) PaintSelectedMonth(State, dc);
  else if (this == State.Parts.NextMonthPane) PaintNextMonth(State, dc);
}

void CalendarPane::WMLButtonDown(TMessage& msg) {
  const MainWindowParts& parts = State.Parts;
  // The low word of LParam is x and the high word y, both from the client area's corner.
  if (this == parts.SelectedMonthPane || this == parts.NextMonthPane)
    MonthPaneClick(State, this == parts.NextMonthPane, msg.LParamLo(), msg.LParamHi());
  else
    DefWndProc(msg);
}

void CalendarPane::WMGetObject(TMessage& msg) {
  const MainWindowParts& parts = State.Parts;
  auto* description = LParamTo<AccessibleDescription>(msg.LParam);
  // A null LParam leaves nowhere to write the description, so even a month pane answers by default
  // then.
  if (!description || (this != parts.SelectedMonthPane && this != parts.NextMonthPane)) {
    DefWndProc(msg);
    return;
  }
  *description = DescribeMonthPane(State, this == parts.NextMonthPane);
  msg.Result = TRUE;
}

void CalendarPane::WMAccessibleAction(TMessage& msg) {
  const MainWindowParts& parts = State.Parts;
  if (this != parts.SelectedMonthPane && this != parts.NextMonthPane) {
    DefWndProc(msg);
    return;
  }
  // WParam carries the element number; the sender gets TRUE only if the click function reports
  // success.
  msg.Result = ClickMonthPaneElement(State, this == parts.NextMonthPane, static_cast<int>(msg.WParam)) ? TRUE : FALSE;
}

// CalendarPane: the class of the four captioned panes (selected month,
// next month, selected day, today). Each operation first finds out which
// pane it runs for by comparing itself with the stored references (the
// Parts of the run state):
//   set-up     the day panes create their item list at once
//   paint      the month panes draw their calendar
//   left click the month panes select the day under the pointer
//   describe   the month panes tell a screen reader their days
#pragma once

#include "platform/platform.h"

struct ReminderState;

class CalendarPane : public TWindow {
 public:
  // Captioned, sizable, visible child at x, y, width by height pixels.
  CalendarPane(ReminderState& state, TWindow* parent, const char* title, int x, int y, int w, int h);

  void SetupWindow() override;
  void Paint(HDC dc, PAINTSTRUCT& ps) override;
  const char* GetClassName() override;

 protected:
  void WMLButtonDown(TMessage& msg);
  // The month panes describe their calendar to a screen reader
  // (month_pane_description.h) and do a day's action; the day panes are
  // described by their caption and list.
  void WMGetObject(TMessage& msg);
  void WMAccessibleAction(TMessage& msg);

  DECLARE_MESSAGE_TABLE(CalendarPane)

 private:
  ReminderState& State;
};

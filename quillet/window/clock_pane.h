// ClockPane: the bordered box at the lower right that shows the time of day
// as HH:MM:SS in dark blue, centred on x 50. UpdateClock, run on every
// timer message of the main window, rebuilds ClockText from the system
// clock and repaints the pane before it returns. Blank until the first tick.
#pragma once

#include <string_view>

#include "platform/platform.h"

struct ReminderState;

class ClockPane : public TWindow {
 public:
  ClockPane(ReminderState& state, TWindow* parent, int x, int y, int w, int h);

  void Paint(HDC dc, PAINTSTRUCT& ps) override;
  const char* GetClassName() override;

 private:
  // A screen reader reads the pane as a label with the time it shows.
  void WMGetObject(TMessage& msg);
  DECLARE_MESSAGE_TABLE(ClockPane)

  ReminderState& State;
};

inline constexpr COLORREF kClockTextColor = RGB(0, 0, 136);

void UpdateClock(ReminderState& state);
// The text shown: 8 characters, or empty before the first tick.
std::string_view ClockText(const ReminderState& state);

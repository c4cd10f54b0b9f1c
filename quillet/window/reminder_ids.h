// The numbers the reminder's parts agree on: the commands (with their menu
// items, keys and buttons in quillet/resources/reminder_commands.h), the
// list ids, the clock timer and the message a second start broadcasts.
#pragma once

#include "platform/platform.h"
#include "quillet/resources/reminder_commands.h"

namespace ids {

inline constexpr int kDueList = 501;
inline constexpr int kDayList = 502;

inline constexpr UINT kClockTimer = 1;
inline constexpr UINT kClockPeriodMs = 200;

}  // namespace ids

// Broadcast by a second start: the running copy restores and raises its
// main window. In the private range from WM_USER on; no data.
inline constexpr UINT RestoreMessage = 0x1000;

// The window class of the main window, which the panes share: registered
// with the main window, so every pane takes its attributes (the menu-colour
// background among them).
inline constexpr const char* kReminderClassName = "QuilletWindow";

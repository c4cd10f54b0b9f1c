// The numbers the reminder's parts agree on: commands (the buttons carry
// the same ids), the list ids, the clock timer and the message a second
// start broadcasts.
#pragma once

#include "platform/platform.h"

namespace ids {

inline constexpr UINT kHelp = 201;
inline constexpr UINT kPreviousMonth = 202;
inline constexpr UINT kNextMonth = 203;
inline constexpr UINT kAdd = 204;
inline constexpr UINT kEdit = 205;
inline constexpr UINT kPreviousDay = 206;
inline constexpr UINT kNextDay = 207;
inline constexpr UINT kDelete = 208;
inline constexpr UINT kReturn = 209;
inline constexpr UINT kExit = CM_EXIT;  // 24340, the class library's exit command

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

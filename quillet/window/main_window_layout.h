// Where the main window's children go, in client coordinates of the main
// window, in the order they are created (buttons first, then panes).
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "quillet/resources/reminder_commands.h"

// A button of command `Id`, captioned with that command's button text.
struct ButtonPlace {
  UINT Id;
  int X;
  int Y;
};

inline constexpr int kButtonWidth = 100;
inline constexpr int kButtonHeight = 20;
inline constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;  // 0x50030001

inline constexpr ButtonPlace kButtonPlaces[] = {
    {ids::kHelp, 10, 380},        {ids::kReturn, 120, 380}, {ids::kPreviousMonth, 230, 380},
    {ids::kNextMonth, 340, 380},  {ids::kAdd, 450, 380},    {ids::kEdit, 10, 410},
    {ids::kPreviousDay, 120, 410}, {ids::kNextDay, 230, 410}, {ids::kDelete, 340, 410},
};

// Every command with a button text has one place, and every place one such
// command.
constexpr bool EachButtonHasOnePlace() {
  std::size_t buttons = 0;
  for (const ReminderCommand& command : kReminderCommands)
    if (command.ButtonText) ++buttons;
  if (buttons != std::size(kButtonPlaces)) return false;
  for (const ButtonPlace& place : kButtonPlaces) {
    // Compared by value, not through FindReminderCommand: GCC's undefined
    // behaviour checks make a pointer test of a table entry non-constant.
    int commands = 0;
    for (const ReminderCommand& command : kReminderCommands)
      commands += command.Id == place.Id && command.ButtonText;
    if (commands != 1) return false;
    int places = 0;
    for (const ButtonPlace& other : kButtonPlaces) places += other.Id == place.Id;
    if (places != 1) return false;
  }
  return true;
}
static_assert(EachButtonHasOnePlace());

struct PanePlace {
  int X;
  int Y;
  int W;
  int H;
};

inline constexpr PanePlace kSelectedMonthPlace{15, 10, 200, 150};
inline constexpr PanePlace kNextMonthPlace{15, 200, 200, 150};
inline constexpr PanePlace kSelectedDayPlace{220, 10, 410, 170};
inline constexpr PanePlace kTodayPlace{220, 200, 410, 170};
inline constexpr PanePlace kClockPlace{450, 410, 100, 20};

inline constexpr int kMainWindowX = 0;
inline constexpr int kMainWindowY = 0;
inline constexpr int kMainWindowWidth = 640;
inline constexpr int kMainWindowHeight = 480;
// The class background: the system colour number plus one (COLOR_MENU).
inline constexpr HBRUSH kMainWindowBackground = COLOR_MENU + 1;

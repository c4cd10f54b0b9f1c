// Where the main window's children go, in client coordinates of the main
// window, in the order they are created (buttons first, then panes).
#pragma once

#include "platform/platform.h"

struct ButtonPlace {
  int Id;
  const char* Caption;
  int X;
  int Y;
};

inline constexpr int kButtonWidth = 100;
inline constexpr int kButtonHeight = 20;
inline constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;  // 0x50030001

extern const ButtonPlace kButtonPlaces[9];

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

// The two month calendars: the selected month (selected day in blue) and
// the month after it. A day that carries an item is black, any other day
// light grey. What each paint drew is kept in the run state as its
// MonthGridLayout (SelectedGrid, NextGrid), which the click on a month pane
// maps its point with.
//
//   title            at 40, 0    month name, a blank, the year
//   weekday header   at 0, 15    "  S  M  T  W  T  F  S"
//   day d            at 12 + 24 * column, 30 + 15 * row (row 0 holds day 1)
#pragma once

#include "platform/platform.h"
#include "quillet/store/todo_item.h"
#include "quillet/window/month_grid_layout.h"

struct ReminderState;

inline constexpr COLORREF kSelectedDayColor = RGB(0, 0, 255);
inline constexpr COLORREF kDayWithItemsColor = RGB(0, 0, 0);
inline constexpr COLORREF kDayWithoutItemsColor = RGB(192, 192, 192);
inline constexpr COLORREF kTitleColor = RGB(0, 0, 0);

inline constexpr int kGridLeft = 12;
inline constexpr int kGridTop = 30;
inline constexpr int kColumnWidth = 24;
inline constexpr int kRowHeight = 15;

void PaintSelectedMonth(ReminderState& state, HDC dc);
void PaintNextMonth(ReminderState& state, HDC dc);

// The item tests, for day `day` of the month being painted; both read the
// year, month and day fields of the item as numbers.
bool IsItemOnSelectedMonthDay(const ReminderState& state, const TodoItem& item, WORD day);
bool IsItemOnNextMonthDay(const ReminderState& state, const TodoItem& item, WORD day);

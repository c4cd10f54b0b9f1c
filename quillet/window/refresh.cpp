/*
 * Brings everything derived from the selected date back in step with it, model first and windows
 * second. Missing panes are skipped, so the model part also works before any window exists.
 */
#include "quillet/window/refresh.h"

#include <cstring>

#include "quillet/calendar/calendar_state.h"
#include "quillet/window/calendar_pane.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/reminder_state.h"

namespace {

// The selected-day pane's title travels through this buffer.
char paneTitleBuffer[25];

void RepaintNow(TWindow* pane) {
  if (pane && pane->HWindow) UpdateWindow(pane->HWindow);
}

void Invalidate(TWindow* pane) {
  if (pane && pane->HWindow) InvalidateRect(pane->HWindow, nullptr, TRUE);
}

}  // namespace

void Refresh(ReminderState& state) {
  // Comes first because the counts, the day list, the paints and the caption below all depend on
  // the repaired date.
  NormaliseDate(state.Calendar);
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  FillDayList(state);
  MainWindowParts& parts = state.Parts;
  Invalidate(parts.SelectedMonthPane);
  Invalidate(parts.NextMonthPane);
  // UpdateWindow paints at once instead of waiting for the message loop, so the stored grids
  // already match the new date when the next click arrives.
  RepaintNow(parts.SelectedMonthPane);
  RepaintNow(parts.NextMonthPane);
  const std::string_view caption = state.Calendar.SelectedCaption.View();
  // Cuts the caption to 24 characters, leaving the last of the 25 bytes for the NUL; the view
  // itself need not be terminated.
  const std::size_t length = caption.size() < sizeof paneTitleBuffer - 1 ? caption.size() : sizeof paneTitleBuffer - 1;
  std::memcpy(paneTitleBuffer, caption.data(), length);
  paneTitleBuffer[length] = '\0';
  if (parts.SelectedDayPane && parts.SelectedDayPane->HWindow)
    SetWindowText(parts.SelectedDayPane->HWindow, paneTitleBuffer);
}

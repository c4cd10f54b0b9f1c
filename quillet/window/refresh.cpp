/*
 * Brings the windows in line with the model, repairing the date first because the later steps work
 * from it; panes without a window are skipped.
 */
#include "quillet/window/refresh.h"

#include <string>
#include <string_view>

#include "quillet/calendar/calendar_state.h"
#include "quillet/window/calendar_pane.h"
#include "quillet/window/item_lists.h"
#include "quillet/window/reminder_state.h"

namespace {

// The selected-day pane's title holds at most 24 characters (a caption has 18).
constexpr std::size_t kPaneTitleLength = 24;

// UpdateWindow paints only what is already invalid, so Invalidate has to come first.
void RepaintNow(TWindow* pane) {
  if (pane && pane->HWindow) UpdateWindow(pane->HWindow);
}

void Invalidate(TWindow* pane) {
  if (pane && pane->HWindow) InvalidateRect(pane->HWindow, nullptr, TRUE);
}

}  // namespace

void Refresh(ReminderState& state) {
  NormaliseDate(state.Calendar);
  UpdateDayCounts(state.Counts, state.Store, state.Calendar);
  FillDayList(state);
  MainWindowParts& parts = state.Parts;
  Invalidate(parts.SelectedMonthPane);
  Invalidate(parts.NextMonthPane);
  // Painting now also records the grids that clicks and descriptions read.
  RepaintNow(parts.SelectedMonthPane);
  RepaintNow(parts.NextMonthPane);
  const std::string_view caption = state.Calendar.SelectedCaption.View();
  // Copied into a string because a cut view has no terminating NUL, which SetWindowText needs.
  const std::string title(caption.substr(0, kPaneTitleLength));
  if (parts.SelectedDayPane && parts.SelectedDayPane->HWindow)
    SetWindowText(parts.SelectedDayPane->HWindow, title.c_str());
}

/*
 * Creates the month calendars' font and deletes it again, with the handle in the run state as the
 * only link between the two calls.
 */
#include "quillet/window/calendar_font.h"

#include <cstring>

#include "quillet/window/reminder_state.h"

void CreateCalendarFont(ReminderState& state) {
  LOGFONT lf{};
  lf.lfHeight = 10;
  lf.lfWidth = 6;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = 0;
  lf.lfUnderline = 0;
  lf.lfStrikeOut = 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
  // One byte less than the array is copied into a zeroed structure, so the name stays terminated.
  std::strncpy(lf.lfFaceName, "System", sizeof lf.lfFaceName - 1);
  state.CalendarFont = CreateFontIndirect(&lf);
}

void DeleteCalendarFont(ReminderState& state) {
  if (state.CalendarFont) DeleteObject(state.CalendarFont);
  // With the handle cleared, a second call deletes nothing.
  state.CalendarFont = 0;
}

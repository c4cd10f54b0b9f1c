/*
 * Keeps the time as text in state.ClockChars and shows it. UpdateClock is the writer here; Paint
 * and WMGetObject both read through ClockText, so the screen and the screen reader get the same
 * characters.
 */
#include "quillet/window/clock_pane.h"

#include <string>

#include "platform/user/accessible_description.h"

#include "quillet/window/reminder_ids.h"
#include "quillet/window/reminder_state.h"

namespace {

constexpr DWORD kClockStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;  // 0x50800000
constexpr int kTextCentre = 50;

// Two digits, a leading blank turned into "0".
void PutTwoDigits(char* at, int value) {
  // Meant for 0 to 99: 7 gives "07", and 42 gives 42 / 10 % 10 = 4, then 42 % 10 = 2.
  at[0] = value >= 10 ? static_cast<char>('0' + value / 10 % 10) : '0';
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

BEGIN_MESSAGE_TABLE(ClockPane, TWindow)
  ON_MESSAGE(WM_GETOBJECT, WMGetObject)
END_MESSAGE_TABLE

ClockPane::ClockPane(ReminderState& state, TWindow* parent, int x, int y, int w, int h)
    : TWindow(parent, ""), State(state) {
  Attr.Style = kClockStyle;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

const char* ClockPane::GetClassName() { return kReminderClassName; }

void ClockPane::Paint(HDC dc, PAINTSTRUCT&) {
  // No font is selected: the paint context's System font.
  SetTextColor(dc, kClockTextColor);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetBkMode(dc, TRANSPARENT);
  const std::string_view text = ClockText(State);
  TextOut(dc, kTextCentre, 0, text.data(), static_cast<int>(text.size()));
}

void ClockPane::WMGetObject(TMessage& msg) {
  auto* description = LParamTo<AccessibleDescription>(msg.LParam);
  if (!description) {
    DefWndProc(msg);
    return;
  }
  description->role = AccessibleRole::Label;
  // Copied into a string, because the view points into ClockChars, which the next tick overwrites.
  description->name = std::string(ClockText(State));
  msg.Result = TRUE;
}

void UpdateClock(ReminderState& state) {
  char* clockText = state.ClockChars;
  const DosTime now = DosGetTime();
  PutTwoDigits(clockText, now.hour);
  // For 09:05:07 the digits fill places 0-1, 3-4 and 6-7, so ClockChars needs nine places with the
  // terminator.
  clockText[2] = ':';
  PutTwoDigits(clockText + 3, now.minute);
  clockText[5] = ':';
  PutTwoDigits(clockText + 6, now.second);
  clockText[8] = '\0';
  const ClockPane* pane = state.Parts.Clock;
  // The text is already rebuilt here, so it stays current even without a window.
  if (!pane || !pane->HWindow) return;
  // TRUE erases the background first; Paint draws transparently and would otherwise leave the old
  // digits underneath.
  InvalidateRect(pane->HWindow, nullptr, TRUE);
  UpdateWindow(pane->HWindow);
}

std::string_view ClockText(const ReminderState& state) { return state.ClockChars; }

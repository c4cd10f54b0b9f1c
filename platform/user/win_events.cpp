#include "platform/user/win_events.h"

namespace {
WinEventProc winEventProc = nullptr;
}  // namespace

void SetWinEventProc(WinEventProc proc) { winEventProc = proc; }

void NotifyWinEvent(DWORD event, HWND hwnd, LONG child) {
  if (winEventProc) winEventProc(event, hwnd, child);
}

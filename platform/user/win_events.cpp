#include "platform/user/win_events.h"

#include "platform/user/wm_context.h"

void SetWinEventProc(WinEventProc proc) { wm::Ctx().accessibility.winEvents = proc; }

void NotifyWinEvent(DWORD event, HWND hwnd, LONG child) {
  if (const WinEventProc proc = wm::Ctx().accessibility.winEvents) proc(event, hwnd, child);
}

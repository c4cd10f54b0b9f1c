// Timers per window and id, due by the platform clock (GetTickCount, which
// is virtual in headless tests). A timer fires at most once per wait: a late
// loop gets one WM_TIMER, not a pile of them.
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

constexpr std::size_t kMaxTimers = 64;

std::vector<Timer>& Timers() { return Ctx().timers.timers; }

// Signed distance from `now` to `due`, safe across the tick counter's wrap.
long long Until(DWORD due, DWORD now) { return static_cast<std::int32_t>(due - now); }

}  // namespace

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd && !Find(hwnd)) return 0;
  if (!hwnd) {
    UINT& next = Ctx().timers.nextThreadTimerId;
    id = next++;
    if (next == 0) next = 0x7F00;
  }
  const UINT elapse = elapseMs == 0 ? 1 : elapseMs;
  const DWORD due = GetTickCount() + elapse;
  std::vector<Timer>& timers = Timers();
  for (Timer& t : timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t = Timer{hwnd, id, elapse, due, proc};
      return id ? id : 1;
    }
  }
  if (timers.size() >= kMaxTimers) return 0;
  timers.push_back(Timer{hwnd, id, elapse, due, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  std::vector<Timer>& timers = Timers();
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

namespace wm {

void KillWindowTimers(HWND hwnd) {
  std::erase_if(Timers(), [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

long long NextTimerDelay(DWORD now) {
  long long best = -1;
  for (const Timer& t : Timers()) {
    const long long d = std::max(0LL, Until(t.due, now));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

bool TakeDueTimer(HWND filter, bool remove, MSG* out) {
  const DWORD now = GetTickCount();
  Timer* chosen = nullptr;
  for (Timer& t : Timers()) {
    if (Until(t.due, now) > 0) continue;
    if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    if (!chosen || Until(t.due, chosen->due) < 0) chosen = &t;
  }
  if (!chosen) return false;
  *out = MSG{};
  out->hwnd = chosen->hwnd;
  out->message = WM_TIMER;
  out->wParam = chosen->id;
  out->lParam = chosen->proc ? PtrToLParam(reinterpret_cast<const void*>(chosen->proc)) : 0;
  out->time = now;
  if (remove) chosen->due = now + chosen->elapse;
  return true;
}

}  // namespace wm

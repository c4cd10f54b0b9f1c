// Sent and posted messages, the message loop's retrieval order and its one
// wait, and the seam to other processes of the session.
#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "platform/user/far_pointer.h"
#include "platform/user/wait_source.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// A queued message; `foreign` when another process (`sender`) posted it
// (its lParam is then held as foreign, far_pointer.h, until it has been
// handled).
struct Queued {
  MSG msg;
  bool foreign = false;
  int sender = 0;
};
std::deque<Queued> posted;
// A message from another process taken from the queue and not yet
// dispatched; its lParam stays held as foreign until then.
std::optional<MSG> fetchedForeign;
bool quitPending = false;
int quitCode = 0;

struct FromRemote {
  MSG msg;
  int sender;
  std::size_t counted;  // a broadcast counts once per copy it will make
};
std::deque<FromRemote> remoteInbox;
// Messages of other processes waiting (in the inbox or the queue), by
// sending process and in all: the session reads no more posts from a
// process while its count or the whole is at its bound.
std::unordered_map<int, std::size_t> foreignBySender;
std::size_t foreignInAll = 0;

void CountForeign(int sender, std::size_t added) {
  foreignBySender[sender] += added;
  foreignInAll += added;
}

void UncountForeign(int sender, std::size_t taken = 1) {
  auto it = foreignBySender.find(sender);
  if (it == foreignBySender.end()) return;
  taken = std::min(taken, it->second);
  it->second -= taken;
  foreignInAll -= taken;
  if (it->second == 0) foreignBySender.erase(it);
}
RemoteWindowHooks installedHooks;
bool hooksInstalled = false;
int sendsFromRemote = 0;

// Messages of other processes being dispatched inside one another: one
// whose procedure runs a modal loop (a message box) lets that loop take
// the next post, which may open another loop, without end under a flood.
// Beyond the same bound as for their sent messages a loop leaves their
// posts waiting in the queue (where they count against their senders'
// bound) until the loops below it take them.
constexpr int kMostNestedForeignPosts = 16;
int foreignPostDepth = 0;

// A posted message as it is queued, stamped with the time it was posted.
MSG PostedNow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  return m;
}

// Other processes reach this one through a descriptor that the wait
// watches. It is looked at on the fetch after a wait that found it
// readable, and, while the loop is too busy to wait (or its waits end
// early for other reasons), once every kFetchesBetweenLooks fetches; an
// idle loop makes no system call for it at all.
constexpr int kFetchesBetweenLooks = 32;
bool remoteReadable = true;
int fetchesSinceLook = 0;

void LookAtOtherProcesses() {
  if (!hooksInstalled || !installedHooks.handleIncomingSends) return;
  if (!remoteReadable && ++fetchesSinceLook < kFetchesBetweenLooks) return;
  remoteReadable = false;
  fetchesSinceLook = 0;
  installedHooks.handleIncomingSends();
}

bool PassesFilter(HWND target, UINT message, HWND filter, UINT min, UINT max) {
  if (filter && target != filter && !IsChild(filter, target)) return false;
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

void MergeRemotePosts() {
  while (!remoteInbox.empty()) {
    const MSG m = remoteInbox.front().msg;
    const int sender = remoteInbox.front().sender;
    UncountForeign(sender, remoteInbox.front().counted);
    remoteInbox.pop_front();
    if (m.hwnd == HWND_BROADCAST) {
      // Each copy counts against its sender's bound.
      for (HWND top : TopLevels()) {
        MSG copy = m;
        copy.hwnd = top;
        HoldForeignLParam(copy.lParam);
        posted.push_back({copy, true, sender});
        CountForeign(sender, 1);
      }
    } else if (Find(m.hwnd)) {
      HoldForeignLParam(m.lParam);
      posted.push_back({m, true, sender});
      CountForeign(sender, 1);
    }
    ReleaseForeignLParam(m.lParam);  // the hold taken when it arrived
  }
}

// The window with an update area that paints first: parents before
// children, top-level windows in z-order.
Window* FindPaintable(Window& w, HWND filter) {
  if (!(w.style & WS_VISIBLE)) return nullptr;
  if (NeedsPaint(w) && (!filter || w.handle == filter || IsChild(filter, w.handle))) return &w;
  for (HWND child : w.children)
    if (Window* c = Find(child))
      if (Window* found = FindPaintable(*c, filter)) return found;
  return nullptr;
}

bool TakePaint(HWND filter, UINT min, UINT max, MSG* out) {
  if (!(min == 0 && max == 0) && !(WM_PAINT >= min && WM_PAINT <= max)) return false;
  for (HWND top : TopLevels()) {
    Window* t = Find(top);
    if (!t) continue;
    if (Window* w = FindPaintable(*t, filter)) {
      *out = MSG{};
      out->hwnd = w->handle;
      out->message = WM_PAINT;
      out->time = GetTickCount();
      return true;
    }
  }
  return false;
}

void ForgetFetchedForeign() {
  if (fetchedForeign) ReleaseForeignLParam(fetchedForeign->lParam);
  fetchedForeign.reset();
}

bool SameMessage(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}

bool Fetch(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  // Sent messages are answered first; the posted ones read with them join
  // the queue right away.
  LookAtOtherProcesses();
  MergeRemotePosts();
  PullDisplayEvents();
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!PassesFilter(it->msg.hwnd, it->msg.message, filter, min, max)) continue;
    if (it->foreign && foreignPostDepth >= kMostNestedForeignPosts) continue;
    *out = it->msg;
    if (remove) {
      if (it->foreign) {
        ForgetFetchedForeign();
        fetchedForeign = it->msg;
        UncountForeign(it->sender);
        // Room again: the next fetch lets the session read on from
        // processes it left unread while the queue was full.
        remoteReadable = true;
      }
      posted.erase(it);
    }
    return true;
  }
  if (quitPending && ((min == 0 && max == 0) || (WM_QUIT >= min && WM_QUIT <= max))) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(quitCode);
    out->time = GetTickCount();
    if (remove) quitPending = false;
    return true;
  }
  if (TakeInput(filter, min, max, remove, out)) return true;
  if (TakePaint(filter, min, max, out)) return true;
  if ((min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max))
    if (TakeDueTimer(filter, remove, out)) return true;
  return false;
}

// The one place a loop waits: display events, other processes (their
// descriptor) and the next timer together.
void WaitForWork() {
  PresentAll();
  const long long delay = NextTimerDelay(GetTickCount());
  int timeout = delay < 0 ? -1 : static_cast<int>(std::min<long long>(delay, 0x7FFFFFFF));
  DisplayBackend& display = Display();
  int watched = hooksInstalled && installedHooks.incomingDescriptor ? installedHooks.incomingDescriptor() : -1;
  // The accessibility layer's loop, when one listens, waits here too.
  const WaitSource* source = CurrentWaitSource();
  if (source) watched = CombinedWaitDescriptor(watched, source->prepare(&timeout));
  display.WatchDescriptor(watched);
  if (display.Wait(timeout)) remoteReadable = true;
  if (source) source->dispatch();
}

}  // namespace

namespace wm {

DWORD currentMessageTime = 0;
DWORD currentMessagePos = 0;

const RemoteWindowHooks* RemoteHooks() { return hooksInstalled ? &installedHooks : nullptr; }

}  // namespace wm

void SetRemoteWindowHooks(const RemoteWindowHooks* hooks) {
  hooksInstalled = hooks != nullptr;
  installedHooks = hooks ? *hooks : RemoteWindowHooks{};
  remoteReadable = true;  // whatever came before is looked at on the next fetch
  if (!hooksInstalled && HasDisplay()) Display().WatchDescriptor(-1);
  if (HasDisplay()) Display().SetExternalWakeSource(hooksInstalled);
}

void QueuePostedFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int sender) {
  const MSG m = PostedNow(hwnd, message, wParam, lParam);
  HoldForeignLParam(lParam);
  const std::size_t copies = hwnd == HWND_BROADCAST ? std::max<std::size_t>(TopLevels().size(), 1) : 1;
  remoteInbox.push_back({m, sender, copies});
  CountForeign(sender, copies);
}

std::size_t PostedFromRemoteWaiting(int sender) {
  if (sender == 0) return foreignInAll;
  auto it = foreignBySender.find(sender);
  return it == foreignBySender.end() ? 0 : it->second;
}

namespace {

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++sendsFromRemote;
  LRESULT result = 0;
  if (hwnd == HWND_BROADCAST) {
    const std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
      if (Window* w = Find(top)) Call(*w, message, wParam, lParam);
  } else if (Window* w = Find(hwnd)) {
    result = Call(*w, message, wParam, lParam);
  }
  --sendsFromRemote;
  return result;
}

}  // namespace

LRESULT DeliverSentFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HoldForeignLParam(lParam);
  const LRESULT result = Deliver(hwnd, message, wParam, lParam);
  ReleaseForeignLParam(lParam);
  return result;
}

LRESULT DeliverCopiedFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Deliver(hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    const std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
      if (Window* w = Find(top)) Call(*w, message, wParam, lParam);
    if (hooksInstalled && installedHooks.broadcast) installedHooks.broadcast(true, message, wParam, lParam);
    return 0;
  }
  if (Window* w = Find(hwnd)) return Call(*w, message, wParam, lParam);
  // The send hook itself refuses a handle that is no window of another
  // process; asking isRemoteWindow first would add a liveness check (and its
  // locks) to every message, where a dead peer already shows as a refused send.
  if (hwnd && hooksInstalled && installedHooks.send) {
    LRESULT result = 0;
    if (installedHooks.send(hwnd, message, wParam, lParam, &result)) return result;
  }
  return 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m = PostedNow(hwnd, message, wParam, lParam);
  m.pt = LastCursor();
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevels()) {
      m.hwnd = top;
      posted.push_back({m});
    }
    if (hooksInstalled && installedHooks.broadcast) installedHooks.broadcast(false, message, wParam, lParam);
    return TRUE;
  }
  if (hwnd == 0 || Find(hwnd)) {
    posted.push_back({m});
    return TRUE;
  }
  if (hooksInstalled && installedHooks.post)
    return installedHooks.post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
  return FALSE;
}

void PostQuitMessage(int exitCode) {
  quitPending = true;
  quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  for (;;) {
    if (Fetch(msg, hwnd, filterMin, filterMax, true)) {
      PresentIfDue();
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForWork();
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags) {
  if (!msg) return FALSE;
  if (Fetch(msg, hwnd, filterMin, filterMax, (flags & PM_REMOVE) != 0)) return TRUE;
  PresentIfDue();
  return FALSE;
}

void WaitMessage() {
  MSG m;
  if (Fetch(&m, 0, 0, 0, false)) return;
  WaitForWork();
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const UINT vk = msg->wParam;
  BYTE ch = static_cast<BYTE>((static_cast<DWORD>(msg->lParam) >> 16) & 0xFF);
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (ch == 0) {
    if (vk == VK_RETURN) ch = '\r';
    else if (vk == VK_BACK) ch = '\b';
    else if (vk == VK_TAB) ch = '\t';
    else if (vk == VK_ESCAPE) ch = 0x1B;
    else if (control && vk >= 'A' && vk <= 'Z') ch = static_cast<BYTE>(vk - 'A' + 1);
    else if (msg->message == WM_SYSKEYDOWN && vk >= 'A' && vk <= 'Z') ch = static_cast<BYTE>(vk - 'A' + 'a');
    else if (msg->message == WM_SYSKEYDOWN && vk >= '0' && vk <= '9') ch = static_cast<BYTE>(vk);
  }
  if (ch == 0) return FALSE;
  MSG c = *msg;
  c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = ch;
  c.lParam = msg->lParam;
  // The character comes next, before anything posted later.
  posted.push_front({c});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A message another process posted keeps its lParam held as foreign
  // until its procedure has returned.
  std::optional<LPARAM> foreignHeld;
  if (fetchedForeign && SameMessage(*fetchedForeign, *msg)) {
    foreignHeld = fetchedForeign->lParam;
    fetchedForeign.reset();
  }
  struct ReleaseAtEnd {
    std::optional<LPARAM>& held;
    ~ReleaseAtEnd() {
      if (held) ReleaseForeignLParam(*held);
    }
  } releaseAtEnd{foreignHeld};
  currentMessageTime = msg->time;
  currentMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
  if (msg->message == WM_TIMER && msg->lParam) {
    if (auto proc = reinterpret_cast<TIMERPROC>(LParamToPtr(msg->lParam))) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
  }
  Window* w = msg->hwnd ? Find(msg->hwnd) : nullptr;
  if (!w) return 0;
  struct ForeignNesting {
    bool counted;
    ~ForeignNesting() { foreignPostDepth -= counted; }
  } nesting{foreignHeld.has_value()};
  foreignPostDepth += nesting.counted;
  const LRESULT result = Call(*w, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that ignored WM_PAINT would otherwise get it forever.
    if (Window* still = Find(msg->hwnd); still && NeedsPaint(*still)) {
      still->update = RECT{};
      still->updateErase = false;
      still->frameDirty = false;
    }
  }
  return result;
}

DWORD GetMessageTime() { return currentMessageTime; }
DWORD GetMessagePos() { return currentMessagePos; }
BOOL InSendMessage() { return sendsFromRemote > 0 ? TRUE : FALSE; }
BOOL ReplyMessage(LRESULT) { return FALSE; }

namespace wm {
void ResetQueues() {
  for (const Queued& q : posted)
    if (q.foreign) ReleaseForeignLParam(q.msg.lParam);
  posted.clear();
  ForgetFetchedForeign();
  quitPending = false;
  quitCode = 0;
  for (const FromRemote& m : remoteInbox) ReleaseForeignLParam(m.msg.lParam);
  remoteInbox.clear();
  foreignBySender.clear();
  foreignInAll = 0;
}
}  // namespace wm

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
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

void CountForeign(int sender, std::size_t added) {
  RemoteState& remote = Ctx().remote;
  remote.waitingBySender[sender] += added;
  remote.waitingInAll += added;
}

void UncountForeign(int sender, std::size_t taken = 1) {
  RemoteState& remote = Ctx().remote;
  auto it = remote.waitingBySender.find(sender);
  if (it == remote.waitingBySender.end()) return;
  taken = std::min(taken, it->second);
  it->second -= taken;
  remote.waitingInAll -= taken;
  if (it->second == 0) remote.waitingBySender.erase(it);
}

// Messages of other processes being dispatched inside one another: one
// whose procedure runs a modal loop (a message box) lets that loop take
// the next post, which may open another loop, without end under a flood.
// Beyond the same bound as for their sent messages a loop leaves their
// posts waiting in the queue (where they count against their senders'
// bound) until the loops below it take them.
constexpr int kMostNestedForeignPosts = 16;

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

void LookAtOtherProcesses() {
  RemoteState& remote = Ctx().remote;
  if (!remote.hooksInstalled || !remote.hooks.handleIncomingSends) return;
  if (!remote.readable && ++remote.fetchesSinceLook < kFetchesBetweenLooks) return;
  remote.readable = false;
  remote.fetchesSinceLook = 0;
  remote.hooks.handleIncomingSends();
}

bool PassesFilter(HWND target, UINT message, HWND filter, UINT min, UINT max) {
  if (filter && target != filter && !IsChild(filter, target)) return false;
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

void MergeRemotePosts() {
  std::deque<PostFromRemote>& inbox = Ctx().remote.inbox;
  std::deque<QueuedMessage>& posted = Ctx().queue.posted;
  while (!inbox.empty()) {
    const MSG m = inbox.front().msg;
    const int sender = inbox.front().sender;
    UncountForeign(sender, inbox.front().counted);
    inbox.pop_front();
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
  std::optional<MSG>& fetched = Ctx().queue.fetchedForeign;
  if (fetched) ReleaseForeignLParam(fetched->lParam);
  fetched.reset();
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
  MessageQueue& queue = Ctx().queue;
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!PassesFilter(it->msg.hwnd, it->msg.message, filter, min, max)) continue;
    if (it->foreign && queue.foreignPostDepth >= kMostNestedForeignPosts) continue;
    *out = it->msg;
    if (remove) {
      if (it->foreign) {
        ForgetFetchedForeign();
        queue.fetchedForeign = it->msg;
        UncountForeign(it->sender);
        // Room again: the next fetch lets the session read on from
        // processes it left unread while the queue was full.
        Ctx().remote.readable = true;
      }
      // Nearly always the front one.
      if (it == queue.posted.begin()) queue.posted.pop_front();
      else queue.posted.erase(it);
    }
    return true;
  }
  if (queue.quitPending && ((min == 0 && max == 0) || (WM_QUIT >= min && WM_QUIT <= max))) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(queue.quitCode);
    out->time = GetTickCount();
    if (remove) queue.quitPending = false;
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
  const RemoteState& remote = Ctx().remote;
  int watched = remote.hooksInstalled && remote.hooks.incomingDescriptor ? remote.hooks.incomingDescriptor() : -1;
  // The accessibility layer's loop, when one listens, waits here too.
  const WaitSource* source = Ctx().accessibility.waitSource;
  if (source) watched = CombinedWaitDescriptor(watched, source->prepare(&timeout));
  display.WatchDescriptor(watched);
  if (display.Wait(timeout)) Ctx().remote.readable = true;
  if (source) source->dispatch();
}

}  // namespace

namespace wm {

const RemoteWindowHooks* RemoteHooks() {
  const RemoteState& remote = Ctx().remote;
  return remote.hooksInstalled ? &remote.hooks : nullptr;
}

}  // namespace wm

void SetRemoteWindowHooks(const RemoteWindowHooks* hooks) {
  RemoteState& remote = Ctx().remote;
  remote.hooksInstalled = hooks != nullptr;
  remote.hooks = hooks ? *hooks : RemoteWindowHooks{};
  remote.readable = true;  // whatever came before is looked at on the next fetch
  if (!remote.hooksInstalled && HasDisplay()) Display().WatchDescriptor(-1);
  if (HasDisplay()) Display().SetExternalWakeSource(remote.hooksInstalled);
}

void QueuePostedFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int sender) {
  const MSG m = PostedNow(hwnd, message, wParam, lParam);
  HoldForeignLParam(lParam);
  const std::size_t copies = hwnd == HWND_BROADCAST ? std::max<std::size_t>(TopLevels().size(), 1) : 1;
  Ctx().remote.inbox.push_back({m, sender, copies});
  CountForeign(sender, copies);
}

std::size_t PostedFromRemoteWaiting(int sender) {
  const RemoteState& remote = Ctx().remote;
  if (sender == 0) return remote.waitingInAll;
  auto it = remote.waitingBySender.find(sender);
  return it == remote.waitingBySender.end() ? 0 : it->second;
}

namespace {

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++Ctx().remote.sendsBeingHandled;
  LRESULT result = 0;
  if (hwnd == HWND_BROADCAST) {
    const std::vector<HWND> tops = TopLevels();
    for (HWND top : tops)
      if (Window* w = Find(top)) Call(*w, message, wParam, lParam);
  } else if (Window* w = Find(hwnd)) {
    result = Call(*w, message, wParam, lParam);
  }
  --Ctx().remote.sendsBeingHandled;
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
    if (const RemoteWindowHooks* hooks = RemoteHooks(); hooks && hooks->broadcast)
      hooks->broadcast(true, message, wParam, lParam);
    return 0;
  }
  if (Window* w = Find(hwnd)) return Call(*w, message, wParam, lParam);
  // The send hook itself refuses a handle that is no window of another
  // process; asking isRemoteWindow first would add a liveness check (and its
  // locks) to every message, where a dead peer already shows as a refused send.
  if (const RemoteWindowHooks* hooks = RemoteHooks(); hwnd && hooks && hooks->send) {
    LRESULT result = 0;
    if (hooks->send(hwnd, message, wParam, lParam, &result)) return result;
  }
  return 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m = PostedNow(hwnd, message, wParam, lParam);
  m.pt = LastCursor();
  std::deque<QueuedMessage>& posted = Ctx().queue.posted;
  const RemoteWindowHooks* hooks = RemoteHooks();
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevels()) {
      m.hwnd = top;
      posted.push_back({m});
    }
    if (hooks && hooks->broadcast) hooks->broadcast(false, message, wParam, lParam);
    return TRUE;
  }
  if (hwnd == 0 || Find(hwnd)) {
    posted.push_back({m});
    return TRUE;
  }
  if (hooks && hooks->post) return hooks->post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
  return FALSE;
}

void PostQuitMessage(int exitCode) {
  MessageQueue& queue = Ctx().queue;
  queue.quitPending = true;
  queue.quitCode = exitCode;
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
  Ctx().queue.posted.push_front({c});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A message another process posted keeps its lParam held as foreign
  // until its procedure has returned.
  MessageQueue& queue = Ctx().queue;
  std::optional<LPARAM> foreignHeld;
  if (queue.fetchedForeign && SameMessage(*queue.fetchedForeign, *msg)) {
    foreignHeld = queue.fetchedForeign->lParam;
    queue.fetchedForeign.reset();
  }
  struct ReleaseAtEnd {
    std::optional<LPARAM>& held;
    ~ReleaseAtEnd() {
      if (held) ReleaseForeignLParam(*held);
    }
  } releaseAtEnd{foreignHeld};
  queue.messageTime = msg->time;
  queue.messagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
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
    ~ForeignNesting() { Ctx().queue.foreignPostDepth -= counted; }
  } nesting{foreignHeld.has_value()};
  queue.foreignPostDepth += nesting.counted;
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

DWORD GetMessageTime() { return Ctx().queue.messageTime; }
DWORD GetMessagePos() { return Ctx().queue.messagePos; }
BOOL InSendMessage() { return Ctx().remote.sendsBeingHandled > 0 ? TRUE : FALSE; }
BOOL ReplyMessage(LRESULT) { return FALSE; }

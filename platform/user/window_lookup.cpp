// A window's record by its handle, the lookup nearly every call makes. In
// a file of its own, where the table's lookup is compiled into Find once:
// among the record helpers of window_store.cpp, which call it too, the
// compiler copied Find into each of them and left the lookup a call of its
// own (SendMessage took a fifth longer).
#include "platform/user/window_store.h"
#include "platform/user/wm_context.h"

namespace wm {

Window* Find(HWND hwnd) {
  const auto& records = Ctx().windows.records;
  auto it = records.find(hwnd);
  return it == records.end() ? nullptr : it->second.get();
}

Window* FindLive(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !w->destroying ? w : nullptr;
}

}  // namespace wm

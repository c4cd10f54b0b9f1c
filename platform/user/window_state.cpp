#include "platform/user/window_state.h"

#include <algorithm>

#include "platform/user/window_store.h"

namespace window_state {

namespace {

std::vector<wm::StateSlot>::iterator SlotOf(wm::Window& w, const void* key) {
  return std::find_if(w.states.begin(), w.states.end(), [key](const wm::StateSlot& s) { return s.key == key; });
}

}  // namespace

void* Find(HWND hwnd, const void* key) {
  wm::Window* w = wm::Find(hwnd);
  if (!w) return nullptr;
  auto slot = SlotOf(*w, key);
  return slot == w->states.end() ? nullptr : slot->state.get();
}

void* Attach(HWND hwnd, const void* key, void* state, Deleter deleter) {
  wm::StateSlot::Owned owned(state, deleter);
  wm::Window* w = wm::Find(hwnd);
  if (!w) return nullptr;
  auto slot = SlotOf(*w, key);
  if (slot == w->states.end()) {
    w->states.push_back(wm::StateSlot{key, std::move(owned)});
    return state;
  }
  // The old state is deleted after the slot holds the new one, in case its
  // destructor looks the window's state up.
  std::swap(slot->state, owned);
  return state;
}

void Drop(HWND hwnd, const void* key) {
  wm::Window* w = wm::Find(hwnd);
  if (!w) return;
  auto slot = SlotOf(*w, key);
  if (slot == w->states.end()) return;
  wm::StateSlot::Owned gone = std::move(slot->state);
  w->states.erase(slot);
}

}  // namespace window_state

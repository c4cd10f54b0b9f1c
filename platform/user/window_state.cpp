#include "platform/user/window_state.h"

#include <algorithm>

#include "platform/user/window_store.h"
#include "platform/user/wm_context.h"

namespace window_state {

namespace {

std::vector<wm::StateSlot>::iterator SlotOf(std::vector<wm::StateSlot>& slots, const void* key) {
  return std::find_if(slots.begin(), slots.end(), [key](const wm::StateSlot& s) { return s.key == key; });
}

// Puts `owned` in the slot of `key`, replacing what was there.
void* Put(std::vector<wm::StateSlot>& slots, const void* key, wm::StateSlot::Owned owned) {
  void* state = owned.get();
  auto slot = SlotOf(slots, key);
  if (slot == slots.end()) {
    slots.push_back(wm::StateSlot{key, std::move(owned)});
    return state;
  }
  // The old state is deleted after the slot holds the new one, in case its
  // destructor looks the window's state up.
  std::swap(slot->state, owned);
  return state;
}

}  // namespace

void* Find(HWND hwnd, const void* key) {
  wm::Window* w = wm::Find(hwnd);
  if (!w) return nullptr;
  auto slot = SlotOf(w->states, key);
  return slot == w->states.end() ? nullptr : slot->state.get();
}

void* Attach(HWND hwnd, const void* key, void* state, Deleter deleter) {
  wm::StateSlot::Owned owned(state, deleter);
  wm::Window* w = wm::Find(hwnd);
  if (!w) return nullptr;
  return Put(w->states, key, std::move(owned));
}

void* Scratch(const void* key, void* state, Deleter deleter) {
  return Put(wm::Ctx().scratchStates, key, wm::StateSlot::Owned(state, deleter));
}

void Drop(HWND hwnd, const void* key) {
  wm::Window* w = wm::Find(hwnd);
  if (!w) return;
  auto slot = SlotOf(w->states, key);
  if (slot == w->states.end()) return;
  wm::StateSlot::Owned gone = std::move(slot->state);
  w->states.erase(slot);
}

}  // namespace window_state

// Per-window state of the platform's controls and services, held by the
// window object itself.
//
//   struct ButtonState { bool pressed = false; };
//
//   ButtonState& s = WindowState<ButtonState>(hwnd);        // made on first use
//   if (ButtonState* s = FindWindowState<ButtonState>(hwnd))  // nullptr if none
//     ...
//   ResetWindowState<ButtonState>(hwnd);                     // a fresh one
//   DropWindowState<ButtonState>(hwnd);                      // gone now
//
// A window holds one slot per state type, so a control and a service that
// both keep something for the same window (an edit's text and its font, a
// dialog's record and a framework object) never meet. The states go with
// the window's record after WM_NCDESTROY: a handle the platform hands out
// again never finds the state of the window that had it before, whether or
// not the old window's procedure dropped it.
//
// For the platform's own code (controls, dialogs, menus, the class library);
// programs keep their state in their own objects or in window words.
#pragma once

#include <utility>

#include "platform/kernel/types.h"

namespace window_state {

using Deleter = void (*)(void*);

// The slot of `key` on the window, or nullptr (no such window, or no state).
void* Find(HWND hwnd, const void* key);
// Puts `state` in the slot of `key`, replacing (and deleting) what was there.
// With no such window the state is deleted at once and nullptr returned.
void* Attach(HWND hwnd, const void* key, void* state, Deleter deleter);
void Drop(HWND hwnd, const void* key);
// Puts `state` in the window manager's scratch slot of `key` (no window's),
// replacing (and deleting) the one there; returns it.
void* Scratch(const void* key, void* state, Deleter deleter);

// One key per state type: the address of this variable.
template <class State>
inline constexpr char kKey = 0;

template <class State>
void Delete(void* state) {
  delete static_cast<State*>(state);
}

}  // namespace window_state

template <class State>
State* FindWindowState(HWND hwnd) {
  return static_cast<State*>(window_state::Find(hwnd, &window_state::kKey<State>));
}

// Replaces the window's state with `value`. A handle with no window gets a
// blank scratch state instead, so that a stray call cannot crash; no window
// keeps it, and the next stray call of its type replaces it.
template <class State>
State& ResetWindowState(HWND hwnd, State value = State{}) {
  void* kept = window_state::Attach(hwnd, &window_state::kKey<State>, new State(std::move(value)),
                                    &window_state::Delete<State>);
  if (!kept) kept = window_state::Scratch(&window_state::kKey<State>, new State(), &window_state::Delete<State>);
  return *static_cast<State*>(kept);
}

template <class State>
State& WindowState(HWND hwnd) {
  if (State* s = FindWindowState<State>(hwnd)) return *s;
  return ResetWindowState<State>(hwnd);
}

template <class State>
void DropWindowState(HWND hwnd) {
  window_state::Drop(hwnd, &window_state::kKey<State>);
}

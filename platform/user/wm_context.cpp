// Making, resetting and destroying the window manager's one context.
#include "platform/user/wm_context.h"

#include <memory>
#include <new>
#include <utility>

#include "platform/user/wm_internal.h"

namespace wm {

namespace context_detail {
// Made ahead of the program's other static initialisers (a priority before
// the default one: GCC and Clang on ELF), which may already register
// classes, resources or start-up parts. Destroyed as one at exit, after
// the exit handlers and static objects made later (the session's, the font
// thread's), which may still reach the window manager.
__attribute__((init_priority(101))) Context theContext;
}  // namespace context_detail

void ResetContext() {
  const std::vector<HWND> tops = TopLevels();
  for (HWND h : tops) DestroyWindow(h);
  if (Ctx().remote.hooksInstalled) SetRemoteWindowHooks(nullptr);
  {
    Context& place = Ctx();
    Context old(std::move(place));
    place.~Context();
    new (&place) Context();
    place.registry = std::move(old.registry);
  }  // the old state goes here, the fresh context already in place
  const std::vector<void (*)()> parts = Ctx().registry->standardParts;
  for (void (*install)() : parts) install();
}

void AddStandardParts(void (*install)()) {
  if (!install) return;
  Ctx().registry->standardParts.push_back(install);
  install();
}

}  // namespace wm

// Making, resetting and destroying the window manager's one context.
#include "platform/user/wm_context.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/user/wm_internal.h"

namespace wm {

namespace context_detail {

// The one pointer to the context (constant-initialised, so it can be read
// from any static initialiser).
Context* current = nullptr;

namespace {
void DestroyContext() { delete std::exchange(current, nullptr); }
}  // namespace

Context& MakeFirst() {
  current = new Context();
  // Registered when the context is made, so it runs after the exit handlers
  // of everything started later (the session's, the font thread's), which
  // may still reach the window manager.
  std::atexit(&DestroyContext);
  return *current;
}

}  // namespace context_detail

void ResetContext() {
  const std::vector<HWND> tops = TopLevels();
  for (HWND h : tops) DestroyWindow(h);
  if (Ctx().remote.hooksInstalled) SetRemoteWindowHooks(nullptr);
  auto fresh = std::make_unique<Context>();
  fresh->registry = std::move(Ctx().registry);
  // The old context is deleted once the new one is in place, so nothing its
  // members' destructors reach finds a half-destroyed one.
  std::unique_ptr<Context> old(std::exchange(context_detail::current, fresh.release()));
  old.reset();
  const std::vector<void (*)()> parts = Ctx().registry->standardParts;
  for (void (*install)() : parts) install();
}

void AddStandardParts(void (*install)()) {
  if (!install) return;
  Ctx().registry->standardParts.push_back(install);
  install();
}

}  // namespace wm

// Compiled into every program and test that links the window manager (an
// interface source of platform_user_startup), so the standard parts are in
// place before main runs, whatever the linker keeps of the static library.
// Registered as the standard parts, they are installed again on every
// fresh context (wm_context.h).
#include "platform/user/startup/standard_parts.h"
#include "platform/user/wm_context.h"

namespace {
const bool installed = (wm::AddStandardParts(&InstallStandardUserParts), true);
}  // namespace

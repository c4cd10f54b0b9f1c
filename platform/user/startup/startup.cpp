// Compiled into every program and test that links the window manager (an
// interface source of platform_user_startup), so the standard parts are in
// place before main runs, whatever the linker keeps of the static library.
#include "platform/user/startup/standard_parts.h"

namespace {
const bool installed = (InstallStandardUserParts(), true);
}  // namespace

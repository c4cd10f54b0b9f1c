// The installed session hooks, for the window manager's own files.
#pragma once

#include "platform/user/remote_windows.h"

namespace wm {
// nullptr until the session layer installs its hooks.
const RemoteWindowHooks* RemoteHooks();
}  // namespace wm

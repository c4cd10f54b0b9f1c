// Connects this process's window manager to the session: joins it under the
// given module name (nullptr: the executable's base name), listens for other
// processes and installs the window manager's remote-window hooks, so that
// window handles are unique in the session and messages, broadcasts and
// IsWindow reach the windows of other processes. Called once by the program
// entry before any window exists; then GetPreviousInstance() (session.h)
// answers for hPrevInstance. False when there is no session (the program
// then runs on its own, with every handle local).
#pragma once

#include "platform/kernel/types.h"

bool ConnectSessionToWindowManager(const char* module = nullptr);

// For the program entry (platform/user/program_start.h): connects the
// session under the program's module name and returns its previous
// instance (0 when none, or when there is no session). Installed with
//   SetPreviousInstanceFinder(&SessionPreviousInstance);
HINSTANCE SessionPreviousInstance(const char* moduleName);

// The seam to the help viewer. WinHelp (user.h) calls the installed
// implementation, so tests can see what a program asked for and the help
// viewer can be started for real. Without one it reports on stderr that no
// help viewer is installed and fails.
#pragma once

#include "platform/kernel/types.h"

using WinHelpImplementation = BOOL (*)(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// Installs `impl` (nullptr restores the stderr form); returns the previous one.
WinHelpImplementation SetWinHelpImplementation(WinHelpImplementation impl);

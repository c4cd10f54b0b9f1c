// The seam to the help viewer. WinHelp (user.h) calls the installed
// implementation, so tests can see what a program asked for without a
// viewer process. Without one it starts the platform's help viewer,
// winhelp (found by FindPlatformProgram), as a process of its own and
// returns at once: TRUE when the viewer was started (the viewer itself
// reports a file it cannot show), FALSE with a line on stderr when there
// is no viewer to start. HELP_QUIT returns TRUE and starts nothing.
#pragma once

#include "platform/kernel/types.h"

using WinHelpImplementation = BOOL (*)(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// Installs `impl` (nullptr restores the real viewer); returns the previous one.
WinHelpImplementation SetWinHelpImplementation(WinHelpImplementation impl);

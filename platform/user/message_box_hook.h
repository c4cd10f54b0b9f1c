// The seam to the dialog manager's message box. MessageBox (user.h) calls the
// installed implementation; without one it writes the box to stderr and
// answers with the default button, so nothing blocks and nothing is lost.
#pragma once

#include "platform/kernel/types.h"

using MessageBoxImplementation = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Installs `impl` (nullptr restores the stderr form); returns the previous one.
MessageBoxImplementation SetMessageBoxImplementation(MessageBoxImplementation impl);

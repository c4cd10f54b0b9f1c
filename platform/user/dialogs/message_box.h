// The dialog manager's message box, installed behind MessageBox (user.h)
// when the platform starts.
#pragma once

#include "platform/kernel/types.h"

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void InstallMessageBoxes();

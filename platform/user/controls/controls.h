// The standard controls: classes "BUTTON" (push buttons), "STATIC" (text),
// "EDIT" (single-line edit) and "LISTBOX" (with a vertical scroll bar for
// WS_VSCROLL). They are registered when the platform starts; a program
// derives its own control from one of them by registering a class whose
// procedure handles some messages itself and passes the rest to the
// standard procedure (GetClassInfo gives it), or by subclassing one window
// with SubclassWindow / SetWindowLong(GWL_WNDPROC).
#pragma once

#include "platform/user/user.h"

// Registers the four classes (again after they were unregistered); classes
// already registered are left alone.
void RegisterStandardControls();

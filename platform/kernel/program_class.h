// The class name the desktop knows a program's windows by (X11 WM_CLASS,
// Wayland app_id): the executable's file name without the ".exe" the
// period programs carry, so that "quillet.exe" is "quillet". The display
// gives every window of a program this class, and a menu entry made for
// a program names it as StartupWMClass, so that a dock or a task bar puts
// the window under its entry instead of showing a second, generic icon.
#pragma once

#include <string>

// "" for an empty path; "platform" when nothing of the name is left.
std::string ProgramClassName(const std::string& executablePath);

// What a window manager sends when the user clicks a window's close
// button: a WM_DELETE_WINDOW client message (Xvfb has no window manager).
#pragma once

#include <string>

// `window` is the X window id as xdotool prints it (decimal).
bool SendCloseRequest(const std::string& display, const std::string& window);

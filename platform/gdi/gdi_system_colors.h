// The window manager owns the system colours. Programs pass "system colour
// plus one" where a brush is expected (a class background, for example);
// GDI asks the window manager's table for the colour behind such a number.
#pragma once

#include "platform/kernel/types.h"

using SystemColorSource = COLORREF (*)(int index);

// Installed once by the window manager; nullptr removes it.
void SetSystemColorSource(SystemColorSource source);

// Handles 1..kSystemColorBrushLimit-1 passed as brushes mean a colour index + 1.
constexpr HBRUSH kSystemColorBrushLimit = 0x20;

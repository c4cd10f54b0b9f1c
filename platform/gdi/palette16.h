// The standard 16-colour palette of icons and icon resources: 0 black,
// 1 dark red, 2 dark green, 3 olive, 4 navy, 5 purple, 6 teal, 7 light
// grey, 8 dark grey, 9 red, 10 green, 11 yellow, 12 blue, 13 magenta,
// 14 cyan, 15 white.
#pragma once

#include "platform/gdi/gdi_constants.h"
#include "platform/kernel/types.h"

inline constexpr COLORREF kPalette16[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// A palette colour; CLR_INVALID outside 0..15.
constexpr COLORREF IconPaletteColor(int index) { return index >= 0 && index < 16 ? kPalette16[index] : CLR_INVALID; }

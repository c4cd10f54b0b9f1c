// Icons: 32 x 32 images with a transparency mask, from the program's
// resources or the standard set drawn by the platform (IDI_APPLICATION,
// IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK).
#pragma once

#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/resources/resources.h"

// instance 0 with MAKEINTRESOURCE(IDI_...) gives a standard icon; otherwise
// the icon resource of that name. 0 (and a line on stderr) when missing or
// malformed. Loading the same name twice gives the same handle.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws the icon's opaque pixels with (x, y) as its top-left corner.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// The icon's pixels (0x00RRGGBB) and mask (true where opaque); false for an
// unknown handle. The window manager uses it for a native window's icon.
bool GetIconImage(HICON icon, Surface* image, std::vector<bool>* mask);

// Small 16-colour images with a transparency mask: window icons and the
// message-box icons. Colours are indices into the standard 16-colour
// palette (palette16.h).
#pragma once

#include <vector>

#include "platform/gdi/palette16.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

struct IconImage {
  int width = 32;
  int height = 32;
  std::vector<BYTE> colors;       // width x height palette indices, rows top to bottom
  std::vector<bool> transparent;  // width x height; true: the background shows through
};

// Draws the image with its top-left at logical (x, y). Opaque pixels take
// their palette colour; transparent pixels keep the background, except that
// a non-black colour there inverts it by that colour (the classic screen
// mask / image pair). FALSE for a malformed image or a bad context.
BOOL DrawIconImage(HDC dc, int x, int y, const IconImage& image);

// The image as a surface (transparent pixels black), for a window icon.
Surface IconSurface(const IconImage& image);

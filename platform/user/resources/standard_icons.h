// The platform's own icons, drawn from circles, bars and small glyphs.
#pragma once

#include <array>

#include "platform/kernel/types.h"

constexpr int kIconSize = 32;

// A 32 x 32 icon as colours and an opacity mask (gdi's IconImage holds
// palette indices instead).
struct IconPixels {
  std::array<COLORREF, kIconSize * kIconSize> color{};
  std::array<bool, kIconSize * kIconSize> opaque{};

  void Set(int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
    color[static_cast<std::size_t>(y * kIconSize + x)] = c;
    opaque[static_cast<std::size_t>(y * kIconSize + x)] = true;
  }
  bool Opaque(int x, int y) const { return opaque[static_cast<std::size_t>(y * kIconSize + x)]; }
  COLORREF Color(int x, int y) const { return color[static_cast<std::size_t>(y * kIconSize + x)]; }
};

// IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION or IDI_ASTERISK;
// false for any other number.
bool DrawStandardIcon(WORD id, IconPixels& out);

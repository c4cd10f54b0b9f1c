// A surface with a device context on it, for tests.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/device_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

constexpr std::uint32_t kCanvasFill = 0x123456;

struct Canvas {
  Surface surface;
  HDC dc = 0;

  // A `w` x `h` surface; the context's (0, 0) at `origin`, drawing limited
  // to `clip` (the whole surface when empty).
  Canvas(int w, int h, POINT origin = {}, std::vector<RECT> clip = {}) {
    surface.Resize(w, h, kCanvasFill);
    if (clip.empty()) clip.push_back(RECT{0, 0, w, h});
    dc = CreateDeviceContextFor(DeviceTarget{&surface, origin, clip});
  }
  ~Canvas() { DestroyDeviceContext(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  std::uint32_t At(int x, int y) const { return surface.At(x, y); }

  int Count(std::uint32_t pixel) const {
    int n = 0;
    for (std::uint32_t p : surface.pixels) n += p == pixel;
    return n;
  }
  int Count(std::uint32_t pixel, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == pixel;
    return n;
  }
  // Bounding box of pixels equal to `pixel` (empty when none).
  RECT BoundsOf(std::uint32_t pixel) const {
    RECT b{surface.width, surface.height, 0, 0};
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x)
        if (At(x, y) == pixel) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    if (b.right == 0) return RECT{};
    return b;
  }
};

#include "platform/gdi/raster.h"

#include <algorithm>

#include "platform/gdi/rect_math.h"

namespace gdi {

// Every pixel drawn goes through here, most of them in runs of a few. Its
// speed depended on where the linker happened to put it (the same
// instructions took a third longer in a build that placed it 32 bytes past
// a cache line's start), so it starts on a cache line of its own.
__attribute__((aligned(64))) void FillDeviceRect(const DcState& s, const RECT& deviceRect, std::uint32_t pixel,
                                                 RasterOp op) {
  if (!s.surface || IsEmpty(deviceRect)) return;
  Surface& surface = *s.surface;
  for (const RECT& clip : s.clip) {
    const RECT r = Intersection(clip, deviceRect);
    if (IsEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = surface.pixels.data() + static_cast<std::size_t>(y) * surface.width;
      if (op == RasterOp::Copy) {
        std::fill(row + r.left, row + r.right, pixel);
      } else {
        for (int x = r.left; x < r.right; ++x) row[x] ^= pixel;
      }
    }
  }
}

bool IsDrawable(const DcState& s, int x, int y) {
  if (!s.surface) return false;
  for (const RECT& clip : s.clip) {
    if (Contains(clip, x, y)) return true;
  }
  return false;
}

void PutDevicePixel(const DcState& s, int x, int y, std::uint32_t pixel, RasterOp op) {
  // This test also covers a missing surface, which the next line dereferences.
  if (!IsDrawable(s, x, y)) return;
  std::uint32_t& target = s.surface->pixels[static_cast<std::size_t>(y) * s.surface->width + x];
  target = op == RasterOp::Copy ? pixel : (target ^ pixel);
}

}  // namespace gdi

// The pixel operations every drawing call ends in: surface coordinates,
// clipped to a context's drawable rectangles.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"

namespace gdi {

enum class RasterOp { Copy, Xor };

constexpr std::uint32_t kInvertMask = 0xFFFFFF;

// Logical to surface coordinates.
inline RECT ToDevice(const DcState& s, const RECT& r) {
  return RECT{r.left + s.origin.x, r.top + s.origin.y, r.right + s.origin.x,
              r.bottom + s.origin.y};
}

void FillDeviceRect(const DcState& s, const RECT& deviceRect, std::uint32_t pixel,
                    RasterOp op = RasterOp::Copy);
void PutDevicePixel(const DcState& s, int x, int y, std::uint32_t pixel,
                    RasterOp op = RasterOp::Copy);
bool IsDrawable(const DcState& s, int x, int y);

}  // namespace gdi

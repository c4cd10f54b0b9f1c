/*
 * Turns a palette-indexed image with a mask into pixels, either directly on a device context or in
 * a new surface. Both routes check the image first, which keeps the later unchecked vector and
 * palette indexing in range.
 */
#include "platform/gdi/icon_image.h"

#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/palette16.h"
#include "platform/gdi/raster.h"

namespace {


bool WellFormed(const IconImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  if (image.colors.size() != n || image.transparent.size() != n) return false;
  // An index above 15 would read past the end of the palette.
  for (BYTE c : image.colors) {
    if (c > 15) return false;
  }
  return true;
}

}  // namespace

BOOL DrawIconImage(HDC dc, int x, int y, const IconImage& image) {
  gdi::DeviceContext* context = gdi::FindDeviceContext(dc);
  if (!context || !WellFormed(image)) return FALSE;
  const gdi::DcState& s = context->state;
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * image.width + col;
      const std::uint32_t pixel = PixelFromColor(kPalette16[image.colors[i]]);
      const bool see_through = image.transparent[i];
      // XOR with black changes nothing, so such pixels are skipped. White under the mask flips
      // every colour bit: a background of 0x00FF00 becomes 0xFF00FF.
      if (see_through && pixel == 0) continue;
      gdi::PutDevicePixel(s, x + col + s.origin.x, y + row + s.origin.y, pixel,
                          see_through ? gdi::RasterOp::Xor : gdi::RasterOp::Copy);
    }
  }
  return TRUE;
}

Surface IconSurface(const IconImage& image) {
  Surface surface;
  if (!WellFormed(image)) return surface;
  surface.Resize(image.width, image.height, 0);
  // Masked pixels keep the 0 that Resize filled in.
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    if (!image.transparent[i]) surface.pixels[i] = PixelFromColor(kPalette16[image.colors[i]]);
  }
  return surface;
}

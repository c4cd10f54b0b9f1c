#include "platform/testing/xwd_image.h"

#include <bit>

namespace {

// Header fields, each a 32-bit big-endian number, in file order.
enum Field {
  // The position of a name is its index into the header array, so the order must not change. The
  // count of 25 includes five trailing fields without a name here, 100 bytes in all.
  kHeaderSize, kFileVersion, kPixmapFormat, kPixmapDepth, kWidth, kHeight, kXOffset, kByteOrder,
  kBitmapUnit, kBitmapBitOrder, kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass, kRedMask,
  kGreenMask, kBlueMask, kBitsPerRgb, kColormapEntries, kColorCount, kFieldCount = 25,
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::size_t kColorEntrySize = 12;

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The mask's bits moved down to one byte.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask would otherwise lead to a shift by 32, which is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  std::uint32_t v = (pixel & mask) >> shift;
  // Mask 0xF800 has 5 bits at shift 11, so a full channel of 0x1F becomes 0xF8.
  return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
}

}  // namespace

bool ReadXwd(const std::string& bytes, Surface* image, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < kFieldCount * 4) return fail("file shorter than an XWD header");
  std::uint32_t h[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) h[i] = BigEndian(bytes, static_cast<std::size_t>(i) * 4);
  if (h[kFileVersion] != 7) return fail("not an XWD version 7 file");
  if (h[kPixmapFormat] != kZPixmap || (h[kBitsPerPixel] != 32 && h[kBitsPerPixel] != 24))
    return fail("only 24- and 32-bit ZPixmap images are read");
  const std::uint64_t width = h[kWidth], height = h[kHeight], pitch = h[kBytesPerLine];
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return fail("implausible image size");
  // Bytes a pixel: four for 32 bits, three for 24. xwd writes 24-bit
  // images where windows of different visuals meet (a window manager's
  // frame beside a program's window of another visual), their rows as long
  // as 32-bit ones would be.
  const std::uint64_t step = h[kBitsPerPixel] / 8;
  if (pitch < width * step) return fail("implausible image size");
  const std::uint64_t data = static_cast<std::uint64_t>(h[kHeaderSize]) + h[kColorCount] * kColorEntrySize;
  if (data + pitch * height > bytes.size()) return fail("image data cut short");
  const bool mostSignificantFirst = h[kByteOrder] == 1;
  image->Resize(static_cast<int>(width), static_cast<int>(height));
  for (std::uint64_t y = 0; y < height; ++y) {
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(data + y * pitch + x * step);
      std::uint32_t p = 0;
      for (std::uint64_t i = 0; i < step; ++i) {
        const std::uint32_t b = static_cast<unsigned char>(bytes[at + i]);
        p |= mostSignificantFirst ? b << (8 * (step - 1 - i)) : b << (8 * i);
      }
      image->pixels[y * width + x] =
          (Channel(p, h[kRedMask]) << 16) | (Channel(p, h[kGreenMask]) << 8) | Channel(p, h[kBlueMask]);
    }
  }
  return true;
}

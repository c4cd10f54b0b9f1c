// xwd_to_png <in.xwd> <out.png>: turns a window dump that xwd wrote on a
// 24-bit X screen into a PNG, so that scripts/run-demo can leave a
// screenshot anyone can open without an image toolkit installed.
//
// A dump of one window comes with 32 bits a pixel. A dump that spans
// windows of different visuals (a window manager's frame around an SDL
// window, which uses a DirectColor visual of its own) comes with 24 bits a
// pixel; those are widened to 32 bits before they are read.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/xwd_image.h"
#include "platform/gdi/png_writer.h"

namespace {

// Header fields used here: 32-bit big-endian numbers at these positions.
constexpr std::size_t kHeaderSizeAt = 0, kHeightAt = 20, kWidthAt = 16, kByteOrderAt = 28, kBitsPerPixelAt = 44,
                      kBytesPerLineAt = 48, kColorCountAt = 76, kFixedHeaderSize = 100;
constexpr std::size_t kColorEntrySize = 12;

std::uint32_t ReadBig(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

void WriteBig(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) bytes[at + i] = static_cast<char>(v & 0xFF);
}

// The same dump with 32 bits a pixel (an empty text when it is cut short);
// other dumps are returned as they are.
std::string WidenTo32Bits(const std::string& bytes) {
  if (bytes.size() < kFixedHeaderSize || ReadBig(bytes, kBitsPerPixelAt) != 24) return bytes;
  const std::uint64_t width = ReadBig(bytes, kWidthAt), height = ReadBig(bytes, kHeightAt);
  const std::uint64_t pitch = ReadBig(bytes, kBytesPerLineAt);
  const std::uint64_t data = ReadBig(bytes, kHeaderSizeAt) + ReadBig(bytes, kColorCountAt) * kColorEntrySize;
  if (width > 16384 || height > 16384 || pitch < width * 3 || data + pitch * height > bytes.size()) return {};
  const bool mostSignificantFirst = ReadBig(bytes, kByteOrderAt) == 1;
  std::string wide = bytes.substr(0, data);
  WriteBig(wide, kBitsPerPixelAt, 32);
  WriteBig(wide, kBytesPerLineAt, static_cast<std::uint32_t>(width * 4));
  wide.reserve(data + width * height * 4);
  for (std::uint64_t y = 0; y < height; ++y) {
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::string pixel = bytes.substr(data + y * pitch + x * 3, 3);
      // The unused top byte: after the three in least-significant-first
      // order, before them otherwise.
      wide += mostSignificantFirst ? std::string(1, '\0') + pixel : pixel + std::string(1, '\0');
    }
  }
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwd_to_png <in.xwd> <out.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "xwd_to_png: cannot open %s\n", argv[1]);
    return 1;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  Surface image;
  std::string error;
  if (!ReadXwd(WidenTo32Bits(bytes.str()), &image, &error)) {
    std::fprintf(stderr, "xwd_to_png: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WritePng(image, argv[2], &error)) {
    std::fprintf(stderr, "xwd_to_png: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}

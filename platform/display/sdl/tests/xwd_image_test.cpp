#include "platform/testing/xwd_image.h"

#include <gtest/gtest.h>

namespace {

// Header fields are written high byte first whatever order the pixels use, so 7 becomes 00 00 00
// 07.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An XWD file as xwd writes it for a 24-bit true-colour window: header,
// window name, one colour entry, then rows padded to `pitch`, each pixel
// in `pixelBytes` bytes; the header says `bitsPerPixel`.
std::string MakeXwd(int width, int height, int pitch, bool lsbFirst, const std::vector<std::uint32_t>& pixels,
                    std::uint32_t bitsPerPixel = 32, int pixelBytes = 4) {
  const std::string name = "win\0";
  const std::uint32_t headerSize = 100 + 4;
  std::string out;
  const std::uint32_t fields[25] = {headerSize, 7, 2, 24, static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height), 0, lsbFirst ? 0u : 1u, 32, 0, 32, bitsPerPixel,
                                    static_cast<std::uint32_t>(pitch), 4, 0xFF0000, 0xFF00, 0xFF, 8, 256, 1,
                                    static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, 0, 0};
  for (std::uint32_t f : fields) Put32(out, f);
  out += std::string("win") + '\0';
  out += std::string(12, '\0');  // the colour entry
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[y * width + x];
      for (int i = 0; i < pixelBytes; ++i)
        out += static_cast<char>(lsbFirst ? (p >> (8 * i)) & 0xFF : (p >> (8 * (pixelBytes - 1 - i))) & 0xFF);
    }
    out += std::string(static_cast<std::size_t>(pitch - width * pixelBytes), '\0');
  }
  return out;
}

TEST(XwdImage, ReadsPixelsInEitherByteOrderWithPaddedRows) {
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  for (bool lsb : {true, false}) {
    Surface image;
    std::string error;
    ASSERT_TRUE(ReadXwd(MakeXwd(3, 2, 16, lsb, pixels), &image, &error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, pixels);
  }
}

// 24-bit images, three bytes a pixel, in rows of any length from three
// bytes a pixel up (xwd's rows where windows of different visuals meet are
// as long as 32-bit ones).
TEST(XwdImage, ReadsTwentyFourBitImagesInRowsOfAnyLength) {
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  struct Case {
    int pitch;
    bool lsb;
  } cases[] = {{9, true}, {9, false}, {12, true}, {12, false}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + (c.lsb ? "LSB" : "MSB") + " first");
    Surface image;
    std::string error;
    ASSERT_TRUE(ReadXwd(MakeXwd(3, 2, c.pitch, c.lsb, pixels, 24, 3), &image, &error)) << error;
    EXPECT_EQ(image.pixels, pixels);
  }
  Surface image;
  std::string error;
  std::string shortRows = MakeXwd(3, 2, 9, true, pixels, 24, 3);
  shortRows[12 * 4 + 3] = 8;  // bytes_per_line
  EXPECT_FALSE(ReadXwd(shortRows, &image, &error)) << "rows shorter than their pixels";
  EXPECT_EQ(error, "implausible image size");
}

TEST(XwdImage, RefusesWhatItCannotRead) {
  const std::vector<std::uint32_t> pixels(4, 0xABCDEF);
  const std::string good = MakeXwd(2, 2, 8, true, pixels);
  Surface image;
  std::string error;
  EXPECT_FALSE(ReadXwd(good.substr(0, 50), &image, &error));
  EXPECT_FALSE(ReadXwd(good.substr(0, good.size() - 1), &image, &error));
  EXPECT_EQ(error, "image data cut short");
  std::string oldVersion = good;
  oldVersion[7] = 6;
  EXPECT_FALSE(ReadXwd(oldVersion, &image, &error));
  std::string sixteenBit = good;
  // Byte 47 is the low byte of field 11, the bits per pixel, which MakeXwd sets to 32.
  sixteenBit[11 * 4 + 3] = 16;
  EXPECT_FALSE(ReadXwd(sixteenBit, &image, &error));
}

}  // namespace

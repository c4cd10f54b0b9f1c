// icon_png <size> <file.png>: the reminder's own 32 x 32 icon resource as
// a PNG of size x size pixels for the desktop's icon theme. The size is a
// whole multiple of 32 and every icon pixel becomes a square block of that
// many pixels (nearest neighbour), so the large icons stay as crisp as the
// small one; transparent pixels stay transparent.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/palette16.h"
#include "quillet/resources/quillet_resources.h"

namespace {

constexpr int kIconSize = 32;

// RGBA rows of the icon, each pixel repeated `scale` times both ways; empty
// when the resource is not a 32 x 32 grid of palette digits and dots.
std::vector<std::vector<png_byte>> ScaledRows(const IconResource& icon, int scale) {
  std::vector<std::vector<png_byte>> rows;
  if (icon.rows.size() != kIconSize) return {};
  for (const std::string& line : icon.rows) {
    if (line.size() != kIconSize) return {};
    std::vector<png_byte> row;
    for (char c : line) {
      const int index = c == '.' ? -1 : std::stoi(std::string(1, c), nullptr, 16);
      const COLORREF colour = IconPaletteColor(index);
      for (int i = 0; i < scale; ++i) {
        row.push_back(index < 0 ? 0 : GetRValue(colour));
        row.push_back(index < 0 ? 0 : GetGValue(colour));
        row.push_back(index < 0 ? 0 : GetBValue(colour));
        row.push_back(index < 0 ? 0 : 255);
      }
    }
    for (int i = 0; i < scale; ++i) rows.push_back(row);
  }
  return rows;
}

bool WriteRgbaPng(const std::vector<std::vector<png_byte>>& rows, int size, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < kIconSize || size % kIconSize != 0) {
    std::fprintf(stderr, "usage: icon_png <size: a multiple of %d> <file.png>\n", kIconSize);
    return 2;
  }
  const auto rows = ScaledRows(kQuilletIcon, size / kIconSize);
  if (rows.empty()) {
    std::fprintf(stderr, "icon_png: the icon resource is not %d x %d palette pixels\n", kIconSize, kIconSize);
    return 1;
  }
  if (!WriteRgbaPng(rows, size, argv[2])) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

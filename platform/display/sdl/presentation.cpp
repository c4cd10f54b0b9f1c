#include "platform/display/sdl/presentation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sdl {

namespace {

// A whole number 1..8, or 0.
int ScaleNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
}

int ScaleOfDpi(float dpi) { return dpi > 0 ? static_cast<int>(dpi / 96.0f + 0.25f) : 1; }

}  // namespace

int ChooseScale(const ScaleSources& sources, SIZE surface, SIZE screen) {
  if (const int set = ScaleNumber(sources.setting)) return set;
  int scale = sources.desktopDpi > 0        ? ScaleOfDpi(sources.desktopDpi)
              : ScaleNumber(sources.gdkScale) ? ScaleNumber(sources.gdkScale)
                                            : ScaleOfDpi(sources.screenDpi);
  scale = std::clamp(scale, 1, 8);
  while (scale > 1 && (surface.cx * scale > screen.cx || surface.cy * scale > screen.cy)) --scale;
  return scale;
}

float XftDpiFrom(const std::string& resources) {
  static constexpr std::string_view kName = "Xft.dpi:";
  std::size_t at = 0;
  while (at < resources.size()) {
    std::size_t end = resources.find('\n', at);
    if (end == std::string::npos) end = resources.size();
    const std::string_view line(resources.data() + at, end - at);
    if (line.starts_with(kName)) {
      const std::string value(line.substr(kName.size()));
      char* stop = nullptr;
      const float dpi = std::strtof(value.c_str(), &stop);
      return stop != value.c_str() && dpi > 0 && dpi < 10000 ? dpi : 0;
    }
    at = end + 1;
  }
  return 0;
}

RECT ClipToSurface(const RECT& r, int width, int height) {
  RECT c{std::max(0, r.left), std::max(0, r.top), std::min(width, r.right), std::min(height, r.bottom)};
  // Inverted results become the same all-zero rectangle as empty ones.
  if (c.left >= c.right || c.top >= c.bottom) c = RECT{0, 0, 0, 0};
  return c;
}

void CopyScaled(const Surface& source, const RECT& r, int scale, std::uint32_t alpha, void* dest,
                int destWidth, int destHeight, int pitch) {
  // Rounded up so that a partly visible last block is still drawn: 101 pixels at scale 2 make 51
  // columns, the last one cut to a single pixel by `n` below.
  const int right = std::min<int>(r.right, (destWidth + scale - 1) / scale);
  const int bottom = std::min<int>(r.bottom, (destHeight + scale - 1) / scale);
  if (scale < 1 || right <= r.left || bottom <= r.top) return;
  auto* base = static_cast<std::uint8_t*>(dest);
  if (scale == 1) {
    // The usual case, one pixel per pixel: rows copied whole (the general
    // loop below costs ten times as much).
    for (int y = r.top; y < bottom; ++y) {
      const std::uint32_t* from = &source.pixels[static_cast<std::size_t>(y) * source.width];
      auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * pitch);
      if (alpha == 0) std::memcpy(row + r.left, from + r.left, static_cast<std::size_t>(right - r.left) * 4);
      else
        for (int x = r.left; x < right; ++x) row[x] = from[x] | alpha;
    }
    return;
  }
  for (int y = r.top; y < bottom; ++y) {
    const std::uint32_t* from = &source.pixels[static_cast<std::size_t>(y) * source.width];
    const int firstRow = y * scale;
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(firstRow) * pitch);
    for (int x = r.left; x < right; ++x) {
      const std::uint32_t p = from[x] | alpha;
      const int dx = x * scale;
      const int n = std::min(scale, destWidth - dx);
      for (int k = 0; k < n; ++k) row[dx + k] = p;
    }
    // The other rows of the block repeat the first one.
    const int rows = std::min(scale, destHeight - firstRow);
    const std::size_t bytes = static_cast<std::size_t>(std::min(right * scale, destWidth) - r.left * scale) * 4;
    for (int k = 1; k < rows; ++k) {
      auto* copy = base + static_cast<std::size_t>(firstRow + k) * pitch;
      std::memcpy(copy + static_cast<std::size_t>(r.left) * scale * 4,
                  reinterpret_cast<std::uint8_t*>(row) + static_cast<std::size_t>(r.left) * scale * 4, bytes);
    }
  }
}

// Takes the bottom border to be as thick as each side: an outer 340 x 240 around a 332 x 214
// surface gives frame 4 and top 26 - 4 = 22.
POINT ClientOffset(const RECT& outer, SIZE surface) {
  const int frame = std::max(0, static_cast<int>((outer.right - outer.left) - surface.cx) / 2);
  const int top = std::max(0, static_cast<int>((outer.bottom - outer.top) - surface.cy) - frame);
  return POINT{frame, top};
}

}  // namespace sdl

// Icon handles: resource icons decoded from their rows, the standard icons
// drawn here from simple shapes.
#include "platform/user/resources/icons.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/palette16.h"
#include "platform/user/resources/standard_icons.h"
#include "platform/user/wm_context.h"

namespace {

std::map<HICON, IconPixels>& Icons() { return wm::Ctx().icons.images; }
std::map<std::string, HICON>& ByName() { return wm::Ctx().icons.byName; }

// Handles count upward through a reference into the context, so the increment persists. The last
// one given out is 0xFFFE; after that the result is 0 and the image is dropped.
HICON Store(IconPixels image) {
  HICON& next = wm::Ctx().icons.nextHandle;
  if (next == 0xFFFF) return 0;
  const HICON h = next++;
  Icons()[h] = std::move(image);
  return h;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes resource rows; false with a reason when they are not 32 x 32.
bool Decode(const IconResource& res, IconPixels& out, std::string& why) {
  if (res.rows.size() != kIconSize) {
    why = "has " + std::to_string(res.rows.size()) + " rows, not 32";
    return false;
  }
  for (int y = 0; y < kIconSize; ++y) {
    const std::string& row = res.rows[static_cast<std::size_t>(y)];
    // Checked before the row is indexed, since the inner loop reads 32 characters unconditionally.
    if (row.size() != kIconSize) {
      why = "row " + std::to_string(y) + " has " + std::to_string(row.size()) + " characters, not 32";
      return false;
    }
    for (int x = 0; x < kIconSize; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      // A skipped pixel keeps its initial state, not opaque and colour 0.
      if (c == '.') continue;
      const int v = HexValue(c);
      if (v < 0) {
        why = std::string("row ") + std::to_string(y) + " has the character '" + c + "'";
        return false;
      }
      // HexValue gives 0 to 15 here, so the palette index stays in range: 'C' picks entry 12.
      out.Set(x, y, kPalette16[v]);
    }
  }
  return true;
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  // The prefix keeps a standard icon apart from a program resource with the same number: 5 becomes
  // "std:#5" or "res:#5".
  const std::string key = (instance == 0 && IS_INTRESOURCE(name) ? "std:" : "res:") + ResourceNameText(name);
  // Only successes are remembered, so a missing or malformed icon is looked up and reported again
  // on each call.
  if (auto it = ByName().find(key); it != ByName().end()) return it->second;
  IconPixels image;
  if (instance == 0 && IS_INTRESOURCE(name)) {
    // The cast to WORD loses nothing, because IS_INTRESOURCE has limited the value to 0xFFFF.
    if (!DrawStandardIcon(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)), image)) {
      std::fprintf(stderr, "LoadIcon: no standard icon %s\n", ResourceNameText(name).c_str());
      return 0;
    }
  } else {
    const IconResource* res = FindIconResource(name);
    if (!res) {
      std::fprintf(stderr, "LoadIcon: no icon named \"%s\"\n", ResourceNameText(name).c_str());
      return 0;
    }
    std::string why;
    if (!Decode(*res, image, why)) {
      std::fprintf(stderr, "LoadIcon: icon \"%s\" %s\n", ResourceNameText(name).c_str(), why.c_str());
      return 0;
    }
  }
  const HICON h = Store(std::move(image));
  // Recording a 0 would make the early return above repeat the failure without trying again.
  if (h) ByName()[key] = h;
  return h;
}

// Transparent pixels are never written, so what the device context already shows stays visible
// there. An unknown handle draws nothing.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  auto it = Icons().find(icon);
  if (it == Icons().end()) return FALSE;
  const IconPixels& img = it->second;
  for (int iy = 0; iy < kIconSize; ++iy)
    for (int ix = 0; ix < kIconSize; ++ix)
      if (img.Opaque(ix, iy)) SetPixel(dc, x + ix, y + iy, img.Color(ix, iy));
  return TRUE;
}

// Either output may be null when the caller needs only the other. Both are row by row, so pixel
// (3, 2) lands at 2 * 32 + 3 = 67. Transparent pixels come out in the image as colour 0, the same
// as black, and only the mask tells them apart.
bool GetIconImage(HICON icon, Surface* image, std::vector<bool>* mask) {
  auto it = Icons().find(icon);
  if (it == Icons().end()) return false;
  const IconPixels& img = it->second;
  if (image) {
    image->Resize(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y)
      for (int x = 0; x < kIconSize; ++x)
        image->pixels[static_cast<std::size_t>(y * kIconSize + x)] = PixelFromColor(img.Color(x, y));
  }
  if (mask) {
    mask->assign(kIconSize * kIconSize, false);
    for (int y = 0; y < kIconSize; ++y)
      for (int x = 0; x < kIconSize; ++x) (*mask)[static_cast<std::size_t>(y * kIconSize + x)] = img.Opaque(x, y);
  }
  return true;
}

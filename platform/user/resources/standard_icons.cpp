// Stop sign, information, exclamation, question and application icons.
#include "platform/user/resources/standard_icons.h"

#include <initializer_list>
#include <string_view>

#include "platform/user/constants.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A filled disc with a black rim, centred in the icon.
void Disc(IconPixels& img, COLORREF fill) {
  // The centre lies between pixels 15 and 16, which keeps the disc symmetrical in an icon with an
  // even number of pixels.
  const double c = 15.5, r = 15.0;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const double dx = x - c, dy = y - c, d2 = dx * dx + dy * dy;
      // Squared distances avoid a square root. In row 15, x = 0 gives 240.5, beyond 225, and stays
      // transparent; x = 1 gives 210.5, between 182.25 and 225, and becomes rim.
      if (d2 <= r * r) img.Set(x, y, d2 >= (r - 1.5) * (r - 1.5) ? kBlack : fill);
    }
}

// A glyph from rows of '#' (ink) and ' ', with its top-left at (x, y).
void Glyph(IconPixels& img, int x, int y, COLORREF ink, std::initializer_list<std::string_view> rows) {
  int row = 0;
  for (std::string_view r : rows) {
    // Spaces are skipped, not painted, so the disc shows through, and rows may differ in length.
    for (int col = 0; col < static_cast<int>(r.size()); ++col)
      if (r[static_cast<std::size_t>(col)] == '#') img.Set(x + col, y + row, ink);
    ++row;
  }
}

void StopSign(IconPixels& img) {
  Disc(img, kRed);
  // Two crossing diagonals, three pixels wide in each row. Row 9 paints x 8 to 10 and 21 to 23;
  // row 22 paints the same columns with the strokes swapped.
  for (int i = 9; i <= 22; ++i)
    for (int t = -1; t <= 1; ++t) {
      img.Set(i + t, i, kWhite);
      img.Set(31 - i + t, i, kWhite);
    }
}

void Information(IconPixels& img) {
  Disc(img, kWhite);
  Glyph(img, 12, 6, kBlue,
        {"   ###  ", "   ###  ", "   ###  ", "        ", "        ", " #####  ", "   ###  ", "   ###  ",
         "   ###  ", "   ###  ", "   ###  ", "   ###  ", "   ###  ", "   ###  ", "   ###  ", " ####### ",
         " ####### "});
}

void Exclamation(IconPixels& img) {
  Disc(img, kYellow);
  // Six columns starting at x = 13 cover 13 to 18, leaving 13 free on either side.
  Glyph(img, 13, 5, kBlack,
        {" #### ", " #### ", " #### ", " #### ", " #### ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ",
         "  ##  ", "  ##  ", "      ", "      ", "  ##  ", " #### ", " #### ", "  ##  "});
}

void Question(IconPixels& img) {
  Disc(img, kWhite);
  Glyph(img, 10, 5, kBlue,
        {"   ######   ", "  ########  ", " ###    ### ", " ###    ### ", "        ### ", "       ###  ",
         "      ###   ", "     ###    ", "     ###    ", "     ###    ", "     ###    ", "            ",
         "            ", "     ###    ", "     ###    ", "     ###    "});
}

void Application(IconPixels& img) {
  for (int y = 3; y < 29; ++y)
    for (int x = 2; x < 30; ++x) {
      // The frame is tested first, so the navy band fills only rows 4 to 8 inside it.
      const bool frame = x == 2 || x == 29 || y == 3 || y == 28;
      img.Set(x, y, frame ? kBlack : (y < 9 ? kNavy : kWhite));
    }
  // Drawn after the white body, which would otherwise cover them: five lines, at rows 12, 15, 18,
  // 21 and 24.
  for (int y = 12; y < 26; y += 3)
    for (int x = 6; x < 26; ++x) img.Set(x, y, kGrey);
}

}  // namespace

bool DrawStandardIcon(WORD id, IconPixels& out) {
  // Clearing first means an unknown id leaves a fully transparent icon, not the caller's earlier
  // picture.
  out = IconPixels{};
  switch (id) {
    case IDI_APPLICATION: Application(out); return true;
    case IDI_HAND: StopSign(out); return true;
    case IDI_QUESTION: Question(out); return true;
    case IDI_EXCLAMATION: Exclamation(out); return true;
    case IDI_ASTERISK: Information(out); return true;
    default: return false;
  }
}

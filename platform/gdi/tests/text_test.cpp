/*
 * Checks text output and font selection by reading metrics and by looking at the ink left on small
 * canvases. Most drawing tests give text and background colours that differ from the canvas, so
 * ink, cell background and untouched pixels can be counted apart. The 6x10 fixed font makes cell
 * sizes exact, while tests of proportional fonts measure the text first or allow a small
 * tolerance. A font is created, selected, used, replaced by the stock system font and then
 * deleted, in that order. Helper canvases and parameterised cases repeat the same check over
 * several fonts, sizes and alignments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/tests/canvas.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The fixed font the reminder asks for: "System", height 10, width 6, FIXED_PITCH.
HFONT CreateFixed6x10() {
  LOGFONT lf;
  lf.lfHeight = 10;
  lf.lfWidth = 6;
  lf.lfPitchAndFamily = FIXED_PITCH;
  std::strcpy(lf.lfFaceName, "System");
  // The caller owns the font and must delete it once no context has it selected.
  return CreateFontIndirect(&lf);
}

// A canvas with the 6x10 font selected; its font is deleted afterwards.
struct FixedCanvas : Canvas {
  HFONT font;
  // The Canvas base is built before the members and this body, so dc already exists when the font
  // is selected.
  FixedCanvas(int w, int h, POINT origin = {}) : Canvas(w, h, origin), font(CreateFixed6x10()) {
    SelectObject(dc, font);
  }
  ~FixedCanvas() {
    // This body runs before the Canvas base is destroyed, so dc is still usable. The font has to
    // be deselected before it can be deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(FixedFont, CellIsExactlySixByTen) {
  FixedCanvas c(10, 10);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 10);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 10);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmMaxCharWidth, 6);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // clear bit: fixed pitch
  int widths[256];
  ASSERT_TRUE(GetCharWidth(c.dc, 0x20, 0xFF, widths));
  // The widths are stored from index 0 for the first character asked for, hence the offset of
  // 0x20.
  for (int ch = 0x20; ch <= 0xFF; ++ch) EXPECT_EQ(widths[ch - 0x20], 6) << "char " << ch;
  // The extent packs the width into the low word and the height into the high word.
  EXPECT_EQ(GetTextExtent(c.dc, "0", 1), static_cast<DWORD>(MAKELONG(6, 10)));
  EXPECT_EQ(GetTextExtent(c.dc, "W", 1), static_cast<DWORD>(MAKELONG(6, 10)));
  const char* line = "Mon 12/03/1990 09:30 Dentist!!";
  // 30 characters * 6 pixels = 180, so no spacing or rounding may creep in between cells.
  EXPECT_EQ(LOWORD(GetTextExtent(c.dc, line, 30)), 180);
}

TEST(FixedFont, GlyphInkStaysInsideItsCell) {
  FixedCanvas c(80, 20, POINT{3, 4});
  // Without a painted background, red pixels are glyph ink and nothing else.
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 0, 0));
  TextOut(c.dc, 0, 0, "W0gM|", 5);
  const RECT ink = c.BoundsOf(kRed);
  EXPECT_GE(ink.left, 3);
  EXPECT_GE(ink.top, 4);
  // The five cells are 5 * 6 = 30 wide and start at the origin (3, 4), so ink must stay within
  // columns 3 to 32 and rows 4 to 13.
  EXPECT_LE(ink.right, 3 + 30);
  EXPECT_LE(ink.bottom, 4 + 10);
  // Guards against a draw that leaves little or no ink and so proves nothing about the bounds.
  EXPECT_GT(c.Count(kRed), 20);
}

// A requested size and the cell it must produce. A width of 0 leaves the choice to the height, and
// a height of 0 asks for the default size.
struct FixedCase {
  int height;
  int width;
  int expectHeight;
  int expectWidth;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.height << "x" << c.width;
}

class FixedMatchTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedMatchTest, NearestBitmapCell) {
  const FixedCase& f = GetParam();
  Canvas c(4, 4);
  HFONT font = CreateFont(f.height, f.width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          FIXED_PITCH | FF_MODERN, "Courier");
  SelectObject(c.dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(tm.tmHeight, f.expectHeight);
  EXPECT_EQ(tm.tmAveCharWidth, f.expectWidth);
  // Average and maximum width must agree, since all cells of a fixed font are equally wide.
  EXPECT_EQ(tm.tmMaxCharWidth, f.expectWidth);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// Sizes given in full come back unchanged, 13x7 and 13x8 staying distinct. With width 0, height 20
// gives 10 and height 9 gives 6; 0x0 falls back to 10x6.
INSTANTIATE_TEST_SUITE_P(Cells, FixedMatchTest,
                         ::testing::Values(FixedCase{10, 6, 10, 6}, FixedCase{13, 7, 13, 7},
                                           FixedCase{13, 8, 13, 8}, FixedCase{20, 0, 20, 10},
                                           FixedCase{9, 0, 9, 6}, FixedCase{0, 0, 10, 6}),
                         [](const auto& info) {
                           // Test names must be unique, so both dimensions are used: h13w7 and
                           // h13w8 differ only in width.
                           return "h" + std::to_string(info.param.height) + "w" +
                                  std::to_string(info.param.width);
                         });

TEST(SystemFont, DefaultOfEveryContextWithClassicMetrics) {
  Canvas c(4, 4);
  TEXTMETRIC tm;
  // No font has been selected, so these are the metrics of the font a new context starts with.
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent, 13);
  EXPECT_EQ(tm.tmDescent, 3);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
  EXPECT_GE(tm.tmMaxCharWidth, 12);
  EXPECT_LE(tm.tmMaxCharWidth, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // proportional
  char face[LF_FACESIZE];
  // The returned length leaves out the terminating null: "System" has 6 characters.
  EXPECT_EQ(GetTextFace(c.dc, sizeof face, face), 6);
  EXPECT_STREQ(face, "System");
  // Proportional: "i" narrower than "W".
  int i = 0, w = 0;
  // First and last character are the same, so exactly one int is written and a plain variable is
  // enough.
  GetCharWidth(c.dc, 'i', 'i', &i);
  GetCharWidth(c.dc, 'W', 'W', &w);
  EXPECT_LT(i, w);
}

TEST(SystemFont, OutlineSizesFollowLogfont) {
  Canvas c(4, 4);
  HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH, "Helv");
  HFONT em = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH, "Helv");
  HFONT narrow = CreateFont(16, 5, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH, "System");
  TEXTMETRIC tm;
  SelectObject(c.dc, cell);
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 20);  // positive: the cell height
  SelectObject(c.dc, em);
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);  // negative: the em height
  SelectObject(c.dc, narrow);
  GetTextMetrics(c.dc, &tm);
  // A nonzero width sets the average character width, even where the face would naturally be wider
  // at that height.
  EXPECT_EQ(tm.tmAveCharWidth, 5);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(cell);
  DeleteObject(em);
  DeleteObject(narrow);
}

TEST(TextOut, InkInTheTextColourInsideTheCell) {
  Canvas c(100, 40, POINT{5, 7});
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkMode(c.dc, TRANSPARENT);
  ASSERT_TRUE(TextOut(c.dc, 10, 10, "Hello", 5));
  SIZE extent;
  GetTextExtentPoint(c.dc, "Hello", 5, &extent);
  const RECT ink = c.BoundsOf(kRed);
  EXPECT_GT(c.Count(kRed), 20);
  // The text starts at 10 plus the origin (5, 7), so its cell begins at column 15 and row 17.
  EXPECT_GE(ink.left, 15);
  // One extra column is allowed, as a proportional glyph may reach slightly past its advance
  // width.
  EXPECT_LE(ink.right, 15 + extent.cx + 1);
  EXPECT_GE(ink.top, 17);
  EXPECT_LE(ink.bottom, 17 + extent.cy);
  // The sum also rules out blended edge pixels, which would have neither colour.
  EXPECT_EQ(c.Count(kRed) + c.Count(kCanvasFill), 100 * 40);  // nothing but ink and canvas
  // "H": its left stem is ink from the cap height to the baseline.
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  // The baseline lies just below row 17 + tmAscent - 1, so this is the lowest row of the stem. The
  // leftmost ink belongs to the "H" because it is drawn first.
  EXPECT_EQ(c.At(ink.left, 17 + tm.tmAscent - 1), kRed);
}

TEST(TextOut, OpaqueFillsTheCellTransparentLeavesIt) {
  FixedCanvas c(60, 20);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 0, 255));
  TextOut(c.dc, 2, 3, "ab c", 4);  // OPAQUE is the default
  // Four cells of 6 x 10 make 240 pixels, each either ink or background.
  EXPECT_EQ(c.Count(kRed) + c.Count(kBlue), 24 * 10);
  // The space and the gaps around the letters let blue reach all four edges, so its bounds are
  // those of the whole cell.
  EXPECT_TRUE(SameRect(c.BoundsOf(kBlue), RECT{2, 3, 26, 13}));
  EXPECT_EQ(c.Count(kCanvasFill), 60 * 20 - 240);

  FixedCanvas t(60, 20);
  SetTextColor(t.dc, RGB(255, 0, 0));
  SetBkColor(t.dc, RGB(0, 0, 255));
  SetBkMode(t.dc, TRANSPARENT);
  TextOut(t.dc, 2, 3, "ab c", 4);
  EXPECT_EQ(t.Count(kBlue), 0);
  // The background mode must not change the glyphs, so both canvases hold the same amount of ink.
  EXPECT_EQ(t.Count(kRed), c.Count(kRed));
}

struct AlignCase {
  const char* name;
  UINT align;
  RECT cell;  // where the 24 x 10 cell of "Text" lands when drawn at (40, 20)
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, CellPlacedByAlignment) {
  FixedCanvas c(100, 50);
  SetBkColor(c.dc, RGB(0, 0, 255));
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetTextAlign(c.dc, GetParam().align);
  TextOut(c.dc, 40, 20, "Text", 4);
  const RECT blue = c.BoundsOf(kBlue);
  const RECT red = c.BoundsOf(kRed);
  // Ink may cover part of the cell's edge, so the cell is the union of the blue and red bounds.
  const RECT cell{std::min(blue.left, red.left), std::min(blue.top, red.top),
                  std::max(blue.right, red.right), std::max(blue.bottom, red.bottom)};
  const RECT& e = GetParam().cell;
  EXPECT_TRUE(SameRect(cell, e)) << cell.left << "," << cell.top << "," << cell.right << ","
                                 << cell.bottom;
}

// The 24 x 10 cell moves relative to (40, 20): centring shifts it left by 12 to 28, right
// alignment by 24 to 16, and bottom alignment up by 10. The baseline case starts at row 12, which
// means an ascent of 8.
INSTANTIATE_TEST_SUITE_P(
    Alignments, AlignTest,
    ::testing::Values(AlignCase{"left_top", TA_LEFT | TA_TOP, {40, 20, 64, 30}},
                      AlignCase{"center", TA_CENTER | TA_TOP, {28, 20, 52, 30}},
                      AlignCase{"right", TA_RIGHT | TA_TOP, {16, 20, 40, 30}},
                      AlignCase{"bottom", TA_LEFT | TA_BOTTOM, {40, 10, 64, 20}},
                      AlignCase{"baseline", TA_LEFT | TA_BASELINE, {40, 12, 64, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextOut, CenterPutsTheMiddleOfProportionalTextAtX) {
  Canvas c(200, 30);
  SetBkColor(c.dc, RGB(0, 0, 255));
  // Ink and background share one colour, so the cell is a solid block and its bounds give the
  // exact text width.
  SetTextColor(c.dc, RGB(0, 0, 255));
  SetTextAlign(c.dc, TA_CENTER);
  TextOut(c.dc, 100, 5, "Wednesday", 9);
  const RECT cell = c.BoundsOf(kBlue);
  const int width = LOWORD(GetTextExtent(c.dc, "Wednesday", 9));
  EXPECT_EQ(cell.right - cell.left, width);
  // The edges add up to twice the middle, 200 for x = 100. An odd width cannot be centred exactly:
  // edges 70 and 131 add up to 201.
  EXPECT_LE(std::abs((cell.left + cell.right) - 200), 1);
}

TEST(TextOut, UpdateCpMovesTheCurrentPosition) {
  FixedCanvas c(100, 20);
  SetTextAlign(c.dc, TA_UPDATECP);
  MoveTo(c.dc, 5, 2);
  // With TA_UPDATECP the coordinates passed here are ignored and the text starts at the current
  // position.
  TextOut(c.dc, 0, 0, "abc", 3);
  TextOut(c.dc, 0, 0, "de", 2);
  // Five characters of 6 pixels move x from 5 to 35, and y stays at 2.
  EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(35, 2)));
}

TEST(TextOut, BadArgumentsDrawNothing) {
  Canvas c(20, 20);
  EXPECT_FALSE(TextOut(c.dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOut(c.dc, 0, 0, "abc", -1));
  EXPECT_FALSE(TextOut(0, 0, 0, "abc", 3));
  // An empty string is valid input: the call succeeds and draws nothing.
  EXPECT_TRUE(TextOut(c.dc, 0, 0, "", 0));
  EXPECT_EQ(c.Count(kCanvasFill), 400);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping) {
  FixedCanvas c(60, 20);
  SetBkColor(c.dc, RGB(0, 0, 255));
  SetTextColor(c.dc, RGB(255, 0, 0));
  // Transparent mode paints no text cells, so the blue must come from ETO_OPAQUE filling the
  // rectangle.
  SetBkMode(c.dc, TRANSPARENT);
  const RECT box{0, 0, 40, 14};
  // Ten cells are 60 wide and start at 2, so the text would run to column 62 without the clip at
  // 40.
  ASSERT_TRUE(ExtTextOut(c.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWWWW", 10, nullptr));
  EXPECT_EQ(c.Count(kBlue) + c.Count(kRed), 40 * 14);
  EXPECT_EQ(c.Count(kRed, RECT{40, 0, 60, 20}), 0);  // clipped at the box's right edge
  // ETO_OPAQUE needs a rectangle to fill, so a null one makes the call fail.
  EXPECT_FALSE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, nullptr, "a", 1, nullptr));
}

// Ink pattern of one character drawn alone, as a string of 0/1.
std::string InkOf(HFONT font, unsigned char ch) {
  Canvas c(40, 40);
  // A font of 0 means the context keeps its default system font.
  if (font) SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 0, 0));
  // There is no terminating null; the length of 1 passed to TextOut is what bounds the read.
  const char text[1] = {static_cast<char>(ch)};
  TextOut(c.dc, 4, 4, text, 1);
  std::string ink;
  // The pattern covers the whole surface, and the text position is fixed, so two strings are equal
  // only if the drawings match pixel for pixel.
  for (std::uint32_t p : c.surface.pixels) ink.push_back(p == kRed ? '1' : '0');
  // Deselects the font so that the caller can delete it afterwards.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  return ink;
}

class EuroTest : public ::testing::TestWithParam<bool> {};

TEST_P(EuroTest, Byte80DrawsTheEuroSignNotTheMissingGlyph) {
  HFONT font = GetParam() ? CreateFixed6x10() : 0;
  const std::string euro = InkOf(font, 0x80);
  const std::string missing = InkOf(font, 0x81);  // unassigned in 1252
  const std::string c = InkOf(font, 'C');
  // A blank drawing would also differ from the others, so some ink is required first.
  EXPECT_NE(euro.find('1'), std::string::npos);
  EXPECT_NE(euro, missing);
  EXPECT_NE(euro, c);
  // The euro sign and the letter e-acute are different drawings too.
  EXPECT_NE(euro, InkOf(font, 0xE9));
  if (font) DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, EuroTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "fixed" : "system"; });

TEST(Underline, FontUnderlineDrawsARowUnderTheText) {
  Canvas c(60, 20);
  HFONT font = CreateFont(10, 6, 0, 0, FW_NORMAL, 0, TRUE, 0, 0, 0, 0, 0, FIXED_PITCH, "Fixed");
  SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 0, 0));
  TextOut(c.dc, 0, 0, "    ", 4);  // spaces: only the underline is ink
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  // Four spaces of 6 pixels make one row of 24, so the line is one pixel thick and runs unbroken
  // under the spaces.
  EXPECT_EQ(c.Count(kRed), 24);
  // Row tmAscent, the first below the baseline, stays empty; the underline is the row after it.
  EXPECT_EQ(c.Count(kRed, RECT{0, tm.tmAscent + 1, 24, tm.tmAscent + 2}), 24);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

}  // namespace

namespace {

TEST(FontLimits, HugeRequestsAreCappedNotRendered) {
  Canvas c(4, 4);
  HFONT huge = CreateFont(30000, 30000, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  SelectObject(c.dc, huge);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_LE(tm.tmHeight, 200);
  // The lower bound shows that the request was cut down to a large size and not replaced by a
  // default one.
  EXPECT_GT(tm.tmHeight, 100);
  EXPECT_LE(tm.tmAveCharWidth, 200);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(huge);
}

TEST(FontLimits, UnknownFaceStillGivesText) {
  Canvas c(4, 4);
  HFONT font = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "No Such Face 1990");
  SelectObject(c.dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  // An unknown face changes the typeface but not the size: the requested height of 14 still holds.
  EXPECT_EQ(tm.tmHeight, 14);
  EXPECT_GT(LOWORD(GetTextExtent(c.dc, "abc", 3)), 0);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

}  // namespace

namespace {

TEST(FixedFont, BoldKeepsTheSixByTenCell) {
  Canvas c(4, 4);
  HFONT regular = CreateFont(10, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "System");
  HFONT bold = CreateFont(10, 6, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "System");
  SelectObject(c.dc, bold);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 10);
  // Thickening the strokes must not widen the advance, or text laid out in 6-pixel columns would
  // drift.
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmMaxCharWidth, 6);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // Bold is deselected here so that it can be deleted at the end of the test.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  // Heavier: more ink than the regular cut.
  auto inkOf = [](HFONT font) {
    Canvas k(20, 12);
    SelectObject(k.dc, font);
    SetTextColor(k.dc, RGB(255, 0, 0));
    TextOut(k.dc, 0, 0, "H", 1);
    SelectObject(k.dc, GetStockObject(SYSTEM_FONT));
    // The background is opaque by default but not red, so this counts glyph ink alone.
    return k.Count(0xFF0000);
  };
  EXPECT_GT(inkOf(bold), inkOf(regular));
  DeleteObject(regular);
  DeleteObject(bold);
}

}  // namespace

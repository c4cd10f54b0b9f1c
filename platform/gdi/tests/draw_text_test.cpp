/*
 * Checks DrawText's line breaking, measuring, alignment, mnemonics and clipping by looking at
 * returned sizes and at red pixels on a canvas. TextCanvas selects a 6 x 10 cell font and red
 * text, so expected positions follow from character counts. The parameterized cases only measure,
 * with DT_CALCRECT; the later tests draw and inspect the surface.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/tests/canvas.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;

// Layout is checked with the 6 x 10 font, whose widths are known exactly.
struct TextCanvas : Canvas {
  HFONT font;
  // The Canvas base is built first, so its device context exists by the time the font is selected
  // into it.
  TextCanvas(int w, int h)
      : Canvas(w, h),
        font(CreateFont(10, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "System")) {
    SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextCanvas() {
    // A selected object cannot be deleted, so the stock font goes back in first. This runs before
    // the base destructor destroys the context.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  RECT Calc(const char* text, int width, UINT format) {
    // Starts with no height and away from (0, 0), so a test can see that the corner stays put and
    // the bottom is computed.
    RECT r{10, 20, 10 + width, 20};
    DrawText(dc, text, -1, &r, format | DT_CALCRECT);
    return r;
  }
};

struct CalcCase {
  const char* name;
  const char* text;
  int width;
  UINT format;
  int expectWidth;
  int expectHeight;
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class CalcRectTest : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcRectTest, MeasuresLines) {
  TextCanvas c(10, 10);
  const CalcCase& k = GetParam();
  const RECT r = c.Calc(k.text, k.width, k.format);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, k.expectWidth);
  EXPECT_EQ(r.bottom - r.top, k.expectHeight);
  EXPECT_EQ(c.Count(kRed), 0);  // measuring draws nothing
}

// At 6 pixels a character, "aaa bbb" is 42 wide and adding " ccc" would make 66, over the limit of
// 60, so that text takes two lines. A word of 15 letters keeps its 90 pixels, as words are not
// split. The tab moves to column 8, which puts the end of "b" at 48 + 6 = 54.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcRectTest,
    ::testing::Values(
        CalcCase{"single", "Cancel", 100, DT_SINGLELINE, 36, 10},
        CalcCase{"wrap_two_lines", "aaa bbb ccc ddd", 60, DT_WORDBREAK, 42, 20},
        CalcCase{"wrap_exact_fit", "aaaa bbbbb", 60, DT_WORDBREAK, 60, 10},
        CalcCase{"wrap_long_word_alone", "ab abcdefghijklmno cd", 60, DT_WORDBREAK, 90, 30},
        CalcCase{"wrap_spaces_at_break_vanish", "aaaaa     bbbbb", 36, DT_WORDBREAK, 30, 20},
        CalcCase{"hard_breaks", "one\r\ntwo\nthree", 100, 0, 30, 30},
        CalcCase{"singleline_ignores_breaks", "one\ntwo", 100, DT_SINGLELINE, 42, 10},
        CalcCase{"prefix_removed", "&File", 100, DT_SINGLELINE, 24, 10},
        CalcCase{"double_ampersand", "A&&B", 100, DT_SINGLELINE, 18, 10},
        CalcCase{"noprefix_keeps_ampersand", "&File", 100, DT_SINGLELINE | DT_NOPREFIX, 30, 10},
        CalcCase{"tabs_expand", "a\tb", 100, DT_SINGLELINE | DT_EXPANDTABS, 8 * 6 + 6, 10},
        CalcCase{"empty", "", 100, 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawText, WrappedLinesDrawnWhereMeasured) {
  TextCanvas c(100, 60);
  RECT r{0, 0, 60, 60};
  // The return value is the text height: two lines of 10.
  EXPECT_EQ(DrawText(c.dc, "aaa bbb ccc ddd", -1, &r, DT_WORDBREAK), 20);
  const RECT ink = c.BoundsOf(kRed);
  EXPECT_LE(ink.right, 42);
  EXPECT_GT(ink.bottom, 10);  // a second line
  EXPECT_LE(ink.bottom, 20);
}

TEST(DrawText, CentredAndVerticallyCentredSingleLine) {
  TextCanvas c(100, 40);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(255, 0, 0));  // the cell shows as a red box
  RECT r{0, 0, 100, 40};
  // With vertical centring the result counts from the rectangle's top to the text's bottom: (40 -
  // 10) / 2 = 15, plus 10. Across, the 12-pixel text starts at (100 - 12) / 2 = 44.
  EXPECT_EQ(DrawText(c.dc, "OK", 2, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 15 + 10);
  const RECT cell = c.BoundsOf(kRed);
  EXPECT_EQ(cell.left, 44);
  EXPECT_EQ(cell.right, 56);
  EXPECT_EQ(cell.top, 15);
  EXPECT_EQ(cell.bottom, 25);
}

TEST(DrawText, RightAlignedAndBottom) {
  TextCanvas c(100, 40);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(255, 0, 0));
  RECT r{0, 0, 100, 40};
  DrawText(c.dc, "OK", 2, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  const RECT cell = c.BoundsOf(kRed);
  EXPECT_EQ(cell.right, 100);
  // Two characters take 12 pixels, so the left edge is 100 - 12.
  EXPECT_EQ(cell.left, 88);
  EXPECT_EQ(cell.bottom, 40);
}

TEST(DrawText, MnemonicUnderlinesItsCharacter) {
  TextCanvas c(100, 20);
  RECT r{0, 0, 100, 20};
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  // Rows 0 to tmAscent - 1 lie above the baseline, so this is the second row below it, where the
  // underline is expected.
  const int row = tm.tmAscent + 1;
  DrawText(c.dc, "E&xit", -1, &r, DT_SINGLELINE);
  // Under the "x" (second cell) the whole row is ink; under "E" it is not.
  EXPECT_EQ(c.Count(kRed, RECT{6, row, 12, row + 1}), 6);
  EXPECT_LT(c.Count(kRed, RECT{0, row, 6, row + 1}), 6);

  // With DT_NOPREFIX the second cell holds the ampersand itself, and no underline may fill its
  // row.
  TextCanvas plain(100, 20);
  RECT r2{0, 0, 100, 20};
  DrawText(plain.dc, "E&xit", -1, &r2, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_LT(plain.Count(kRed, RECT{6, row, 12, row + 1}), 6);
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  TextCanvas c(100, 20);
  RECT r{0, 0, 20, 10};
  // Ten characters need 60 pixels and the rectangle has 20, so clipping has something to cut.
  DrawText(c.dc, "WWWWWWWWWW", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(c.Count(kRed, RECT{20, 0, 100, 20}), 0);
  EXPECT_GT(c.Count(kRed), 0);
  // Drawn over the first text on the same canvas; the area right of x = 20 was just found empty,
  // so ink there comes from this call.
  DrawText(c.dc, "WWWWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.Count(kRed, RECT{20, 0, 100, 20}), 0);
}

TEST(DrawText, BadArguments) {
  TextCanvas c(10, 10);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawText(c.dc, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(c.dc, nullptr, 3, &r, 0), 0);
  EXPECT_EQ(DrawText(0, "a", 1, &r, 0), 0);
}

}  // namespace

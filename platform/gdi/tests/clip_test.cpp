/*
 * Checks the rectangle arithmetic behind clipping. DisjointClip has to turn rectangles that may
 * overlap into pieces that cover the same pixels once, inside the bounds; its cases compare the
 * total area and then test the pieces pairwise. The RectMath tests compare exact rectangles,
 * including the order in which subtraction yields its pieces.
 */
#include <gtest/gtest.h>

#include "platform/gdi/clip_rects.h"
#include "platform/gdi/rect_math.h"

namespace {

// Counts a pixel twice when two rectangles cover it, so double cover shows up as too large an
// area.
int Area(const std::vector<RECT>& rects) {
  int area = 0;
  for (const RECT& r : rects) area += (r.right - r.left) * (r.bottom - r.top);
  return area;
}

// Right and bottom edges are exclusive: rectangles that merely touch, such as x 0 to 5 and x 5 to
// 10, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct ClipCase {
  const char* name;
  std::vector<RECT> rects;
  RECT bounds;
  int area;
};

// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class DisjointClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(DisjointClipTest, CoversTheUnionOnceInsideBounds) {
  const ClipCase& c = GetParam();
  const std::vector<RECT> out = gdi::DisjointClip(c.rects, c.bounds);
  EXPECT_EQ(Area(out), c.area);
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_GE(out[i].left, c.bounds.left);
    EXPECT_LE(out[i].right, c.bounds.right);
    EXPECT_GE(out[i].top, c.bounds.top);
    EXPECT_LE(out[i].bottom, c.bounds.bottom);
    for (std::size_t j = i + 1; j < out.size(); ++j) EXPECT_FALSE(Overlap(out[i], out[j]));
  }
}

// In "cross" the two bars cover 20 pixels each and share a 2 x 2 centre, so the union is 20 + 20 -
// 4 = 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisjointClipTest,
    ::testing::Values(ClipCase{"single", {{0, 0, 10, 10}}, {0, 0, 100, 100}, 100},
                      ClipCase{"cut_by_bounds", {{-5, -5, 10, 10}}, {0, 0, 100, 100}, 100},
                      ClipCase{"same_twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {0, 0, 100, 100}, 100},
                      ClipCase{"cross", {{0, 4, 10, 6}, {4, 0, 6, 10}}, {0, 0, 100, 100}, 36},
                      ClipCase{"inside_other", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {0, 0, 100, 100}, 100},
                      ClipCase{"empty_and_outside", {{5, 5, 5, 9}, {200, 0, 210, 5}}, {0, 0, 100, 100}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Found by argument lookup from the comparisons of gtest and std::vector.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

TEST(RectMath, SubtractLeavesBandsAboveBelowThenBeside) {
  const struct {
    const char* name;
    RECT from, hole;
    std::vector<RECT> pieces;
  } cases[] = {
      {"hole in the middle", {0, 0, 10, 10}, {3, 4, 6, 7},
       {{0, 0, 10, 4}, {0, 7, 10, 10}, {0, 4, 3, 7}, {6, 4, 10, 7}}},
      {"no overlap", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
      {"hole covers all", {2, 2, 5, 5}, {0, 0, 10, 10}, {}},
      {"hole over the right half", {0, 0, 10, 10}, {5, -5, 15, 15}, {{0, 0, 5, 10}}},
      {"empty from", {4, 4, 4, 9}, {0, 0, 1, 1}, {}},
  };
  // Both forms must agree: Subtract fills a list that starts empty, SubtractAll changes a
  // one-element list in place. For the hole in the middle the areas are 40 + 30 + 9 + 12 = 91,
  // which is 100 less the 3 x 3 hole.
  for (const auto& c : cases) {
    std::vector<RECT> out;
    gdi::Subtract(c.from, c.hole, out);
    EXPECT_EQ(out, c.pieces) << c.name;
    std::vector<RECT> all{c.from};
    gdi::SubtractAll(all, c.hole);
    EXPECT_EQ(all, c.pieces) << c.name;
  }
}

TEST(RectMath, IntersectionAndUnionTreatEmptyAsNothing) {
  EXPECT_EQ(gdi::Intersection(RECT{0, 0, 10, 10}, RECT{5, 5, 20, 20}), (RECT{5, 5, 10, 10}));
  // Touching at x = 10 shares no pixel, and the result must be the all-zero rectangle, not a
  // zero-width one at 10.
  EXPECT_EQ(gdi::Intersection(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}), RECT{});
  // Plain minimum and maximum would stretch the result to (0, 0); an empty operand must not count.
  EXPECT_EQ(gdi::Union(RECT{}, RECT{1, 2, 3, 4}), (RECT{1, 2, 3, 4}));
  EXPECT_EQ(gdi::Union(RECT{0, 0, 2, 2}, RECT{5, 5, 6, 6}), (RECT{0, 0, 6, 6}));
  EXPECT_TRUE(gdi::Contains(RECT{0, 0, 2, 2}, POINT{1, 1}));
  EXPECT_FALSE(gdi::Contains(RECT{0, 0, 2, 2}, POINT{2, 1}));
}

}  // namespace

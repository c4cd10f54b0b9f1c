#include <gtest/gtest.h>

#include "platform/gdi/clip_rects.h"

namespace {

int Area(const std::vector<RECT>& rects) {
  int area = 0;
  for (const RECT& r : rects) area += (r.right - r.left) * (r.bottom - r.top);
  return area;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct ClipCase {
  const char* name;
  std::vector<RECT> rects;
  RECT bounds;
  int area;
};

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

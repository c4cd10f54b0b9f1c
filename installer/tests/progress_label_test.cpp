// The progress text: the share rounded half up, two places, "% Done".
#include <gtest/gtest.h>

#include "installer/progress_label.h"

namespace {

// Halves go up: 1 of 200 is 0.5% and reads " 1% Done", while 199 of 200 already reads 100%.
// One-digit shares keep a leading blank, and a total of zero counts as done.
TEST(ProgressLabel, SharesAndTheirTexts) {
  struct Case {
    double copied, total;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, " 0% Done"},   {7, 100, " 7% Done"},     {9.49, 100, " 9% Done"},  {9.5, 100, "10% Done"},
      {42, 100, "42% Done"},  {1, 200, " 1% Done"},     {199, 200, "100% Done"}, {100, 100, "100% Done"},
      {1024, 5000, "20% Done"}, {2048, 5000, "41% Done"}, {0, 0, "100% Done"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLabel(c.copied, c.total), c.text) << c.copied << "/" << c.total;
}

}  // namespace

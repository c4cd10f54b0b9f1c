/*
 * Checks that a FixedText keeps the beginning of a text too long for it, and that RightAligned
 * pads with blanks yet leaves a number wider than its field whole.
 */
#include "quillet/calendar/fixed_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedText, KeepsTheFirstCharactersOfALongerText) {
  FixedText<4> text("September");
  EXPECT_EQ(text.View(), "Sept");
  text = "ab";
  EXPECT_EQ(text.View(), "ab");
  text = "";
  EXPECT_EQ(text.Length(), 0u);
  // The length 4 is given explicitly so that the zero byte counts as a character; the fourth, "!",
  // is cut.
  FixedText<3> bytes(std::string_view("\xE9\x00z!", 4));
  EXPECT_EQ(bytes.View(), std::string_view("\xE9\x00z", 3));
}

struct AlignedCase {
  long value;
  std::size_t width;
  const char* text;
};

TEST(FixedText, RightAlignsNumbersWithBlanks) {
  const AlignedCase cases[] = {
      {5, 2, " 5"}, {15, 2, "15"}, {5, 4, "   5"}, {1992, 4, "1992"}, {12345, 4, "12345"}, {0, 2, " 0"},
  };
  for (const AlignedCase& c : cases) {
    EXPECT_EQ(RightAligned(c.value, c.width), c.text) << c.value << " in " << c.width;
  }
}

}  // namespace

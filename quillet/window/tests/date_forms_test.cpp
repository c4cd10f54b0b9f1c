// The two date forms of the item dialog, the date check, and the row text
// of the lists.
#include <gtest/gtest.h>

#include "quillet/window/date_forms.h"
#include "quillet/window/list_line.h"

namespace {

TEST(DateForms, GroupsMoveAndSeparatorsStay) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"93/12/24", "12/24/93"},
      {"93-01-05", "01-05-93"},
      {" 1/ 5/93", " 5/93/ 1"},  // a stored text that is not a date moves all the same
      {"00/02/29", "02/29/00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredToShown(c.stored), c.shown) << c.stored;
    EXPECT_EQ(ShownToStored(c.shown), c.stored) << c.shown;
  }
  // Shorter texts are given back as they are.
  EXPECT_EQ(StoredToShown("93/12"), "93/12");
  EXPECT_EQ(ShownToStored("1/5/93"), "1/5/93");
}

TEST(DateForms, ValidDateReadsNumbersAndChecksMonthLengths) {
  const struct {
    const char* shown;
    bool valid;
  } cases[] = {
      {"02/29/92", true},  {"02/29/00", true},  {"02/29/93", false}, {"04/31/93", false},
      {"13/01/93", false}, {"00/10/93", false}, {"12/31/93", true},  {"12/32/93", false},
      {"06/30/93", true},  {"09/31/93", false}, {"11/30/93", true},  {"02/30/92", false},
      {" 1/ 5/93", true},  {"01-05-93", true},  {"0a/05/93", false}, {"01/05/9x", false},
      {"  /05/93", false}, {"01/00/93", false}, {"$C/01/93", true},  {"+1/-5/93", false},
      {"+1/+5/93", true},  {"02/29/-4", true},  {"02/29/-3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidDate(ShownToStored(c.shown) + " text"), c.valid) << c.shown;
}

TEST(ListLine, ShowsTheDateMonthFirstAndTheTextAfterADash) {
  const struct {
    const char* item;
    const char* line;
  } cases[] = {
      {"93/12/24 Buy a tree", "12/24/93 - Buy a tree"},
      {"93/12/24 ", "12/24/93 - "},
      {"93/12/24", "12/24/93- "},
      {"", "- "},
      {"93/1", "1/93- "},
      {"93-01-05 x", "01-05-93 - x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListLine(c.item), c.line) << c.item;
  const std::string fifty = "93/12/24 " + std::string(41, 'x');
  EXPECT_EQ(ListLine(fifty).size(), 52u);
}

}  // namespace

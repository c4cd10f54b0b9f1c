/*
 * Checks the to-do item without a store: the cut at 50 bytes, the byte order that sorting uses,
 * and the reading of numbers from date fields. The order and field checks are tables of cases
 * whose failure messages show the texts, so a new case is one more row.
 */
#include "quillet/store/todo_item.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TodoItem, KeepsAtMost50CharactersAndTakesANewTextInPlace) {
  const std::string sixty(60, 'x');
  TodoItem item(sixty);
  EXPECT_EQ(item.Text(), std::string(50, 'x'));
  // The address is kept to show that SetText writes into the item's own array instead of moving
  // the text elsewhere.
  const char* before = item.Text().data();
  item.SetText("93/12/24 Buy a tree");
  EXPECT_EQ(item.Text(), "93/12/24 Buy a tree");
  EXPECT_EQ(item.Text().data(), before);
  item.SetText("");
  EXPECT_EQ(item.Text(), "");
  // The explicit length 4 carries the NUL into the string; Text() has to go by the stored length
  // and not stop at a zero byte.
  const std::string withNul("a\0b\xE9", 4);
  item.SetText(withNul);
  EXPECT_EQ(item.Text(), withNul);
}

struct OrderCase {
  std::string first;
  std::string second;
};

TEST(CompareTexts, OrdersByUnsignedBytesShorterFirst) {
  // Bytes from 0x80 up must sort after '~' (0x7E); compared as signed char they would come before
  // it.
  const OrderCase cases[] = {
      {"00/01/05 x", "93/12/24 y"},
      {"93/12/24", "93/12/24 a"},
      {"93/12/24 Zoo", "93/12/24 ant"},
      {"93/12/24 z", "93/12/24 \xE9"},
      {"", "93/12/24"},
      {"93/12/24 ~", std::string("93/12/24 \x80", 10)},
      {std::string("a\0", 2), "a\x01"},
  };
  for (const OrderCase& c : cases) {
    EXPECT_LT(CompareTexts(c.first, c.second), 0) << c.first << " | " << c.second;
    EXPECT_GT(CompareTexts(c.second, c.first), 0) << c.first << " | " << c.second;
    EXPECT_EQ(CompareTexts(c.first, c.first), 0) << c.first;
  }
}

struct FieldCase {
  const char* item;
  DateField field;
  int value;
  bool ok;
};

TEST(ReadField, ReadsTheTwoCharactersOfAField) {
  // "$A" is hexadecimal 10, while "$G" fails on the G. "3 " fails because a blank may lead but not
  // follow, and "93/12/5" still reads 5 from the single character left for the day.
  const FieldCase cases[] = {
      {"93/12/24 Buy a tree", DateField::Year, 93, true},
      {"93/12/24 Buy a tree", DateField::Month, 12, true},
      {"93/12/24 Buy a tree", DateField::Day, 24, true},
      {"93/01/05", DateField::Month, 1, true},
      {" 3/ 1/ 5", DateField::Year, 3, true},
      {" 3/ 1/ 5", DateField::Day, 5, true},
      {"+3/-1/$A", DateField::Year, 3, true},
      {"+3/-1/$A", DateField::Month, -1, true},
      {"+3/-1/$A", DateField::Day, 10, true},
      {"$f/$G/  ", DateField::Year, 15, true},
      {"$f/$G/  ", DateField::Month, 0, false},
      {"$f/$G/  ", DateField::Day, 0, false},
      {"3 /1x/-", DateField::Year, 0, false},
      {"3 /1x/-", DateField::Month, 0, false},
      {"3 /1x/-", DateField::Day, 0, false},
      {"93/12/5", DateField::Day, 5, true},
      {"93/12/", DateField::Day, 0, false},
      {"93", DateField::Month, 0, false},
      {"", DateField::Year, 0, false},
      {"93-12-24 x", DateField::Year, 93, true},
      {"93-12-24 x", DateField::Month, 12, true},
      {"93-12-24 x", DateField::Day, 24, true},
      {"93.12.24 x", DateField::Year, 93, true},
      {"$/", DateField::Year, 0, false},
  };
  for (const FieldCase& c : cases) {
    const FieldValue got = ReadField(TodoItem(c.item), c.field);
    EXPECT_EQ(got.value, c.value) << c.item << " field " << static_cast<int>(c.field);
    EXPECT_EQ(got.ok, c.ok) << c.item << " field " << static_cast<int>(c.field);
  }
}

TEST(ReadNumber, StaysWithinSixteenBits) {
  EXPECT_EQ(ReadNumber("32767").value, 32767);
  EXPECT_FALSE(ReadNumber("32768").ok);
  EXPECT_EQ(ReadNumber("-32768").value, -32768);
  // 65535 is within the hexadecimal limit, and narrowing it to 16 bits gives -1.
  EXPECT_EQ(ReadNumber("$FFFF").value, -1);
  EXPECT_FALSE(ReadNumber("$10000").ok);
  // Twenty digits would overflow even a 64-bit long, so the reader must give up early: here at the
  // fifth digit, when 99999 passes 32767.
  EXPECT_FALSE(ReadNumber("99999999999999999999").ok);
  EXPECT_FALSE(ReadNumber("+").ok);
  EXPECT_FALSE(ReadNumber("- 5").ok);
}

}  // namespace

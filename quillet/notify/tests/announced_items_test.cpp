// The state file: written and read back, and every text that is not its
// format read as nothing announced.
#include "quillet/notify/announced_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// AnnouncedItems holds its items in a set, so the three values given out of order are written
// ascending: 0, af63dc4c8601ec8c, then all f. Each is padded to 16 lower-case digits.
TEST(AnnouncedItems, TextRoundTrip) {
  const AnnouncedItems announced{{2026, 3, 4}, {0xaf63dc4c8601ec8cull, 0, ~0ull}};
  const std::string text = AnnouncedFileText(announced);
  EXPECT_EQ(text, "quillet-notify announced 1\n2026-03-04\n0000000000000000\naf63dc4c8601ec8c\nffffffffffffffff\n");
  const std::optional<AnnouncedItems> read = ParseAnnouncedFile(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->day, announced.day);
  EXPECT_EQ(read->items, announced.items);
  // A header and a day with no hashes is a valid file. It parses to an empty set, which differs
  // from the nullopt of a text that is not the format.
  const std::optional<AnnouncedItems> none = ParseAnnouncedFile("quillet-notify announced 1\n2026-03-04\n");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->items.empty());
}

// The hashes are kept in the state file between runs, so another hash function would match nothing
// in a file already written. Empty text gives the offset basis unchanged; "a" tells FNV-1a, which
// xors before it multiplies, from FNV-1.
TEST(AnnouncedItems, HashIsFnv1a64) {
  EXPECT_EQ(ItemHash(""), 14695981039346656037ull);
  EXPECT_EQ(ItemHash("a"), 0xaf63dc4c8601ec8cull);
}

TEST(AnnouncedItems, NotTheFormat) {
  // 2026-02-30 has the right shape but is no calendar day. A hash needs 16 lower-case hex digits,
  // so 0123, the upper-case one and the one ending in g are refused.
  const char* cases[] = {
      "",
      "quillet-notify announced 1\n",
      "quillet-notify announced 2\n2026-03-04\n",
      "quillet-notify announced 1\n2026-03-04",  // cut short
      "quillet-notify announced 1\n2026-02-30\n",
      "quillet-notify announced 1\n26-03-04\n",
      "quillet-notify announced 1\n03/04/26\n",
      "quillet-notify announced 1\ntoday\n",
      "quillet-notify announced 1\n2026-03-04\n0123\n",
      "quillet-notify announced 1\n2026-03-04\n0123456789ABCDEF\n",
      "quillet-notify announced 1\n2026-03-04\n0123456789abcdefg\n",
      "quillet-notify announced 1\r\n2026-03-04\r\n",
      "\x00\x01\x02",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseAnnouncedFile(text)) << "text: " << text;
}

TEST(AnnouncedItems, FileOfTodayOtherDayMissingOrBroken) {
  const std::string folder = testing::TempDir() + "/announced_items_test";
  std::filesystem::remove_all(folder);
  const std::string path = folder + "/quillet/notify-announced";
  const CommandDate today{2026, 3, 4};
  EXPECT_TRUE(ReadAnnouncedFile(path, today).items.empty());
  // The path lies two folders below what exists, as the whole tree was removed above, so the write
  // has to make the folders itself.
  ASSERT_TRUE(WriteAnnouncedFile(path, AnnouncedItems{today, {42}}));
  EXPECT_EQ(ReadAnnouncedFile(path, today).items, std::set<std::uint64_t>{42});
  // Asked for another day, the reader drops the stored hashes and returns the day asked for, ready
  // to be filled.
  const AnnouncedItems tomorrow = ReadAnnouncedFile(path, {2026, 3, 5});
  EXPECT_TRUE(tomorrow.items.empty());
  EXPECT_EQ(tomorrow.day, (CommandDate{2026, 3, 5}));
  std::ofstream(path) << "garbage\n";
  EXPECT_TRUE(ReadAnnouncedFile(path, today).items.empty());
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  std::filesystem::remove_all(folder);
}

}  // namespace

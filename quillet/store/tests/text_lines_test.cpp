/*
 * Runs the line splitter on short texts cut into blocks of a chosen size and compares the lines it
 * hands on. Split plays the caller: it feeds blocks until Feed gives false, and calls Finish only
 * when the text ran out first, because Feed finishes by itself on a Ctrl-Z.
 */
#include "quillet/store/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Splits `bytes` fed in blocks of `blockSize`, as the loader reads a file.
Lines Split(const std::string& bytes, std::size_t blockSize, std::size_t keep = 50,
            std::size_t maxLines = 1000) {
  Lines lines;
  TextLineSplitter splitter(keep);
  const auto onLine = [&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < maxLines;
  };
  std::size_t at = 0;
  bool more = true;
  while (more && at < bytes.size()) {
    const std::size_t size = std::min(blockSize, bytes.size() - at);
    more = splitter.Feed(std::string_view(bytes).substr(at, size), onLine);
    at += size;
  }
  if (more) splitter.Finish(onLine);
  return lines;
}

struct SplitCase {
  std::string bytes;
  Lines lines;
};

TEST(TextLineSplitter, GivesTheSameLinesWhereverTheBlocksEnd) {
  const SplitCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\r\n", {"a", ""}},
      {"a\n\r\n\nb", {"a\n", "\nb"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\x1a" "b\r\n", {"a"}},
      {"ab\x1a", {"ab"}},
      {"abcdefgh\r\nxy", {"abcd", "xy"}},
      {"abcd\r\nabcdefghij\rz\r\n", {"abcd", "abcd", "z"}},
  };
  for (const SplitCase& c : cases) {
    // Size 1 parts every CR from its LF; the largest size gives the whole text in one block.
    for (std::size_t block = 1; block <= c.bytes.size() + 1; ++block) {
      EXPECT_EQ(Split(c.bytes, block, 4), c.lines) << "block size " << block << ": " << c.bytes;
    }
  }
}

TEST(TextLineSplitter, StopsWhenNoMoreLinesAreWanted) {
  // The second block completes "b" and onLine returns false, so "c" is never fed. In the next call
  // "c" has no line end and comes from Finish.
  EXPECT_EQ(Split("a\r\nb\r\nc\r\n", 3, 50, 2), (Lines{"a", "b"}));
  EXPECT_EQ(Split("a\r\nb\r\nc", 100, 50, 3), (Lines{"a", "b", "c"}));
}

}  // namespace

// The help file parser: files good and bad, each with the message a reader
// of the file would need, and no crash on anything.
#include <gtest/gtest.h>

#include <string>

#include "platform/programs/winhelp/help_file.h"

namespace {

// Besides the links it holds the two escapes, "{{" for a brace and "##" for a "#" that opens a
// line, and an item that goes on over a second line. It must stand above kCases, which copies it
// while the file's constants are set up from top to bottom.
const std::string kGood =
    "#HELP 1\r\n"
    "#TITLE Garden Help\r\n"
    "#; a comment\r\n"
    "#TOPIC index Contents\r\n"
    "Start with {water|watering} or {seeds}.\r\n"
    "\r\n"
    "* first item\r\n"
    "  continued\r\n"
    "* second {{braces}}\r\n"
    "#TOPIC water Watering\r\n"
    "Water daily. Back to the {index}.\r\n"
    "#TOPIC seeds Seeds and bulbs\r\n"
    "##1 is a number.\r\n";

// `text` is a std::string so that a case can hold a NUL byte. `line` is 0 for a finding about the
// whole file, which is why "no problem" needs -1.
struct ParseCase {
  const char* name;
  std::string text;
  bool usable;
  int line;             // of the first problem (-1: no problem expected)
  const char* message;  // part of the first problem's message
};

std::string Topic(const std::string& body) { return "#HELP 1\n#TOPIC index Contents\n" + body + "\n"; }

std::string BinaryJunk() {
  std::string junk;
  // The same bytes on every run: 13, 252, 235 and so on. As 7919 is odd, each 256 steps give every
  // byte value once, so the 4096 bytes hold all of them 16 times, NUL included.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  return junk;
}

std::string MegabyteTopic() {
  std::string text = Topic("");
  // Every 15th word ends its line and no blank line comes between, so all the words make one
  // paragraph. The 100 bytes on top outweigh the 31 bytes before the first word, which keeps the
  // paragraph itself above 1 MB.
  for (int i = 0; text.size() < 1024 * 1024 + 100; ++i) text += "word" + std::to_string(i) + (i % 15 == 14 ? "\n" : " ");
  return text;
}

// The link to no topic is the one case that is usable and still has a problem. The NUL case gives
// its length, 3, because a string made from the bare literal would end at the NUL.
const ParseCase kCases[] = {
    {"good file", kGood, true, -1, ""},
    {"LF line ends", "#HELP 1\n#TOPIC index Contents\nText.\n", true, -1, ""},
    {"missing index", "#HELP 1\n#TOPIC start Start\nText.\n", false, 0, "no index topic"},
    {"link to no topic", Topic("See {nowhere|there}."), true, 3, "link to no topic \"nowhere\""},
    {"topic linked to itself", Topic("Read {index|this topic} again."), true, -1, ""},
    {"empty file", "", false, 0, "the file is empty"},
    {"only blank lines", "\r\n\r\n  \r\n", false, 0, "the file is empty"},
    {"binary junk", BinaryJunk(), false, 1, "not a help file"},
    {"NUL byte in a topic", Topic(std::string("a\0b", 3)), false, 3, "NUL byte"},
    {"1 MB topic", MegabyteTopic(), true, -1, ""},
    {"other version", "#HELP 2\n#TOPIC index Contents\n", false, 1, "version 2"},
    {"text before a topic", "#HELP 1\nHello\n#TOPIC index Contents\n", false, 2, "before the first #TOPIC"},
    {"two topics with one id", "#HELP 1\n#TOPIC index A\n#TOPIC index B\n", false, 3, "a second topic"},
    {"topic without title", "#HELP 1\n#TOPIC index\n", false, 2, "has no title"},
    {"bad topic id", "#HELP 1\n#TOPIC in/dex Contents\n", false, 2, "#TOPIC needs an id"},
    {"unclosed link", Topic("See {water"), false, 3, "not closed"},
    {"link without id", Topic("See {|text}"), false, 3, "needs a topic id"},
    {"unknown directive", Topic("#PICTURE x"), false, 3, "unknown directive #PICTURE"},
    {"no topics", "#HELP 1\n#TITLE Nothing\n", false, 0, "no topics"},
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesTheExpectedVerdictAndMessage) {
  const ParseCase& c = GetParam();
  const HelpParseResult result = ParseHelpText(c.text);
  EXPECT_EQ(result.Usable(), c.usable) << DescribeProblems(result.problems);
  // No problem at all is allowed here, not even one that leaves the file usable.
  if (c.line < 0) {
    EXPECT_TRUE(result.problems.empty()) << DescribeProblems(result.problems);
    return;
  }
  // Must stop the test when it fails, since front() of an empty vector is undefined. Only the
  // first problem is compared; others may follow it.
  ASSERT_FALSE(result.problems.empty());
  EXPECT_EQ(result.problems.front().line, c.line);
  EXPECT_NE(result.problems.front().message.find(c.message), std::string::npos) << result.problems.front().message;
}

// googletest wants test names without blanks or signs, so "LF line ends" becomes "LF_line_ends".
// Two cases whose names differ only in such characters would clash.
INSTANTIATE_TEST_SUITE_P(Files, ParseTable, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(HelpFile, ItsTextIsUtf8OrAPeriodFilesWindows1252InEitherCodePage) {
  struct Case {
    std::string bytes;
    CodePage page;
    std::string text;
  };
  // One '?' stands for a whole character, whether it took two bytes or three. In the period file
  // \xE9 is followed by a blank and so is not valid UTF-8; that makes the whole file Windows-1252,
  // where \x96 is the en dash, in UTF-8 \xE2\x80\x93.
  const Case cases[] = {
      {"Caf\xC3\xA9 \xCE\xA9 \xE6\x9D\xB1", CodePage::Utf8, "Caf\xC3\xA9 \xCE\xA9 \xE6\x9D\xB1"},
      {"Caf\xC3\xA9 \xCE\xA9 \xE6\x9D\xB1", CodePage::Windows1252, "Caf\xE9 ? ?"},
      {"Caf\xE9 \x96 menu", CodePage::Utf8, "Caf\xC3\xA9 \xE2\x80\x93 menu"},  // a period file
      {"Caf\xE9 \x96 menu", CodePage::Windows1252, "Caf\xE9 \x96 menu"},
      {"plain", CodePage::Utf8, "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpTextInCodePage(c.bytes, c.page), c.text) << c.bytes;
}

TEST(HelpFile, GoodFileGivesTopicsParagraphsAndLinks) {
  const HelpParseResult result = ParseHelpText(kGood);
  ASSERT_TRUE(result.Usable());
  const HelpFile& file = result.file;
  EXPECT_EQ(file.title, "Garden Help");
  ASSERT_EQ(file.topics.size(), 3u);
  EXPECT_EQ(file.IndexTopic(), 0);
  EXPECT_EQ(file.FindTopic("seeds"), 2);
  EXPECT_EQ(file.topics[2].title, "Seeds and bulbs");

  const HelpTopic& index = file.topics[0];
  ASSERT_EQ(index.paragraphs.size(), 3u);
  const auto& spans = index.paragraphs[0].spans;
  // The five are "Start with ", the link to water, " or ", the link to seeds and ".".
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "Start with ");
  EXPECT_EQ(spans[1].text, "watering");
  EXPECT_EQ(spans[1].target, "water");
  EXPECT_EQ(spans[3].text, "Seeds and bulbs") << "a link without text shows the topic's title";
  EXPECT_EQ(spans[4].text, ".");
  EXPECT_TRUE(index.paragraphs[1].bullet);
  // The line end and the indent of the continued line come out as a single blank.
  EXPECT_EQ(index.paragraphs[1].spans[0].text, "first item continued");
  EXPECT_EQ(index.paragraphs[2].spans[0].text, "second {braces}");
  EXPECT_EQ(file.topics[2].paragraphs[0].spans[0].text, "#1 is a number.");
}

TEST(HelpFile, MegabyteTopicKeepsEveryWord) {
  const std::string text = MegabyteTopic();
  const HelpParseResult result = ParseHelpText(text);
  ASSERT_TRUE(result.Usable());
  ASSERT_EQ(result.file.topics[0].paragraphs.size(), 1u);
  // A line end inside the paragraph counts as one blank, so joining the lines does not shorten the
  // text below 1 MB.
  const std::string& body = result.file.topics[0].paragraphs[0].spans[0].text;
  EXPECT_GT(body.size(), 1024u * 1024u);
  EXPECT_EQ(body.substr(0, 12), "word0 word1 ");
}

TEST(HelpFile, FileLargerThanTheLimitIsRefusedUnread) {
  const HelpParseResult result = ParseHelpText(std::string(kMaxHelpFileBytes + 1, 'x'));
  EXPECT_FALSE(result.Usable());
  // A run of 'x' is no help file at any size, so the verdict alone would prove nothing; the
  // message shows that the size was the cause.
  EXPECT_NE(DescribeProblems(result.problems).find("larger than 16 MB"), std::string::npos);
}

TEST(HelpFile, MissingFileAndFolderAreNamedAsSuch) {
  const std::string dir = ::testing::TempDir();
  HelpParseResult missing = LoadHelpFile(dir + "/no_such_file.hlp");
  ASSERT_FALSE(missing.Usable());
  // The whole text is compared, so a finding without a line must come with no "line N: " in front
  // and no line end after it.
  EXPECT_EQ(DescribeProblems(missing.problems), "the file cannot be found");
  HelpParseResult folder = LoadHelpFile(dir);
  ASSERT_FALSE(folder.Usable());
  EXPECT_EQ(DescribeProblems(folder.problems), "this is not a file");
}

TEST(HelpFile, ProblemsReadWithTheirLines) {
  // Two bad links on one line give two findings, in the order of the text.
  const HelpParseResult result = ParseHelpText(Topic("{a} and {b}"));
  EXPECT_EQ(DescribeProblems(result.problems), "line 3: link to no topic \"a\"\nline 3: link to no topic \"b\"");
}

}  // namespace

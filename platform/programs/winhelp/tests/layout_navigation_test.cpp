// Topic layout (wrapping, bullets, link boxes) and the navigator (links,
// Back, Contents, title search), without any window.
#include <gtest/gtest.h>

#include <string>

#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/help_navigator.h"
#include "platform/programs/winhelp/topic_layout.h"

namespace {

// Every character 10 pixels wide: positions are easy to read.
CharWidths TenEach() {
  CharWidths w;
  w.bytes.fill(10);
  return w;
}

HelpFile Parse(const std::string& text) {
  HelpParseResult r = ParseHelpText(text);
  // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and this
  // function has one to give. After a failure the calling test therefore goes on with whatever was
  // parsed.
  EXPECT_TRUE(r.Usable()) << DescribeProblems(r.problems);
  return r.file;
}

// A line has several runs where plain text and links meet; the tests compare the text as a reader
// sees it.
std::string LineText(const LayoutLine& line) {
  std::string s;
  for (const LayoutRun& run : line.runs) s += run.text;
  return s;
}

TEST(TopicLayout, WrapsWordsToTheWidth) {
  const HelpFile file = Parse("#HELP 1\n#TOPIC index I\naaa bbb ccc dddd e\n");
  LayoutMetrics m;
  m.width = 80;  // eight characters
  m.lineHeight = 15;
  m.paragraphGap = 5;
  const TopicLayout layout = LayoutTopic(file.topics[0], TenEach(), m);
  // "aaa bbb" takes 70 pixels and " ccc" would make it 110. "ccc dddd" takes exactly 80 and still
  // fits. The blank at a break belongs to neither line.
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(LineText(layout.lines[0]), "aaa bbb");
  EXPECT_EQ(LineText(layout.lines[1]), "ccc dddd");
  EXPECT_EQ(LineText(layout.lines[2]), "e");
  EXPECT_EQ(layout.lines[1].y, 15);
  // The gap is added after the last paragraph too: 45 + 5 = 50.
  EXPECT_EQ(layout.height, 3 * 15 + 5);
}

TEST(TopicLayout, CutsAWordWiderThanTheColumn) {
  const HelpFile file = Parse("#HELP 1\n#TOPIC index I\nab abcdefghijklmnopqrstuvwxyz\n");
  LayoutMetrics m;
  m.width = 100;
  const TopicLayout layout = LayoutTopic(file.topics[0], TenEach(), m);
  // The long word starts on a line of its own instead of filling the one with "ab". Its 26 letters
  // are then cut into 10, 10 and 6.
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(LineText(layout.lines[0]), "ab");
  EXPECT_EQ(LineText(layout.lines[1]), "abcdefghij");
  EXPECT_EQ(LineText(layout.lines[3]), "uvwxyz");
}

TEST(TopicLayout, Utf8CharactersAreMeasuredWholeAndNeverCut) {
  // "Ωμ" then a word of ten kanji; a character of several bytes is 20
  // pixels wide, one of one byte 10.
  std::string kanji;
  for (int i = 0; i < 10; ++i) kanji += "\xE6\x9D\xB1";
  const HelpFile file = Parse("#HELP 1\n#TOPIC index I\n\xCE\xA9\xCE\xBC " + kanji + "\n");
  CharWidths widths = TenEach();
  widths.page = CodePage::Utf8;
  std::vector<std::string> asked;
  // Notes each character it is asked about, so that the test can show no part of a character was
  // ever measured.
  widths.wide = [&](std::string_view character) {
    asked.emplace_back(character);
    return 20;
  };
  LayoutMetrics m;
  m.width = 90;  // four kanji and a half
  const TopicLayout layout = LayoutTopic(file.topics[0], widths, m);
  // Four kanji take 80 pixels and a fifth would make 100, so the ten are cut into 4, 4 and 2.
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(LineText(layout.lines[0]), "\xCE\xA9\xCE\xBC");
  EXPECT_EQ(layout.lines[0].runs[0].width, 40);
  std::string four;
  for (int i = 0; i < 4; ++i) four += "\xE6\x9D\xB1";
  EXPECT_EQ(LineText(layout.lines[1]), four);
  EXPECT_EQ(layout.lines[1].runs[0].width, 80);
  EXPECT_EQ(LineText(layout.lines[2]), four);
  EXPECT_EQ(LineText(layout.lines[3]), "\xE6\x9D\xB1\xE6\x9D\xB1");
  for (const std::string& character : asked) EXPECT_TRUE(character == "\xCE\xA9" || character == "\xCE\xBC" || character == "\xE6\x9D\xB1");
  // Under Windows-1252 every byte is a character of its own.
  widths.page = CodePage::Windows1252;
  const TopicLayout bytes = LayoutTopic(file.topics[0], widths, m);
  // The same 40 pixels by another sum: four bytes of 10 each instead of two characters of 20. The
  // kanji are now 30 bytes, cut after nine, which is 90 pixels.
  EXPECT_EQ(bytes.lines[0].runs[0].width, 40);
  EXPECT_EQ(LineText(bytes.lines[1]).size(), 9u);
}

TEST(TopicLayout, BulletsAreIndentedAndMarked) {
  const HelpFile file = Parse("#HELP 1\n#TOPIC index I\nPlain.\n* one two three\n");
  LayoutMetrics m;
  m.width = 100;
  m.bulletIndent = 20;
  // The indent leaves 80 pixels for text: "one two" takes 70 and "three" goes to the next line, at
  // the same indent.
  const TopicLayout layout = LayoutTopic(file.topics[0], TenEach(), m);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_FALSE(layout.lines[0].bullet);
  EXPECT_TRUE(layout.lines[1].bullet);
  EXPECT_FALSE(layout.lines[2].bullet) << "only the first line of an item carries the mark";
  EXPECT_EQ(layout.lines[1].runs[0].x, 20);
  EXPECT_EQ(layout.lines[2].runs[0].x, 20);
}

TEST(TopicLayout, LinkBoxesFollowTheLinkAcrossLines) {
  const HelpFile file = Parse(
      "#HELP 1\n#TOPIC index I\nGo {far|to the far away topic} now.\n#TOPIC far Far\nx\n");
  LayoutMetrics m;
  m.width = 120;
  m.lineHeight = 16;
  // Twelve characters fit a line, so the text breaks into "Go to the", "far away" and "topic
  // now.". The link has a part in each, hence three boxes; the first begins after "Go " at 30 and
  // ends with the line's text at 90.
  const TopicLayout layout = LayoutTopic(file.topics[0], TenEach(), m);
  ASSERT_EQ(layout.links.size(), 1u);
  EXPECT_EQ(layout.links[0].target, "far");
  const auto& boxes = layout.links[0].boxes;
  ASSERT_EQ(boxes.size(), 3u);  // "to the far" / "away topic" / nothing else
  EXPECT_EQ(boxes[0].left, 30);
  EXPECT_EQ(boxes[0].right, 90);  // "Go to the" fills the first line
  EXPECT_EQ(boxes[1].top, 16);
  EXPECT_EQ(layout.LinkAt(POINT{35, 5}), 0);
  EXPECT_EQ(layout.LinkAt(POINT{5, 5}), -1) << "\"Go\" is plain text";
}

TEST(TopicLayout, MegabyteOfOneWordStillLaysOut) {
  HelpFile file;
  // Built by hand, so that only the layout is tested and not the parser.
  file.topics.push_back(HelpTopic{"index", "I", 1, {HelpParagraph{false, {HelpSpan{std::string(1 << 20, 'x'), ""}}}}});
  LayoutMetrics m;
  m.width = 500;
  const TopicLayout layout = LayoutTopic(file.topics[0], TenEach(), m);
  // 50 letters fit a line: 1048576 / 50 gives 20971 full lines, and the 26 letters left over need
  // one more.
  EXPECT_EQ(layout.lines.size(), (1u << 20) / 50 + 1);
}

const char kSite[] =
    "#HELP 1\n"
    "#TOPIC index Contents\n{keys} {dates} {msgs} {index|this page}\n"
    "#TOPIC keys Function keys\nSee {dates}.\n"
    "#TOPIC dates The date form MM/DD/YY\nx\n"
    "#TOPIC msgs Messages and what to do\nSee {keys|the keys}.\n";

TEST(HelpNavigator, LinksBackAndContents) {
  const HelpFile file = Parse(kSite);
  // The navigator keeps a reference to `file`, which must outlive it.
  HelpNavigator nav(file);
  EXPECT_EQ(nav.Current().id, "index");
  EXPECT_FALSE(nav.CanGoBack());
  EXPECT_FALSE(nav.Back());

  EXPECT_TRUE(nav.GoTo("keys"));
  EXPECT_TRUE(nav.GoTo("dates"));
  EXPECT_FALSE(nav.GoTo("nowhere"));
  EXPECT_EQ(nav.Current().id, "dates");
  // Succeeds but adds no step; otherwise "dates" would come up twice on the way back below.
  EXPECT_TRUE(nav.GoTo("dates")) << "a link to the topic shown";
  nav.Contents();
  EXPECT_EQ(nav.Current().id, "index");

  // Contents was a step like the links, so Back first returns to "dates". The failed GoTo left no
  // trace either.
  const char* expectedBack[] = {"dates", "keys", "index"};
  for (const char* id : expectedBack) {
    ASSERT_TRUE(nav.Back());
    EXPECT_EQ(nav.Current().id, id);
  }
  EXPECT_FALSE(nav.Back());
}

TEST(HelpNavigator, SearchOverTitles) {
  const HelpFile file = Parse(kSite);
  HelpNavigator nav(file);
  auto titles = [&](const char* query) {
    std::string out;
    // The search gives positions in file.topics, not titles.
    for (int i : nav.SearchTitles(query)) out += file.topics[static_cast<std::size_t>(i)].title + "|";
    return out;
  };
  // All four titles hold a "t", but only "The date form" begins with one, so it comes before
  // "Contents".
  EXPECT_EQ(titles("KEYS"), "Function keys|");
  EXPECT_EQ(titles(" t "), "The date form MM/DD/YY|Contents|Function keys|Messages and what to do|")
      << "titles that begin with it first";
  EXPECT_EQ(titles("mm/dd"), "The date form MM/DD/YY|");
  EXPECT_EQ(titles("zebra"), "");
  // Alphabetical and not the order of the file, where the dates topic stands before the messages.
  EXPECT_EQ(titles(""), "Contents|Function keys|Messages and what to do|The date form MM/DD/YY|");
}

}  // namespace

// From help source (UTF-8, comments) to help file (UTF-8, CR LF):
// only a source without any problem becomes a file.
#include <gtest/gtest.h>

#include "platform/programs/winhelp/help_source.h"

namespace {

// The source opens with a byte order mark and has LF line ends; the result has neither, and the
// comment line is gone without leaving an empty one.
TEST(HelpSource, KeepsTheUtf8TextAndDropsComments) {
  const CompiledHelp help = CompileHelpSource(
      "\xEF\xBB\xBF#HELP 1\n#; who wrote this\n#TOPIC index Caf\xC3\xA9 \xE2\x80\x93 menu\n"
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82 \xE2\x86\x92 x\n");
  ASSERT_TRUE(help.problems.empty()) << DescribeProblems(help.problems);
  EXPECT_EQ(help.bytes,
            "#HELP 1\r\n#TOPIC index Caf\xC3\xA9 \xE2\x80\x93 menu\r\n"
            "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x82 \xE2\x86\x92 x\r\n");
  // The file made must itself parse, with the title's bytes unchanged.
  const HelpParseResult again = ParseHelpText(help.bytes);
  ASSERT_TRUE(again.Usable());
  EXPECT_EQ(again.file.topics[0].title, "Caf\xC3\xA9 \xE2\x80\x93 menu");
}

struct SourceCase {
  const char* name;
  const char* source;
  int line;
  const char* message;
};

const SourceCase kRefused[] = {
    {"control character", "#HELP 1\n#TOPIC index I\n\x01 start of heading\n", 3, "a control character"},
    {"broken UTF-8", "#HELP 1\n#TOPIC index I\n\xC3 x\n", 3, "not UTF-8"},
    {"link to no topic", "#HELP 1\n#; comment keeps numbering\n#TOPIC index I\n{nowhere}\n", 4, "link to no topic"},
    {"no index", "#HELP 1\n#TOPIC first I\n", 0, "no index topic"},
};

TEST(HelpSource, RefusesSourcesWithProblems) {
  for (const SourceCase& c : kRefused) {
    const CompiledHelp help = CompileHelpSource(c.source);
    ASSERT_FALSE(help.problems.empty()) << c.name;
    // Holds for the link to no topic as well, although a viewer could show such a file.
    EXPECT_TRUE(help.bytes.empty()) << c.name;
    EXPECT_EQ(help.problems[0].line, c.line) << c.name;
    EXPECT_NE(help.problems[0].message.find(c.message), std::string::npos) << c.name << ": " << help.problems[0].message;
  }
}

}  // namespace

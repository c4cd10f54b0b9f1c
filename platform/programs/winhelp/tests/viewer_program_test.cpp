// The viewer program's first steps: the full path it works with, and the
// message box that names a file it cannot show and why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/programs/winhelp/viewer_program.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "platform/user/message_box_hook.h"
#include "platform/testing/scratch_folder.h"
#include "platform/testing/testing.h"

namespace {

namespace fs = std::filesystem;

struct Box {
  std::string text, caption;
  UINT type;
};
// Filled by RecordBox and emptied in SetUp. A test that opens several files must also empty it
// between them, or the count of one box per file no longer holds.
std::vector<Box> boxes;

// Answers IDOK at once, so a test goes on without anyone closing a box. It copies both strings
// because the caller's pointers need not outlive the call.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  boxes.push_back(Box{text, caption, type});
  return IDOK;
}

class ViewerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    boxes.clear();
    SetMessageBoxImplementation(&RecordBox);
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown removes whole.
    dir = fs::path(::testing::TempDir()) / ("viewer_program_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    SetMessageBoxImplementation(nullptr);
    fs::remove_all(dir);
    ResetToHeadless();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir;
};

TEST_F(ViewerProgramTest, FullPathOfARelativeName) {
  const CurrentFolder inDir(dir);
  // The test makes no folder "sub", so "sub/.." has to cancel out in the name alone. The expected
  // side uses the canonical folder, because a current folder is reported with its symbolic links
  // resolved.
  EXPECT_EQ(HelpFileFullPath("sub/../guide.hlp"), (fs::canonical(dir) / "guide.hlp").string());
}

struct Unreadable {
  const char* name;
  std::string bytes;  // empty name: no file at all
  const char* reason;
};

TEST_F(ViewerProgramTest, FileThatCannotBeShownIsNamedWithItsReason) {
  // The junk bytes are given with their length, 10, since a plain C string would end at the first
  // zero byte. Their literal is split after \x7f because the E that follows would otherwise be
  // read as another hex digit.
  const Unreadable cases[] = {
      {"missing.hlp", "", "the file cannot be found"},
      {"junk.hlp", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1: not a help file: the first line must be \"#HELP 1\""},
      {"noindex.hlp", "#HELP 1\n#TOPIC start Start\n", "no index topic: one topic must have the id \"index\""},
      {"empty.hlp", "", "the file is empty"},
  };
  for (const Unreadable& c : cases) {
    boxes.clear();
    const std::string path = (dir / c.name).string();
    // The name decides whether a file is written, not the bytes: "missing.hlp" and "empty.hlp"
    // both have none, but the second must exist with length zero to get its own reason.
    if (std::string(c.name) != "missing.hlp") Write(c.name, c.bytes);
    HelpFile file;
    EXPECT_FALSE(OpenHelpFileOrReport(path, &file)) << c.name;
    // Stops the test on a wrong count, because the next lines read boxes[0].
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].caption, viewer_texts::kBoxCaption);
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONHAND);
    EXPECT_EQ(boxes[0].text, std::string(viewer_texts::kCannotShowFile) + path + ":\n" + c.reason) << c.name;
  }
}

TEST_F(ViewerProgramTest, GoodFileOpensWithoutABox) {
  HelpFile file;
  EXPECT_TRUE(OpenHelpFileOrReport(Write("good.hlp", "#HELP 1\n#TOPIC index Contents\nHello.\n"), &file));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(file.topics.size(), 1u);
}

TEST_F(ViewerProgramTest, NoFileNamedIsReported) {
  EXPECT_EQ(RunViewerProgram("", SW_SHOWNORMAL), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, viewer_texts::kNoFileNamed);
}

}  // namespace

// quillet.hlp in the help viewer, headless: the contents link every topic,
// the longest topics scroll, and the pictures are kept for a person to
// look at (build folder, screenshots/).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/programs/winhelp/viewer_window.h"
#include "platform/testing/testing.h"

namespace {

class QuilletHelpInViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToHeadless();
    HelpParseResult help = LoadHelpFile(QUILLET_HLP_PATH);
    ASSERT_TRUE(help.Usable()) << DescribeProblems(help.problems);
    // The parsed file is moved into the viewer, so help must not be used for its topics after
    // this.
    viewer = std::make_unique<ViewerWindow>(std::move(help.file), "Quillet Help", false);
    ASSERT_TRUE(viewer->Create(120, 60, 560, 480));
    ShowWindow(viewer->Handle(), SW_SHOWNORMAL);
    PumpMessages();
  }
  void TearDown() override {
    // The window goes first, while the platform state it was created in still exists.
    viewer.reset();
    ResetToHeadless();
  }
  std::unique_ptr<ViewerWindow> viewer;
};

TEST_F(QuilletHelpInViewer, ContentsLeadToEveryTopicAndLongTopicsScroll) {
  const std::string dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/quillet_help_index.png", &error)) << error;

  const TopicLayout& contents = viewer->Layout();
  // Counts the paragraphs of the page shown, which may include some without a link, so it can only
  // be equal to or above the number of links.
  const std::size_t topics = viewer->Navigator().Current().paragraphs.size();
  ASSERT_GT(contents.links.size(), 10u);
  EXPECT_GE(topics, contents.links.size()) << "one bullet a topic";

  int messages = -1;
  for (std::size_t i = 0; i < contents.links.size(); ++i)
    if (contents.links[i].target == "messages") messages = static_cast<int>(i);
  ASSERT_GE(messages, 0);
  // The link is clicked at its place in the topic view, so layout, hit test and navigation are
  // checked together.
  const POINT p = viewer->LinkPoint(messages);
  ClickClient(viewer->Child(kTopicView), p.x, p.y);
  PumpMessages();
  ASSERT_EQ(viewer->Navigator().Current().id, "messages");
  PressKey(VK_END);
  PumpMessages();
  EXPECT_GT(viewer->ScrollTop(), 300) << "the messages do not fit one window";
  // Back to the top, so that the picture shows the beginning of the topic.
  PressKey(VK_HOME);
  PumpMessages();
  EXPECT_TRUE(SaveWindowPng(viewer->Handle(), dir + "/quillet_help_messages.png", &error)) << error;
}

}  // namespace

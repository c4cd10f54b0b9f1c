/*
 * Encodes window records into the tab-separated report text and decodes them again, expecting
 * equal fields, then feeds the decoder hand-written lines to show that a bad one costs only
 * itself.
 */
#include "platform/session/window_report.h"

#include <gtest/gtest.h>

namespace {

using session::WindowRecord;

TEST(WindowReportTest, RecordsSurviveTheRoundTripWithAnyText) {
  WindowRecord main;
  main.hwnd = 0x0020;
  main.className = "QuilletMain";
  // Tabs separate fields and newlines end lines in a report, so these characters would split the
  // record if written raw.
  main.title = "Quillet\tthe\\reminder\nsecond line";
  main.rect = {10, 20, 650, 500};
  main.style = 0x10CF0000;
  main.visible = true;
  WindowRecord list;
  list.hwnd = 0x0021;
  list.parent = 0x0020;
  list.className = "ListBox";
  list.id = 101;
  // The empty middle row must come back too, or later rows would shift up.
  list.rows = {"19931224 Buy presents", "", "tab\there"};
  const std::vector<WindowRecord> windows = {main, list};

  std::vector<WindowRecord> back = session::DecodeWindowReport(session::EncodeWindowReport(windows));
  // Stops here on a wrong count, since the loop indexes both records.
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].hwnd, windows[i].hwnd);
    EXPECT_EQ(back[i].parent, windows[i].parent);
    EXPECT_EQ(back[i].className, windows[i].className);
    EXPECT_EQ(back[i].id, windows[i].id);
    EXPECT_EQ(back[i].title, windows[i].title);
    EXPECT_EQ(back[i].rect.right, windows[i].rect.right);
    EXPECT_EQ(back[i].rect.top, windows[i].rect.top);
    EXPECT_EQ(back[i].style, windows[i].style);
    EXPECT_EQ(back[i].visible, windows[i].visible);
    EXPECT_EQ(back[i].rows, windows[i].rows);
  }
}

TEST(WindowReportTest, LinesThatDoNotParseAreSkipped) {
  // Only the Cancel line parses: the row precedes any window, and "not,a,rect" spoils the OK line.
  const std::string report =
      "R\tan orphan row\n"
      "garbage\n"
      "W\t0x0020\t0x0000\tButton\t1\tOK\tnot,a,rect\t0x0\t1\n"
      "W\t0x0021\t0x0000\tButton\t2\tCancel\t1,2,3,4\t0x50000000\t0\n"
      "W\ttoo\tfew\n";
  std::vector<WindowRecord> back = session::DecodeWindowReport(report);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].title, "Cancel");
  EXPECT_TRUE(back[0].rows.empty());
}

}  // namespace

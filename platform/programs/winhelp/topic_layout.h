// A topic laid out for a width: its paragraphs broken into lines of runs at
// pixel positions, and the boxes of its links, so that the viewer can draw,
// scroll, hit-test and move the focus from link to link. Pure arithmetic on
// character widths: no window and no device context.
//
//   CharWidths     the advances of the characters, in the platform's code page
//   LayoutRun      text at an x, plain or part of link n
//   LayoutLine     runs at a y, maybe with a bullet
//   TopicLayout    lines, links (with their boxes) and the total height
//   LayoutTopic    does the work
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/code_page.h"
#include "platform/kernel/types.h"
#include "platform/programs/winhelp/help_file.h"

// The advance of each character of one byte (under Windows-1252 every one,
// under UTF-8 ASCII and stray bytes), and how to measure a character of
// several bytes (UTF-8), asked once for each character met.
struct CharWidths {
  std::array<int, 256> bytes{};
  CodePage page = CodePage::Windows1252;
  std::function<int(std::string_view)> wide;  // null: the sum of its bytes'
};

struct LayoutRun {
  int x = 0;
  int width = 0;
  std::string text;
  int link = -1;  // index into TopicLayout::links, -1 for plain text
};

struct LayoutLine {
  int y = 0;
  bool bullet = false;  // the first line of a bullet item: draw its mark
  std::vector<LayoutRun> runs;
};

struct LayoutLink {
  std::string target;
  std::vector<RECT> boxes;  // one per line the link covers, in order
};

struct TopicLayout {
  std::vector<LayoutLine> lines;
  std::vector<LayoutLink> links;
  int height = 0;  // from y 0 to below the last line
  // The link whose box holds the point, or -1.
  int LinkAt(POINT p) const;
};

struct LayoutMetrics {
  int width = 0;          // the text column, pixels
  int lineHeight = 16;    // one line of text
  int paragraphGap = 6;   // extra space between paragraphs
  int bulletIndent = 16;  // bullet items start this far right
  int top = 0;            // y of the first paragraph
};

TopicLayout LayoutTopic(const HelpTopic& topic, const CharWidths& widths, const LayoutMetrics& metrics);

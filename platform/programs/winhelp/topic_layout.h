// A topic laid out for a width: its paragraphs broken into lines of runs at
// pixel positions, and the boxes of its links, so that the viewer can draw,
// scroll, hit-test and move the focus from link to link. Pure arithmetic on
// character widths: no window and no device context.
//
//   CharWidths     the advance of each of the 256 Windows-1252 characters
//   LayoutRun      text at an x, plain or part of link n
//   LayoutLine     runs at a y, maybe with a bullet
//   TopicLayout    lines, links (with their boxes) and the total height
//   LayoutTopic    does the work
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/programs/winhelp/help_file.h"

using CharWidths = std::array<int, 256>;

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

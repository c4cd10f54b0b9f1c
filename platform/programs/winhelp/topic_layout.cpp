/*
 * Breaks a topic's paragraphs into lines of positioned runs, then works out from those runs where
 * each link can be clicked. LayoutTopic drives a LineFiller, which passes each paragraph on as
 * spans and each span as words, and adds the words to the last line of the layout. A run, a link
 * and a box refer to each other by the link's index, with -1 for plain text. All places are the
 * layout's own, without margin or scrolling, so callers must convert a point before LinkAt.
 */
#include "platform/programs/winhelp/topic_layout.h"

#include <algorithm>

namespace {

// The advance of the character that begins at `at`; `length` its bytes.
int CharWidth(const CharWidths& widths, std::string_view text, std::size_t at, std::size_t& length) {
  length = NextCharBoundary(text, at, widths.page) - at;
  if (length == 1) return widths.bytes[static_cast<unsigned char>(text[at])];
  if (widths.wide) return widths.wide(text.substr(at, length));
  int w = 0;
  // With no function to measure a character of several bytes, its width is taken as the sum of its
  // bytes' widths.
  for (std::size_t i = at; i < at + length; ++i) w += widths.bytes[static_cast<unsigned char>(text[i])];
  return w;
}

int TextWidth(const CharWidths& widths, std::string_view text) {
  int w = 0;
  for (std::size_t at = 0, length = 1; at < text.size(); at += length) w += CharWidth(widths, text, at, length);
  return w;
}

// Fills lines word by word; a word wider than the column is cut by characters.
class LineFiller {
 public:
  LineFiller(TopicLayout& layout, const CharWidths& widths, const LayoutMetrics& m) : out_(layout), widths_(widths), m_(m) {
    y_ = m.top;
  }

  void Paragraph(const HelpParagraph& paragraph) {
    indent_ = paragraph.bullet ? m_.bulletIndent : 0;
    // Keeps the column at least one pixel wide, even when the bullet's indent is wider than the
    // whole space.
    right_ = std::max(m_.width, indent_ + 1);
    StartLine(paragraph.bullet);
    for (const HelpSpan& span : paragraph.spans) {
      int link = -1;
      if (span.IsLink()) {
        link = static_cast<int>(out_.links.size());
        // Added before the span's words, so the index is already valid for their runs. A link
        // without any text keeps its entry, but gets no boxes.
        out_.links.push_back(LayoutLink{span.target, {}});
      }
      Span(span.text, link);
    }
    y_ += m_.lineHeight + m_.paragraphGap;
  }

  int Bottom() const { return y_; }

 private:
  void StartLine(bool bullet) {
    out_.lines.push_back(LayoutLine{y_, bullet, {}});
    x_ = indent_;
    spaceBefore_ = false;
  }

  // Used for the further lines of a paragraph: they keep its indent but carry no bullet.
  void NewLine() {
    y_ += m_.lineHeight;
    StartLine(false);
  }

  bool LineEmpty() const { return out_.lines.back().runs.empty(); }

  void Add(std::string_view text, int width, int link) {
    auto& runs = out_.lines.back().runs;
    // Text of the same link, or plain text after plain text, that starts where the last run ends
    // is joined to it, so a line has no more runs than it has changes of link.
    if (!runs.empty() && runs.back().link == link && runs.back().x + runs.back().width == x_) {
      runs.back().text += text;
      runs.back().width += width;
    } else {
      runs.push_back(LayoutRun{x_, width, std::string(text), link});
    }
    x_ += width;
  }

  // Several blanks count as one, because they only set a flag. The flag outlives the span, so a
  // blank at the end of one span still parts its last word from the first word of the next.
  void Span(std::string_view text, int link) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ') {
        spaceBefore_ = true;
        ++i;
        continue;
      }
      std::size_t end = text.find(' ', i);
      if (end == std::string_view::npos) end = text.size();
      Word(text.substr(i, end - i), link);
      i = end;
    }
  }

  void Word(std::string_view word, int link) {
    const int space = widths_.bytes[' '];
    const int width = TextWidth(widths_, word);
    const bool wantSpace = spaceBefore_ && !LineEmpty();
    // The blank counts towards the fit. With the right edge at 100, a line filled to 60, a blank
    // of 5 and a word of 40 come to 105, so the word moves to a new line and the blank is dropped.
    if (!LineEmpty() && x_ + (wantSpace ? space : 0) + width > right_) {
      NewLine();
    } else if (wantSpace) {
      // The blank between two words of one link belongs to the link.
      const auto& last = out_.lines.back().runs.back();
      Add(" ", space, last.link == link ? link : -1);
    }
    spaceBefore_ = false;
    int rest = width;
    while (!word.empty()) {
      if (x_ + rest <= right_) {
        Add(word, rest, link);
        return;
      }
      if (!LineEmpty()) {
        NewLine();
        continue;
      }
      // Alone on its line and still too wide: as many characters as fit
      // (at least one), the rest on the next lines.
      std::size_t n = 0;
      int fit = 0;
      while (n < word.size()) {
        std::size_t length = 1;
        const int w = CharWidth(widths_, word, n, length);
        // The first character is taken even when it is wider than the column, so each pass uses up
        // some of the word and the loop ends. With a column of 100 and characters of 15, six fit
        // at 90, since a seventh would reach 105.
        if (n > 0 && x_ + fit + w > right_) break;
        fit += w;
        n += length;
      }
      Add(word.substr(0, n), fit, link);
      word.remove_prefix(n);
      rest -= fit;
      if (!word.empty()) NewLine();
    }
  }

  TopicLayout& out_;
  const CharWidths& widths_;
  const LayoutMetrics& m_;
  int y_ = 0;
  int x_ = 0;
  int indent_ = 0;
  int right_ = 0;
  // A blank has been read but not placed; the next word decides whether it is drawn or lost at a
  // line break.
  bool spaceBefore_ = false;
};

}  // namespace

// Left and top edges belong to a box, right and bottom edges do not, so a point between two
// touching boxes belongs to one of them only. The answer is -1 when no link is there.
int TopicLayout::LinkAt(POINT p) const {
  for (std::size_t i = 0; i < links.size(); ++i)
    for (const RECT& box : links[i].boxes)
      if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) return static_cast<int>(i);
  return -1;
}

TopicLayout LayoutTopic(const HelpTopic& topic, const CharWidths& widths, const LayoutMetrics& metrics) {
  TopicLayout layout;
  LineFiller filler(layout, widths, metrics);
  for (const HelpParagraph& paragraph : topic.paragraphs) filler.Paragraph(paragraph);
  // The height includes the gap after the last paragraph; a topic with no paragraphs has just the
  // top space.
  layout.height = filler.Bottom();
  for (const LayoutLine& line : layout.lines)
    for (const LayoutRun& run : line.runs) {
      if (run.link < 0) continue;
      // Boxes are made only after all lines are filled, because a run can still grow while words
      // are added. A link that wraps gets a box on each of its lines.
      auto& boxes = layout.links[static_cast<std::size_t>(run.link)].boxes;
      const RECT box{run.x, line.y, run.x + run.width, line.y + metrics.lineHeight};
      if (!boxes.empty() && boxes.back().top == box.top && boxes.back().right == box.left)
        boxes.back().right = box.right;
      else
        boxes.push_back(box);
    }
  return layout;
}

// The topic painted in the topic view: its title, its lines with the
// links green and underlined, the marked link's focus frame, the scroll
// bar.
#include "platform/gdi/gdi.h"
#include "platform/programs/winhelp/viewer_metrics.h"
#include "platform/programs/winhelp/viewer_window.h"

using viewer_metrics::kMargin;

namespace {

constexpr COLORREF kLinkColor = RGB(0, 128, 0);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr char kBulletMark[] = "\x95";

// The lines that fall in `area`, `offset` pixels down from their layout
// position (the heading above, less the scrolling): text in the font
// selected, links green and underlined below the baseline.
void PaintLines(HDC dc, const TopicLayout& layout, int offset, int lineHeight, const RECT& area) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const HBRUSH linkBrush = CreateSolidBrush(kLinkColor);
  for (const LayoutLine& line : layout.lines) {
    const int y = line.y + offset;
    if (y + lineHeight <= area.top || y >= area.bottom) continue;
    if (line.bullet) {
      SetTextColor(dc, kTextColor);
      TextOut(dc, kMargin + 4, y, kBulletMark, 1);
    }
    for (const LayoutRun& run : line.runs) {
      const int x = kMargin + run.x;
      SetTextColor(dc, run.link >= 0 ? kLinkColor : kTextColor);
      TextOut(dc, x, y, run.text.c_str(), static_cast<int>(run.text.size()));
      if (run.link >= 0) {
        const RECT underline{x, y + tm.tmAscent + 2, x + run.width, y + tm.tmAscent + 3};
        FillRect(dc, &underline, linkBrush);
      }
    }
  }
  DeleteObject(linkBrush);
}

// The dotted frame around every box of the marked link (a link broken
// over lines has one box per line).
void PaintLinkFocus(HDC dc, const LayoutLink& link, int offset) {
  for (const RECT& box : link.boxes) {
    RECT r{kMargin + box.left - 1, box.top + offset, kMargin + box.right + 1, box.bottom + offset};
    DrawFocusRect(dc, &r);
  }
}

}  // namespace

void ViewerWindow::PaintTopic(HDC dc, const PAINTSTRUCT& ps) {
  const HWND topicWindow = TopicHandle();
  RECT client;
  GetClientRect(topicWindow, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);

  const HelpTopic& topic = navigator_.Current();
  SelectObject(dc, headingFont_);
  SetTextColor(dc, kTextColor);
  TextOut(dc, kMargin, 8 - scrollTop_, topic.title.c_str(), static_cast<int>(topic.title.size()));

  SelectObject(dc, textFont_);
  const int offset = ViewY(0);
  PaintLines(dc, layout_, offset, lineHeight_, ps.rcPaint);
  // The frame only while the topic has the focus, as a control shows it.
  if (GetFocus() == topicWindow && focusedLink_ >= 0)
    PaintLinkFocus(dc, layout_.links[static_cast<std::size_t>(focusedLink_)], offset);
  if (HasScrollBar()) controls::PaintVScroll(dc, ScrollBarLayout(), controls::ScrollPart::None);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

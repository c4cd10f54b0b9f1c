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
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const HBRUSH linkBrush = CreateSolidBrush(kLinkColor);
  const bool focused = GetFocus() == topicWindow;
  for (const LayoutLine& line : layout_.lines) {
    const int y = ViewY(line.y);
    if (y + lineHeight_ <= ps.rcPaint.top || y >= ps.rcPaint.bottom) continue;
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
  if (focused && focusedLink_ >= 0)
    for (const RECT& box : layout_.links[static_cast<std::size_t>(focusedLink_)].boxes) {
      RECT r{kMargin + box.left - 1, ViewY(box.top), kMargin + box.right + 1, ViewY(box.bottom)};
      DrawFocusRect(dc, &r);
    }
  if (HasScrollBar())
    controls::PaintVScroll(dc, ScrollBarLayout(), controls::ScrollPart::None);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

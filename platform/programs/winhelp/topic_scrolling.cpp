// What the topic view shows of the topic: the layout for its width, where
// it is scrolled, and the link marked by Tab.
#include <algorithm>

#include "platform/programs/winhelp/viewer_metrics.h"
#include "platform/programs/winhelp/viewer_window.h"

using viewer_metrics::kMargin;

int ViewerWindow::ViewHeight() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
  return r.bottom;
}

int ViewerWindow::MaxScroll() const { return std::max(0, headingHeight_ + layout_.height - ViewHeight()); }

bool ViewerWindow::HasScrollBar() const { return MaxScroll() > 0; }

RECT ViewerWindow::ScrollBarRect() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
  r.left = r.right - GetSystemMetrics(SM_CXVSCROLL);
  return r;
}

int ViewerWindow::TextColumnWidth() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
  // The column always leaves room for the bar, so that a topic does not
  // wrap differently once it needs one.
  return std::max<int>(r.right - 2 * kMargin - GetSystemMetrics(SM_CXVSCROLL), 20);
}

void ViewerWindow::Relayout() {
  LayoutMetrics m;
  m.width = TextColumnWidth();
  m.lineHeight = lineHeight_;
  m.paragraphGap = lineHeight_ / 2;
  m.bulletIndent = 18;
  layout_ = LayoutTopic(navigator_.Current(), charWidths_, m);
  scrollTop_ = std::clamp(scrollTop_, 0, MaxScroll());
  if (focusedLink_ >= static_cast<int>(layout_.links.size())) focusedLink_ = -1;
}

controls::ScrollRange ViewerWindow::TopicScrollRange() const {
  return controls::ScrollRange{headingHeight_ + layout_.height, ViewHeight(), scrollTop_};
}

controls::VScrollLayout ViewerWindow::ScrollBarLayout() const {
  return controls::LayoutVScroll(ScrollBarRect(), TopicScrollRange());
}

void ViewerWindow::ScrollTo(int top) {
  top = std::clamp(top, 0, MaxScroll());
  if (top == scrollTop_) return;
  scrollTop_ = top;
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

POINT ViewerWindow::LinkPoint(int link) const {
  if (link < 0 || link >= static_cast<int>(layout_.links.size())) return POINT{-1, -1};
  const RECT& box = layout_.links[static_cast<std::size_t>(link)].boxes.front();
  return POINT{kMargin + (box.left + box.right) / 2, ViewY((box.top + box.bottom) / 2)};
}

void ViewerWindow::RevealLink(int link) {
  if (link < 0) return;
  const auto& boxes = layout_.links[static_cast<std::size_t>(link)].boxes;
  if (boxes.empty()) return;
  const int top = ViewY(boxes.front().top);
  const int bottom = ViewY(boxes.back().bottom);
  if (top < 0)
    ScrollBy(top);
  else if (bottom > ViewHeight())
    ScrollBy(std::min(bottom - ViewHeight(), top));
}

void ViewerWindow::MoveLinkFocus(int step) {
  const int n = static_cast<int>(layout_.links.size());
  if (n == 0) return;
  if (focusedLink_ < 0)
    focusedLink_ = step > 0 ? 0 : n - 1;
  else
    focusedLink_ = (focusedLink_ + step + n) % n;
  RevealLink(focusedLink_);
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::WheelScroll(WPARAM wParam) { ScrollBy(-3 * lineHeight_ * (static_cast<std::int16_t>(wParam) / 120)); }

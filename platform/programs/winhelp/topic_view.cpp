#include "platform/programs/winhelp/topic_view.h"

#include "platform/programs/winhelp/topic_description.h"
#include "platform/programs/winhelp/viewer_metrics.h"
#include "platform/programs/winhelp/viewer_window.h"

using viewer_metrics::kBarHeight;
using viewer_metrics::kMargin;

namespace {

constexpr const char* kTopicClassName = "WinHelpTopic";

POINT MousePoint(LPARAM lParam) {
  return POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

BEGIN_MESSAGE_TABLE(TopicView, TWindow)
  ON_MESSAGE(WM_ERASEBKGND, WMEraseBackground)
  ON_MESSAGE(WM_SETFOCUS, WMFocusChanged)
  ON_MESSAGE(WM_KILLFOCUS, WMFocusChanged)
  ON_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
  ON_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
  ON_MESSAGE(WM_CANCELMODE, WMLButtonUp)
  ON_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
  ON_MESSAGE(WM_SYSKEYDOWN, WMSysKeyDown)
  ON_MESSAGE(WM_SYSCHAR, WMSysChar)
  ON_MESSAGE(WM_GETOBJECT, WMGetObject)
  ON_MESSAGE(WM_ACCESSIBLEACTION, WMAccessibleAction)
END_MESSAGE_TABLE

TopicView::TopicView(ViewerWindow& viewer) : TWindow(&viewer, ""), viewer_(viewer) {
  Attr.Id = kTopicView;
  Attr.X = 0;
  Attr.Y = kBarHeight;
  Attr.W = Attr.H = 10;
}

const char* TopicView::GetClassName() { return kTopicClassName; }

void TopicView::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.style = 0;
  wc.hIcon = 0;
}

void TopicView::Paint(HDC dc, PAINTSTRUCT& ps) { viewer_.PaintTopic(dc, ps); }

bool TopicView::PressScrollBar(POINT p) {
  ViewerWindow& v = viewer_;
  if (!v.HasScrollBar()) return false;
  const auto bar = v.ScrollBarLayout();
  switch (controls::HitVScroll(bar, p)) {
    case controls::ScrollPart::LineUp: v.ScrollBy(-v.lineHeight_); return true;
    case controls::ScrollPart::LineDown: v.ScrollBy(v.lineHeight_); return true;
    case controls::ScrollPart::PageUp: v.ScrollBy(-(v.ViewHeight() - v.lineHeight_)); return true;
    case controls::ScrollPart::PageDown: v.ScrollBy(v.ViewHeight() - v.lineHeight_); return true;
    case controls::ScrollPart::Thumb: thumb_.Start(HWindow, p.y, bar); return true;
    case controls::ScrollPart::None: return PtInRect(&bar.bar, p) != 0;
  }
  return false;
}

void TopicView::WMLButtonDown(TMessage& msg) {
  ViewerWindow& v = viewer_;
  const POINT p = MousePoint(msg.LParam);
  SetFocus(HWindow);
  if (PressScrollBar(p)) return;
  const int link = v.layout_.LinkAt(POINT{p.x - kMargin, p.y + v.scrollTop_ - v.headingHeight_});
  if (link >= 0) {
    v.focusedLink_ = link;
    v.FollowLink(link);
  }
}

void TopicView::WMMouseMove(TMessage& msg) {
  if (!thumb_.Active()) return;
  viewer_.ScrollTo(thumb_.PositionFor(MousePoint(msg.LParam).y, viewer_.ScrollBarLayout(), viewer_.TopicScrollRange()));
}

void TopicView::WMLButtonUp(TMessage&) { thumb_.End(HWindow); }

void TopicView::WMMouseWheel(TMessage& msg) { viewer_.WheelScroll(msg.WParam); }

void TopicView::WMKeyDown(TMessage& msg) {
  ViewerWindow& v = viewer_;
  const int page = v.ViewHeight() - v.lineHeight_;
  switch (msg.WParam) {
    case VK_TAB: v.MoveLinkFocus(ShiftDown() ? -1 : 1); return;
    case VK_RETURN: v.FollowLink(v.focusedLink_); return;
    case VK_BACK: v.GoBack(); return;
    case VK_UP: v.ScrollBy(-v.lineHeight_); return;
    case VK_DOWN: v.ScrollBy(v.lineHeight_); return;
    case VK_PRIOR: v.ScrollBy(-page); return;
    case VK_NEXT: v.ScrollBy(page); return;
    case VK_HOME: v.ScrollTo(0); return;
    case VK_END: v.ScrollTo(v.MaxScroll()); return;
    default:
      if (GetKeyState(VK_CONTROL) >= 0) v.HandleCommandKey(static_cast<UINT>(msg.WParam));
      return;
  }
}

void TopicView::WMSysKeyDown(TMessage& msg) {
  if (!viewer_.HandleCommandKey(static_cast<UINT>(msg.WParam))) DefWndProc(msg);
}

void TopicView::WMSysChar(TMessage& msg) {
  // Alt+C, Alt+B and Alt+S were taken by WM_SYSKEYDOWN.
  if (!ViewerWindow::IsCommandCharacter(static_cast<UINT>(msg.WParam))) DefWndProc(msg);
}

void TopicView::WMGetObject(TMessage& msg) {
  auto* description = LParamTo<AccessibleDescription>(msg.LParam);
  if (!description) {
    DefWndProc(msg);
    return;
  }
  *description = DescribeTopic(viewer_);
  msg.Result = TRUE;
}

void TopicView::WMAccessibleAction(TMessage& msg) {
  const int link = static_cast<int>(msg.WParam);
  if (link < 0 || link >= static_cast<int>(viewer_.Layout().links.size())) return;
  viewer_.FollowLink(link);
  msg.Result = TRUE;
}

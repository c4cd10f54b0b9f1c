// The child of the help viewer that shows the topic: it takes the mouse
// (links, the scroll bar, the wheel) and the keys (link focus, scrolling,
// the button commands) and acts on the frame, which holds what it shows
// and paints it (topic_painting.cpp).
#pragma once

#include "platform/framework/window.h"
#include "platform/programs/winhelp/thumb_drag.h"

class ViewerWindow;

class TopicView : public TWindow {
 public:
  explicit TopicView(ViewerWindow& viewer);

 protected:
  const char* GetClassName() override;
  void GetWindowClass(WNDCLASS& wc) override;
  void Paint(HDC dc, PAINTSTRUCT& ps) override;

 private:
  DECLARE_MESSAGE_TABLE(TopicView)
  void WMEraseBackground(TMessage& msg) { msg.Result = 1; }
  void WMFocusChanged(TMessage&) { InvalidateRect(HWindow, nullptr, FALSE); }
  void WMGetDlgCode(TMessage& msg) { msg.Result = DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void WMLButtonDown(TMessage& msg);
  void WMMouseMove(TMessage& msg);
  void WMLButtonUp(TMessage& msg);
  void WMMouseWheel(TMessage& msg);
  void WMKeyDown(TMessage& msg);
  void WMSysKeyDown(TMessage& msg);
  void WMSysChar(TMessage& msg);
  // A screen reader reads the topic as a document with its links
  // (topic_description.h); a link's action follows it.
  void WMGetObject(TMessage& msg);
  void WMAccessibleAction(TMessage& msg);
  // A press on the scroll bar: true when it took the press.
  bool PressScrollBar(POINT p);

  ViewerWindow& viewer_;
  ThumbDrag thumb_;
};

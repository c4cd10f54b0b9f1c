// The help viewer's search edit and list (Control: TEdit, TListBox): they
// give Enter, Escape, Up and Down and the Alt commands to the frame
// (ViewerWindow::SearchKey) before their standard procedures see them.
#pragma once

#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/programs/winhelp/viewer_window.h"

template <class Control>
class SearchControl : public Control {
 public:
  // `place` is what the control's own constructor takes after its parent.
  template <typename... Place>
  SearchControl(ViewerWindow& viewer, DWORD style, Place... place) : Control(&viewer, place...), viewer_(viewer) {
    this->Attr.Style = style;
  }

 private:
  DECLARE_MESSAGE_TABLE(SearchControl)
  void WMKey(TMessage& msg) {
    if (!viewer_.SearchKey(msg.Message, msg.WParam)) this->DefWndProc(msg);
  }
  ViewerWindow& viewer_;
};

template <class Control>
BEGIN_MESSAGE_TABLE(SearchControl<Control>, Control)
  ON_MESSAGE(WM_KEYDOWN, WMKey)
  ON_MESSAGE(WM_CHAR, WMKey)
  ON_MESSAGE(WM_SYSKEYDOWN, WMKey)
  ON_MESSAGE(WM_SYSCHAR, WMKey)
END_MESSAGE_TABLE

// The two lists of progman's window: list boxes in the group's (or the
// shell's) order, in which Enter acts on the highlighted row as a
// double-click does (the parent gets LBN_DBLCLK) and Tab moves the focus
// to the other list.
#pragma once

#include "platform/framework/list_box.h"

class ShellListBox : public TListBox {
 public:
  ShellListBox(TWindow* parent, int id, int x, int y, int w, int h);

  // The list that Tab and Shift+Tab move the focus to.
  TWindow* TabPartner = nullptr;

 protected:
  void WMKeyDown(TMessage& msg);

  DECLARE_MESSAGE_TABLE(ShellListBox)
};

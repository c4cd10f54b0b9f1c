// The two lists of progman's window: list boxes in the group's (or the
// shell's) order, in which Enter acts on the highlighted row as a
// double-click does (the parent gets LBN_DBLCLK), Tab moves the focus
// to the other list and Delete gives the parent its delete command.
#pragma once

#include "platform/framework/list_box.h"

class ShellListBox : public TListBox {
 public:
  ShellListBox(TWindow* parent, int id, int x, int y, int w, int h);

  // The list that Tab and Shift+Tab move the focus to.
  TWindow* TabPartner = nullptr;
  // The command the Delete key sends the parent, as its menu would; 0: none.
  UINT DeleteCommand = 0;

 protected:
  void WMKeyDown(TMessage& msg);

  DECLARE_MESSAGE_TABLE(ShellListBox)
};

// The list of a group's items: a list box in which Enter starts the
// highlighted item, as a double-click does (the parent gets LBN_DBLCLK).
#pragma once

#include "platform/framework/list_box.h"

class ItemListBox : public TListBox {
 public:
  ItemListBox(TWindow* parent, int id, int x, int y, int w, int h);

 protected:
  void WMKeyDown(TMessage& msg);

  DECLARE_MESSAGE_TABLE(ItemListBox)
};

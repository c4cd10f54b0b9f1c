/*
 * Turns Enter in the list into the notification a double-click sends, so the parent needs one
 * handler for both. Other keys keep their default handling.
 */
#include "platform/programs/progman/item_list_box.h"

#include "platform/user/constants.h"
#include "platform/user/messages.h"

BEGIN_MESSAGE_TABLE(ItemListBox, TListBox)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_TABLE

ItemListBox::ItemListBox(TWindow* parent, int id, int x, int y, int w, int h) : TListBox(parent, id, x, y, w, h) {
  Attr.Style &= ~LBS_SORT;  // rows in the group's order
}

void ItemListBox::WMKeyDown(TMessage& msg) {
  if (msg.WParam == VK_RETURN && Parent) {
    // The parent reads the notification code from the high word of LParam.
    SendMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(GetId()), MAKELPARAM(HWindow, LBN_DBLCLK));
    return;
  }
  DefWndProc(msg);
}

/*
 * WMKeyDown claims a key only when that key's target is set; otherwise the key goes on to
 * DefWndProc, so the list box's own handling still applies.
 */
#include "platform/programs/progman/shell_list_box.h"

#include "platform/user/constants.h"
#include "platform/user/messages.h"

BEGIN_MESSAGE_TABLE(ShellListBox, TListBox)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_TABLE

ShellListBox::ShellListBox(TWindow* parent, int id, int x, int y, int w, int h) : TListBox(parent, id, x, y, w, h) {
  Attr.Style &= ~LBS_SORT;  // rows in the order they were made
}

void ShellListBox::WMKeyDown(TMessage& msg) {
  if (msg.WParam == VK_RETURN && Parent) {
    SendMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(GetId()), MAKELPARAM(HWindow, LBN_DBLCLK));
    return;
  }
  // With a zero lParam, WM_COMMAND reads as a menu choice rather than a control's notification.
  if (msg.WParam == VK_DELETE && DeleteCommand && Parent) {
    SendMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(DeleteCommand), 0);
    return;
  }
  if (msg.WParam == VK_TAB && TabPartner && TabPartner->HWindow) {
    SetFocus(TabPartner->HWindow);
    return;
  }
  DefWndProc(msg);
}

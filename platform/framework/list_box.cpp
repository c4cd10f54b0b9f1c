/*
 * Turns list operations into messages to the list box window, with rows narrowed by Row and
 * answers by Result. The selection calls and GetStringLen answer LB_ERR themselves while no window
 * exists, and GetString inherits that check by asking for the length first.
 */
#include "platform/framework/list_box.h"

#include <vector>

#include "platform/user/far_pointer.h"

namespace {

// Row numbers travel as 16-bit WPARAMs; -1 is 0xFFFF.
WPARAM Row(int index) { return static_cast<WPARAM>(static_cast<WORD>(index)); }
int Result(LRESULT r) { return static_cast<int>(r); }

}  // namespace

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, nullptr, x, y, w, h, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT) {}

int TListBox::AddString(const std::string& text) { return Result(Send(LB_ADDSTRING, 0, PtrToLParam(text.c_str()))); }

int TListBox::InsertString(const std::string& text, int index) {
  return Result(Send(LB_INSERTSTRING, Row(index), PtrToLParam(text.c_str())));
}

int TListBox::DeleteString(int index) { return Result(Send(LB_DELETESTRING, Row(index), 0)); }

void TListBox::ClearList() { Send(LB_RESETCONTENT); }

int TListBox::GetCount() const { return Result(Send(LB_GETCOUNT)); }

int TListBox::GetSelIndex() const { return HWindow ? Result(Send(LB_GETCURSEL)) : LB_ERR; }

int TListBox::SetSelIndex(int index) { return HWindow ? Result(Send(LB_SETCURSEL, Row(index), 0)) : LB_ERR; }

int TListBox::GetStringLen(int index) const {
  return HWindow ? Result(Send(LB_GETTEXTLEN, Row(index), 0)) : LB_ERR;
}

std::string TListBox::GetString(int index) const {
  const int length = GetStringLen(index);
  // LB_ERR is -1, so a missing row or window stops here before the length becomes a buffer size.
  if (length < 0) return {};
  // LB_GETTEXT also writes the NUL: a row of 6 characters needs 7 bytes.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  const int got = Result(Send(LB_GETTEXT, Row(index), PtrToLParam(buffer.data())));
  return got > 0 ? std::string(buffer.data(), static_cast<size_t>(got)) : std::string();
}

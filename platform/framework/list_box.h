// A list box of text rows with one highlighted row. Rows are numbered from
// 0; -1 means "none" (LB_ERR) wherever a row is given or returned.
// With LBS_NOTIFY the parent gets LBN_SELCHANGE, LBN_DBLCLK and the focus
// notifications as WM_COMMAND with the list's id.
#pragma once

#include <string>

#include "platform/framework/control.h"

class TListBox : public TControl {
 public:
  // Style WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, as
  // the class library has always made them; change Attr.Style before
  // Create() for another.
  TListBox(TWindow* parent, int id, int x, int y, int w, int h);
  TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

  // Adds a row (sorted when the list sorts); the row it went to, or a
  // negative LB_ERR / LB_ERRSPACE.
  int AddString(const std::string& text);
  // Inserts a row before `index` (-1: at the end, never sorted).
  int InsertString(const std::string& text, int index);
  // Deletes a row; the number of rows left, or LB_ERR.
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;

  // The highlighted row, or -1.
  int GetSelIndex() const;
  // Highlights `index` (-1: none); LB_ERR for a row that does not exist.
  int SetSelIndex(int index);

  // The text of a row ("" for a row that does not exist) and its length
  // (LB_ERR for none).
  std::string GetString(int index) const;
  int GetStringLen(int index) const;

 protected:
  const char* StandardClass() const override { return "LISTBOX"; }
};

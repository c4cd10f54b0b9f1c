// A single-line edit with a border, horizontal scrolling and a text limit.
// `textLimit` counts the terminating NUL, so the user can type at most
// textLimit - 1 characters (0: no limit of the class library's own).
#pragma once

#include "platform/framework/control.h"

class TEdit : public TControl {
 public:
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit = 0);
  TEdit(TWindow* parent, int resourceId, int textLimit = 0);

  // Applies the text limit once the window exists.
  void SetupWindow() override;

  // Sets the most characters the user can type (the limit without the NUL).
  void LimitText(int characters);
  int TextLimit = 0;

  // Selects characters [start, end) (0, -1: all).
  void SetSelection(int start, int end);

 protected:
  const char* StandardClass() const override { return "EDIT"; }
};

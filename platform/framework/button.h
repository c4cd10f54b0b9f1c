// A push button: a click sends BN_CLICKED to the parent with the button's id.
#pragma once

#include "platform/framework/control.h"

class TButton : public TControl {
 public:
  // `isDefault` makes it the default push button (Enter in a dialog).
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false);
  TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}

 protected:
  const char* StandardClass() const override { return "BUTTON"; }
};

// Left-aligned static text. `textLimit` (0 for none) caps what SetText
// keeps, counting the terminating NUL as the platform's texts do.
#pragma once

#include "platform/framework/control.h"

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit = 0);
  TStatic(TWindow* parent, int resourceId, int textLimit = 0);

  // Sets the text, cut to the limit.
  void SetText(const std::string& text);
  int TextLimit = 0;

 protected:
  const char* StandardClass() const override { return "STATIC"; }
};

// The class library's controls: a C++ object behind one standard control
// window ("BUTTON", "STATIC", "EDIT", "LISTBOX").
//
//   TControl   parent, id, text, place, style; made like any child window
//   TButton    push button (button.h)
//   TStatic    left-aligned text (static.h)
//   TEdit      single-line edit with a text limit (edit.h)
//   TListBox   list box with rows, selection and notifications (list_box.h)
//
// A control is a child of its parent object, created with the parent's
// other children (in construction order, which is also the tab order), or
// at once by calling Create() when the parent is already on the screen. A
// control constructed with only a resource id stands for a control of a
// dialog template: it is bound to that control when the dialog is set up.
//
// A derived control answers messages in its own message table; what the
// table leaves goes to the standard control procedure. Notifications go to
// the parent as WM_COMMAND with the control's id (ON_CHILD in its table).
#pragma once

#include <string>

#include "platform/framework/window.h"

class TControl : public TWindow {
 public:
  // A control made by the program at x, y, width by height pixels in the
  // parent's client area; `style` is added to WS_CHILD | WS_VISIBLE.
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, DWORD style);
  // A control of the parent dialog's template, found by its id.
  TControl(TWindow* parent, int resourceId);

  bool Create() override;

  int GetId() const { return Attr.Id; }
  bool IsFromResource() const { return fromResource_; }

  // The window text (the control's, once it exists).
  std::string GetText() const;
  void SetText(const std::string& text);

 protected:
  // The standard class the control is made of.
  virtual const char* StandardClass() const = 0;
  const char* GetClassName() final { return StandardClass(); }

  // The standard procedure's answer to one message (same as SendMessage).
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

 private:
  bool fromResource_ = false;
};

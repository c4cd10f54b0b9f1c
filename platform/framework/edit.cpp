/*
 * Carries an edit's typing limit and selection to its window as messages; the constructors just
 * store the limit, and set-up sends it.
 */
#include "platform/framework/edit.h"

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit)
    : TControl(parent, id, text, x, y, w, h, WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL),
      TextLimit(textLimit) {}

TEdit::TEdit(TWindow* parent, int resourceId, int textLimit) : TControl(parent, resourceId), TextLimit(textLimit) {}

void TEdit::SetupWindow() {
  TControl::SetupWindow();
  if (TextLimit > 0) LimitText(TextLimit - 1);
}

void TEdit::LimitText(int characters) { Send(EM_LIMITTEXT, static_cast<WPARAM>(characters), 0); }

void TEdit::SetSelection(int start, int end) {
  // An end of -1 becomes 0xFFFF in the WORD cast.
  Send(EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

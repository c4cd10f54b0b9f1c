// ItemDialog: the modal dialog "STANDARD DIALOG" for adding, editing and
// deleting an item. Its set-up shows the title, the prompt and the two
// fields, then limits the date field to 8 and the text field to 41
// characters (not bytes: a character takes up to four under UTF-8); OK
// reads both fields back (Cancel reads nothing).
#pragma once

#include "quillet/calendar/fixed_text.h"
#include "quillet/window/item_fields.h"
#include "platform/platform.h"

class ItemDialog : public TDialog {
 public:
  ItemDialog(TWindow* parent, const char* title, const char* prompt, FixedText<8>& dateField,
             TextFieldText& textField, WORD dateLimit, WORD textLimit);

  void SetupWindow() override;
  bool CanClose() override;

 private:
  const char* Title;
  const char* Prompt;
  FixedText<8>& DateField;
  TextFieldText& TextField;
  WORD DateLimit;
  WORD TextLimit;
};

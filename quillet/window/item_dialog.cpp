/*
 * Carries two texts from the caller's fields into the edit controls and, on OK, back into the same
 * fields. The fields are held by reference, so they must outlive the dialog, and the entries are
 * still there when ItemDialogFlow opens another one.
 */
#include "quillet/window/item_dialog.h"

#include "quillet/resources/quillet_resources.h"

ItemDialog::ItemDialog(TWindow* parent, const char* title, const char* prompt, FixedText<8>& dateField,
                       TextFieldText& textField, WORD dateLimit, WORD textLimit)
    : TDialog(parent, kStandardDialogName),
      Title(title),
      Prompt(prompt),
      DateField(dateField),
      TextField(textField),
      DateLimit(dateLimit),
      TextLimit(textLimit) {}

void ItemDialog::SetupWindow() {
  TDialog::SetupWindow();
  SetWindowText(HWindow, Title);
  SetDlgItemText(HWindow, kPromptId, Prompt);
  SetDlgItemText(HWindow, kDateFieldId, DateField.Str().c_str());
  SetDlgItemText(HWindow, kTextFieldId, TextField.Str().c_str());
  // The texts go in before the limits.
  SendDlgItemMessage(HWindow, kDateFieldId, EM_LIMITTEXT, DateLimit, 0);
  SendDlgItemMessage(HWindow, kTextFieldId, EM_LIMITTEXT, TextLimit, 0);
}

// Accepts any entry: ItemDialogFlow checks the date afterwards. The nine bytes for the date are
// eight characters and the closing null.
bool ItemDialog::CanClose() {
  char date[9] = {};
  char text[TextFieldText::Capacity() + 1] = {};
  GetDlgItemText(HWindow, kDateFieldId, date, sizeof date);
  GetDlgItemText(HWindow, kTextFieldId, text, sizeof text);
  DateField = date;
  TextField = text;
  return true;
}

// The one table of message-box buttons: for each box type (MB_OK ...
// MB_RETRYCANCEL) its buttons left to right, and which one is the default.
// The message box dialog builds its row from it; MessageBox without a
// dialog manager answers with the default.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

struct MessageBoxButton {
  int id;            // IDOK, IDCANCEL, ...
  const char* text;  // the caption, with its & mnemonic
};

// The buttons of `type` (its MB_TYPEMASK part; an unknown type is MB_OK).
const std::vector<MessageBoxButton>& MessageBoxButtons(UINT type);

// The position of the default button (MB_DEFBUTTON1..3; the last button
// when the type has fewer) and its id.
int MessageBoxDefaultIndex(UINT type);
int MessageBoxDefaultAnswer(UINT type);

bool MessageBoxHasButton(UINT type, int id);

/*
 * Maps a box type to its row of buttons, then derives the default's position, its id and a
 * membership test from that row, so the answers agree.
 */
#include "platform/user/message_box_buttons.h"

#include <algorithm>
#include <iterator>

#include "platform/user/constants.h"

const std::vector<MessageBoxButton>& MessageBoxButtons(UINT type) {
  // Indexed by the type number itself, so rows must follow the MB_ values from 0 to 5. Being
  // static, the returned reference stays valid.
  static const std::vector<MessageBoxButton> kTable[] = {
      {{IDOK, "OK"}},                                                      // MB_OK
      {{IDOK, "OK"}, {IDCANCEL, "Cancel"}},                                // MB_OKCANCEL
      {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},  // MB_ABORTRETRYIGNORE
      {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}},             // MB_YESNOCANCEL
      {{IDYES, "&Yes"}, {IDNO, "&No"}},                                    // MB_YESNO
      {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}},                         // MB_RETRYCANCEL
  };
  const UINT kind = type & MB_TYPEMASK;
  return kTable[kind < std::size(kTable) ? kind : 0];
}

int MessageBoxDefaultIndex(UINT type) {
  const int count = static_cast<int>(MessageBoxButtons(type).size());
  // MB_DEFBUTTON3 (0x200) shifts to 2; for MB_YESNO, with two buttons, it is cut to 1, keeping the
  // index inside the row.
  return std::min(static_cast<int>((type & MB_DEFMASK) >> 8), count - 1);
}

int MessageBoxDefaultAnswer(UINT type) {
  return MessageBoxButtons(type)[static_cast<std::size_t>(MessageBoxDefaultIndex(type))].id;
}

bool MessageBoxHasButton(UINT type, int id) {
  const auto& buttons = MessageBoxButtons(type);
  return std::any_of(buttons.begin(), buttons.end(), [id](const MessageBoxButton& b) { return b.id == id; });
}

// Which messages carry a pointer in lParam, and so cannot go to another
// process as they are: a pointer (a token of this process, see
// platform/user/far_pointer.h) means nothing there, and a number taken as
// one would let a peer read or write where it likes.
//   TextIn   WM_SETTEXT: the text is copied to the receiver
//   TextOut  WM_GETTEXT: the receiver fills a buffer of its own (wParam
//            bytes) and its text is copied back into the sender's
//   Pointer  any other message with a pointer (a structure, a callback):
//            refused across processes
//   Number   everything else; lParam travels as the number it is
#pragma once

#include "platform/kernel/types.h"

namespace session {

enum class LParamKind { Number, TextIn, TextOut, Pointer };

LParamKind LParamKindOf(UINT message);

}  // namespace session

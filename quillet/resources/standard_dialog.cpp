// "STANDARD DIALOG": the item dialog in dialog units. The template order is
// the tab order, so the text field (first) has the focus when it opens; the
// date field sits to its left and the prompt above both. The program sets
// the caption and the prompt for add, edit or delete.
#include "quillet/resources/quillet_resources.h"

namespace {
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;  // 0x50810080
}  // namespace

const DialogTemplate kStandardDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,  // 0x80C80080
    16, 80, 226, 69,
    "",  // caption
    "",  // the standard dialog class
    "",  // no menu
    0,
    "",
    {
        {"EDIT", "", kTextFieldId, 57, 26, 165, 13, kField, 0},
        {"BUTTON", "OK", IDOK, 53, 52, 32, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", IDCANCEL, 119, 52, 40, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"EDIT", "", kDateFieldId, 19, 26, 38, 13, kField, 0},
        {"STATIC", "", kPromptId, 19, 12, 189, 12, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
    },
};

namespace {
const CompiledResource registered{kStandardDialogName, kStandardDialog};
}  // namespace

// MessageBox: a small modal dialog with an icon, the text and a row of
// buttons, built in pixels from the text's measured size.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/accessible_description.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/message_box_buttons.h"
#include "platform/user/message_box_hook.h"
#include "platform/user/resources/icons.h"
#include "platform/user/window_state.h"

using namespace dialogs;

namespace {

// Gives 0 when the type asks for no icon, or for one not listed here; ShowMessageBox then loads no
// icon and leaves no room for one.
WORD IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return 0;
  }
}

// What BoxProc needs of a box after ShowMessageBox has laid it out. It is kept as window state of
// the box's own, so nested boxes do not share it.
struct BoxInfo {
  UINT type = 0;
  HICON icon = 0;
  POINT iconAt;
};

// Answers FALSE as long as the window has no BoxInfo, which is so before ShowMessageBox sets it
// and again once Cleanup has dropped it.
BOOL BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const BoxInfo* found = FindWindowState<BoxInfo>(hwnd);
  if (!found) return FALSE;
  const BoxInfo& box = *found;
  switch (message) {
    // The icon is no control, so it is painted here; the text and the buttons are child windows
    // that paint themselves.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      if (box.icon) DrawIcon(dc, box.iconAt.x, box.iconAt.y, box.icon);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = wParam;
      // Escape or Close: Cancel where there is one, OK for a lone OK button;
      // a Yes/No box cannot be dismissed without an answer.
      if (id == IDCANCEL && !MessageBoxHasButton(box.type, IDCANCEL)) {
        if ((box.type & MB_TYPEMASK) != MB_OK) return TRUE;
        id = IDOK;
      }
      // An id that none of the box's buttons has is swallowed. EndDialog only marks the record as
      // ended; the window stays until the loop returns and Cleanup destroys it.
      if (MessageBoxHasButton(box.type, id)) EndDialog(hwnd, id);
      return TRUE;
    }
    case WM_GETOBJECT: {
      // A screen reader reads a box as an alert; its text and buttons are
      // its children, as their classes describe them.
      auto* description = LParamTo<AccessibleDescription>(lParam);
      if (!description) return FALSE;
      description->role = AccessibleRole::Alert;
      return TRUE;
    }
    default: return FALSE;
  }
}

// DT_CALCRECT draws nothing and only adjusts the rectangle. With DT_WORDBREAK `width` is where
// lines wrap; with DT_SINGLELINE the rectangle grows to the text, so a width of 0 will do.
SIZE Measure(const char* text, UINT format, int width) {
  const HDC dc = GetDC(0);
  RECT r{0, 0, width, 0};
  DrawText(dc, text, -1, &r, format | DT_CALCRECT);
  ReleaseDC(0, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// A box without a record counts as ended, so the loop also stops when the box was destroyed
// without an answer.
bool BoxEnded(HWND hwnd) {
  const DialogRecord* r = FindDialog(hwnd);
  return !r || r->ended;
}

// Every enabled top-level window of the program but `except`, for a box
// that is modal to the whole program.
std::vector<HWND> EnabledTopLevels() {
  // The handles are gathered first and disabled afterwards by the caller, which passes over the
  // box and its owner itself.
  std::vector<HWND> out;
  EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        if (IsWindowEnabled(h)) LParamTo<std::vector<HWND>>(p)->push_back(h);
        return TRUE;
      },
      PtrToLParam(&out));
  return out;
}

constexpr int kMargin = 12;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kMaxTextWidth = 420;

}  // namespace

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RegisterDialogClass();
  if (!text) text = "";
  if (!caption) caption = "Error";
  const std::vector<MessageBoxButton>& buttons = MessageBoxButtons(type);
  const WORD iconId = IconOf(type);
  const HICON icon = iconId ? LoadIcon(0, MAKEINTRESOURCE(iconId)) : 0;

  constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
  const SIZE textSize = Measure(text, kTextFormat, kMaxTextWidth);
  int buttonWidth = 75;
  // All buttons share one width, that of the widest label plus 24 pixels but at least 75: a label
  // of 60 pixels makes each button 84 wide.
  for (const MessageBoxButton& b : buttons) buttonWidth = std::max<int>(buttonWidth, Measure(b.text, DT_SINGLELINE, 0).cx + 24);
  const int n = static_cast<int>(buttons.size());
  const int rowWidth = n * buttonWidth + (n - 1) * kButtonGap;
  const int iconSpace = icon ? 32 + kMargin : 0;
  const int contentHeight = std::max(textSize.cy, icon ? 32 : 0);
  // With an icon, a text of 100 x 16 and two 75 pixel buttons, the row is 160 wide and icon and
  // text take 144, so the client area is 160 + 24 + 8 = 192 by 12 + 32 + 12 + 26 + 12 = 94.
  const int clientW = std::max(iconSpace + textSize.cx, rowWidth) + 2 * kMargin + 8;
  const int clientH = kMargin + contentHeight + kMargin + kButtonHeight + kMargin;

  const HWND ownerTop = TopLevel(owner);
  const HWND hwnd = CreateWindowEx(WS_EX_DLGMODALFRAME, kDialogClassName, caption,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, clientW, clientH,
                                   ownerTop, 0, 0, nullptr);
  if (!hwnd) return 0;
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // The window was created with the client size as its outer size. The difference between its
  // outer and client rectangles is the frame, which is added here so that the client area comes
  // out as clientW by clientH.
  const int w = clientW + (outer.right - outer.left) - client.right;
  const int h = clientH + (outer.bottom - outer.top) - client.bottom;
  // Centred on the screen, as the period's boxes were.
  MoveWindow(hwnd, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 3, w, h, FALSE);

  DialogRecord& record = AddDialog(hwnd);
  BoxInfo& info = ResetWindowState<BoxInfo>(hwnd);
  info.type = type;
  info.icon = icon;
  info.iconAt = POINT{kMargin + 4, kMargin};
  // Centres the text beside a taller icon: 16 pixels of text in a content height of 32 start at 12
  // + 8 = 20.
  const int textTop = kMargin + (contentHeight - textSize.cy) / 2;
  CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin + 4 + iconSpace, textTop,
                 textSize.cx + 4, textSize.cy, hwnd, 0xFFFF, 0, nullptr);
  const int defaultIndex = MessageBoxDefaultIndex(type);
  int x = (clientW - rowWidth) / 2;
  HWND defaultButton = 0;
  for (int i = 0; i < n; ++i) {
    const bool isDefault = i == defaultIndex;
    const HWND b = CreateWindowEx(0, "BUTTON", buttons[static_cast<std::size_t>(i)].text,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                                  clientH - kMargin - kButtonHeight, buttonWidth, kButtonHeight, hwnd,
                                  static_cast<HMENU>(buttons[static_cast<std::size_t>(i)].id), 0, nullptr);
    if (isDefault) defaultButton = b;
    x += buttonWidth + kButtonGap;
  }
  record.proc = BoxProc;
  record.defaultId = static_cast<WORD>(buttons[static_cast<std::size_t>(defaultIndex)].id);
  record.focus = defaultButton;

  MessageBeep(type);
  // A box without an owner, or one modal to the whole program, keeps every
  // other window of the program from input meanwhile.
  std::vector<HWND> disabled;
  // EnableWindow gives FALSE for a window that was enabled before, so only windows disabled here
  // are enabled again later. The owner is left out because RunModalLoop disables and restores it.
  if (type & (MB_TASKMODAL | MB_SYSTEMMODAL))
    for (HWND top : EnabledTopLevels())
      if (top != hwnd && top != ownerTop && EnableWindow(top, FALSE) == FALSE) disabled.push_back(top);
  // Runs at the end of the block below, also on an exception. The other windows are enabled before
  // the box is destroyed, so that one of them can become active.
  struct Cleanup {
    HWND box;
    std::vector<HWND>& disabled;
    ~Cleanup() {
      for (HWND top : disabled)
        if (IsWindow(top)) EnableWindow(top, TRUE);
      DropWindowState<BoxInfo>(box);
      if (IsWindow(box)) DestroyWindow(box);
    }
  };
  int result = 0;
  {
    Cleanup cleanup{hwnd, disabled};
    RunModalLoop(hwnd, ownerTop, BoxEnded);
    // The answer is read before Cleanup destroys the box. A loop that ended without EndDialog
    // (WM_QUIT, or the box destroyed) gives Cancel where there is one, else the default button.
    if (const DialogRecord* r = FindDialog(hwnd); r && r->ended) result = r->result;
    else result = MessageBoxHasButton(type, IDCANCEL) ? IDCANCEL : buttons[static_cast<std::size_t>(defaultIndex)].id;
  }
  return result;
}

void InstallMessageBoxes() { SetMessageBoxImplementation(&ShowMessageBox); }

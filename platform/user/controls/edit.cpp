// The single-line edit control: caret, mouse placement and drag selection,
// keyboard editing, the clipboard, a text limit and horizontal scrolling
// (ES_AUTOHSCROLL; without it typing stops at the right edge).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/kernel/code_page.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/edit_model.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/typed_character.h"
#include "platform/user/win_events.h"
#include "platform/user/window_state.h"

namespace controls {
namespace {

constexpr int kMargin = 2;  // pixels between the client edge and the text

struct EditState {
  EditModel model;
  TypedCharacter typing;  // the bytes of a character still arriving
  int scroll = 0;  // pixels of text scrolled out at the left
  bool focused = false;
  bool dragging = false;
  bool modified = false;
};

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool IsPassword(HWND hwnd) { return (Style(hwnd) & ES_PASSWORD) != 0; }

// What the control draws: the text, or one '*' for each of its characters.
std::string Shown(HWND hwnd, const std::string& text) {
  return IsPassword(hwnd) ? std::string(CharCount(text), '*') : text;
}

// Where a position of the text falls in the shown text.
int ShownPosition(HWND hwnd, const std::string& text, int position) {
  if (!IsPassword(hwnd)) return position;
  return static_cast<int>(CharCount(std::string_view(text).substr(0, static_cast<std::size_t>(position))));
}

// Pixel offsets of every caret position 0..n of the text (a position inside
// a character, where no caret goes, gets its character's start).
std::vector<int> Offsets(HWND hwnd, const std::string& text) {
  const std::string shown = Shown(hwnd, text);
  const HDC dc = GetDC(hwnd);
  if (const HFONT font = ControlFont(hwnd)) SelectObject(dc, font);
  std::vector<int> x(text.size() + 1, 0);
  SIZE s;
  // A byte a character (Windows-1252, or ASCII text): every position.
  if (PlatformCodePage() == CodePage::Windows1252 ||
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (std::size_t i = 1; i <= shown.size(); ++i) {
      GetTextExtentPoint(dc, shown.c_str(), static_cast<int>(i), &s);
      x[i] = s.cx;
    }
  } else {
    // Extents add up, character by character (GDI draws no kerning): each
    // character is measured once, a password's marks all alike.
    const bool password = IsPassword(hwnd);
    GetTextExtentPoint(dc, "*", 1, &s);
    const int mark = s.cx;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t next = NextCharBoundary(text, at);
      if (!password) GetTextExtentPoint(dc, text.c_str() + at, static_cast<int>(next - at), &s);
      for (std::size_t inside = at + 1; inside < next; ++inside) x[inside] = x[at];
      x[next] = x[at] + (password ? mark : s.cx);
      at = next;
    }
  }
  ReleaseDC(hwnd, dc);
  return x;
}

int TextAreaWidth(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  // At least 1, so a very narrow control doesn't give the scroll sums a zero or negative width. A
  // client width of 100 leaves 96.
  return std::max(1, client.right - 2 * kMargin);
}

void ScrollCaretIntoView(HWND hwnd, EditState& s) {
  const std::vector<int> x = Offsets(hwnd, s.model.Text());
  const int caretX = x[static_cast<std::size_t>(s.model.Caret())];
  const int width = TextAreaWidth(hwnd);
  if (caretX - s.scroll < 0) s.scroll = std::max(0, caretX - width / 3);
  if (caretX - s.scroll > width - 1) s.scroll = caretX - width + 1 + width / 3;
  s.scroll = std::clamp(s.scroll, 0, std::max(0, x.back() - width + 1 + width / 3));
  if (x.back() < width) s.scroll = 0;
}

// The caret position nearest to a point: the boundary between two
// characters closest to it.
int PositionAt(HWND hwnd, const EditState& s, int clientX) {
  const std::string& text = s.model.Text();
  const std::vector<int> x = Offsets(hwnd, text);
  const int target = clientX - kMargin + s.scroll;
  int best = 0;
  for (int i = 1; i < static_cast<int>(x.size()); ++i)
    if (IsCharBoundary(text, static_cast<std::size_t>(i)) &&
        std::abs(x[static_cast<std::size_t>(i)] - target) < std::abs(x[static_cast<std::size_t>(best)] - target))
      best = i;
  return best;
}

void Mirror(HWND hwnd, const EditState& s) {
  DefWindowProc(hwnd, WM_SETTEXT, 0, PtrToLParam(s.model.Text().c_str()));
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 0);
}

void Changed(HWND hwnd) {
  // Run after the model has changed. The window text is refreshed before the notifications, so a
  // parent that reads it in its handler gets the new text.
  if (EditState* s = FindWindowState<EditState>(hwnd)) {
    s->modified = true;
    Mirror(hwnd, *s);
    ScrollCaretIntoView(hwnd, *s);
  }
  Repaint(hwnd);
  NotifyParent(hwnd, EN_UPDATE);
  // The EN_UPDATE handler may destroy the control, so the window is checked before the second
  // notification. Callers must not use their EditState after this without a check of their own.
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

void Moved(HWND hwnd, EditState& s) {
  ScrollCaretIntoView(hwnd, s);
  Repaint(hwnd);
  NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd, 0);
}

// Without ES_AUTOHSCROLL the text must fit the control.
bool Fits(HWND hwnd, const EditModel& candidate) {
  if (Style(hwnd) & ES_AUTOHSCROLL) return true;
  return Offsets(hwnd, candidate.Text()).back() <= TextAreaWidth(hwnd);
}

std::string CaseFolded(HWND hwnd, std::string text) {
  const DWORD style = Style(hwnd);
  for (char& c : text) {
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // values, which characters from 0x80 up have where char is signed.
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Types or pastes `insert` over the selection, within the limit.
void Insert(HWND hwnd, EditState& s, std::string insert) {
  if (Style(hwnd) & ES_READONLY) return;
  // The edit is tried on a copy, so text that turns out too wide is refused as a whole and the
  // selection it would have replaced stays.
  EditModel candidate = s.model;
  bool truncated = false;
  const bool changed = candidate.ReplaceSelection(CaseFolded(hwnd, std::move(insert)), &truncated);
  if (changed && !Fits(hwnd, candidate)) {
    MessageBeep(0);
    return;
  }
  if (changed) {
    s.model = candidate;
    Changed(hwnd);
  }
  // Separate from `changed`, since a part of the text may have gone in. Changed has notified the
  // parent by now, hence the window check.
  if (truncated && IsWindow(hwnd)) {
    MessageBeep(0);
    NotifyParent(hwnd, EN_MAXTEXT);
  }
}

void Copy(HWND hwnd, const EditState& s) {
  // The clipboard is left untouched when nothing is selected and for password fields, whose real
  // text would otherwise be copied.
  if (!s.model.HasSelection() || (Style(hwnd) & ES_PASSWORD)) return;
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  SetClipboardText(s.model.Selected().c_str());
  CloseClipboard();
}

void Cut(HWND hwnd, EditState& s) {
  if (Style(hwnd) & ES_READONLY) return;
  Copy(hwnd, s);
  if (s.model.DeleteBackward()) Changed(hwnd);
}

void Paste(HWND hwnd, EditState& s) {
  // The buffer is made large first, then cut to the length that GetClipboardText reports.
  std::string text(32768, '\0');
  text.resize(static_cast<std::size_t>(GetClipboardText(text.data(), static_cast<int>(text.size()))));
  // One line only: the text up to the first line break.
  text = text.substr(0, text.find_first_of("\r\n"));
  // "ab\r\ncd" pastes "ab". Text that starts with a line break leaves nothing, and then the
  // selection isn't replaced either.
  if (!text.empty()) Insert(hwnd, s, std::move(text));
}

void Clear(HWND hwnd, EditState& s) {
  // Unlike Backspace, this does nothing without a selection.
  if (!(Style(hwnd) & ES_READONLY) && s.model.HasSelection() && s.model.DeleteBackward()) Changed(hwnd);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  EditState& s = WindowState<EditState>(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  const HBRUSH background = ParentColors(hwnd, dc, CTLCOLOR_EDIT);
  FillRect(dc, &client, background);
  if (const HFONT font = ControlFont(hwnd)) SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const int top = std::max(0, (client.bottom - tm.tmHeight) / 2);
  IntersectClipRect(dc, kMargin, 0, client.right - kMargin, client.bottom);
  const std::string& text = s.model.Text();
  const std::string shown = Shown(hwnd, text);
  const std::vector<int> x = Offsets(hwnd, text);
  const int left = kMargin - s.scroll;
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  TextOut(dc, left, top, shown.c_str(), static_cast<int>(shown.size()));
  const bool showSelection = s.focused || (Style(hwnd) & ES_NOHIDESEL);
  if (showSelection && s.model.HasSelection()) {
    const int a = s.model.SelStart(), b = s.model.SelEnd();
    RECT band{left + x[static_cast<std::size_t>(a)], top, left + x[static_cast<std::size_t>(b)], top + tm.tmHeight};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const int shownA = ShownPosition(hwnd, text, a), shownB = ShownPosition(hwnd, text, b);
    TextOut(dc, band.left, top, shown.c_str() + shownA, shownB - shownA);
  }
  if (s.focused) {
    const int cx = left + x[static_cast<std::size_t>(s.model.Caret())];
    RECT caret{cx, top, cx + 1, top + tm.tmHeight};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  EndPaint(hwnd, &ps);
}

void KeyDown(HWND hwnd, EditState& s, UINT vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  EditModel& m = s.model;
  switch (vk) {
    case VK_LEFT:
      if (control) m.MoveTo(m.WordLeft(m.Caret()), shift);
      else if (m.HasSelection() && !shift) m.MoveTo(m.SelStart(), false);
      else m.MoveTo(m.PreviousPosition(m.Caret()), shift);
      Moved(hwnd, s);
      break;
    case VK_RIGHT:
      if (control) m.MoveTo(m.WordRight(m.Caret()), shift);
      else if (m.HasSelection() && !shift) m.MoveTo(m.SelEnd(), false);
      else m.MoveTo(m.NextPosition(m.Caret()), shift);
      Moved(hwnd, s);
      break;
    case VK_HOME: m.MoveTo(0, shift); Moved(hwnd, s); break;
    case VK_END: m.MoveTo(static_cast<int>(m.Text().size()), shift); Moved(hwnd, s); break;
    case VK_DELETE:
      if (shift) Cut(hwnd, s);
      else if (!(Style(hwnd) & ES_READONLY) && m.DeleteForward()) Changed(hwnd);
      break;
    case VK_INSERT:
      if (control) Copy(hwnd, s);
      else if (shift) Paste(hwnd, s);
      break;
    default: break;
  }
}

// One whole typed character.
void TypeCharacter(HWND hwnd, EditState& s, const std::string& typed) {
  if (typed.size() > 1) {
    Insert(hwnd, s, typed);
    return;
  }
  const auto c = static_cast<BYTE>(typed[0]);
  switch (c) {
    case '\b':
      if (!(Style(hwnd) & ES_READONLY) && s.model.DeleteBackward()) Changed(hwnd);
      return;
    case 0x03: Copy(hwnd, s); return;   // Ctrl+C
    case 0x18: Cut(hwnd, s); return;    // Ctrl+X
    case 0x16: Paste(hwnd, s); return;  // Ctrl+V
    default: break;
  }
  if (c < 0x20 || c == 0x7F) return;  // Tab, Enter, Escape and other controls
  Insert(hwnd, s, typed);
}

// A WM_CHAR byte: a character of several bytes is typed once it is whole.
void Char(HWND hwnd, BYTE byte) {
  EditState* s = FindWindowState<EditState>(hwnd);
  if (!s) return;
  if (byte < 0x80 && !s->typing.Holding()) return TypeCharacter(hwnd, *s, std::string(1, static_cast<char>(byte)));
  ForEachCharacter(s->typing.Add(byte), [hwnd](std::string_view character) {
    // The parent may have changed or destroyed the control after the one before.
    EditState* now = FindWindowState<EditState>(hwnd);
    if (now) TypeCharacter(hwnd, *now, std::string(character));
    return now != nullptr;
  });
}

// Signed, because a drag may go left of the control: 0xFFF6 is -10, which PositionAt turns into a
// position near the left edge of the view.
int MouseX(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))); }

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  if (message == WM_NCCREATE) {
    EditState& made = ResetWindowState<EditState>(hwnd);
    if (auto* cs = LParamTo<CREATESTRUCT>(lParam); cs && cs->lpszName) made.model.SetText(cs->lpszName);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  EditState* state = FindWindowState<EditState>(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  EditState& s = *state;
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      s.focused = true;
      Repaint(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      s.typing.Clear();
      if (s.dragging && GetCapture() == hwnd) ReleaseCapture();
      s.dragging = false;
      Repaint(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETTEXT: {
      const char* text = LParamTo<const char>(lParam);
      s.model.SetText(text ? text : "");
      s.typing.Clear();
      s.scroll = 0;
      s.modified = false;
      Mirror(hwnd, s);
      Repaint(hwnd);
      NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      EditState* again = FindWindowState<EditState>(hwnd);
      if (!again) return 0;
      EditState& st = *again;
      st.model.MoveTo(PositionAt(hwnd, st, MouseX(lParam)), (wParam & MK_SHIFT) != 0);
      st.dragging = true;
      SetCapture(hwnd);
      Moved(hwnd, st);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.dragging) {
        s.model.MoveTo(PositionAt(hwnd, s, MouseX(lParam)), true);
        Moved(hwnd, s);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.dragging) {
        s.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: KeyDown(hwnd, s, wParam); return 0;
    case WM_CHAR: Char(hwnd, static_cast<BYTE>(wParam)); return 0;
    case WM_CUT: Cut(hwnd, s); return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR: Clear(hwnd, s); return 0;
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(s.model.SelStart()), static_cast<WORD>(s.model.SelEnd()));
    case EM_SETSEL: {
      const WORD start = LOWORD(static_cast<DWORD>(lParam)), end = HIWORD(static_cast<DWORD>(lParam));
      const int n = static_cast<int>(s.model.Text().size());
      if (start == 0xFFFF) s.model.MoveTo(s.model.Caret(), false);  // no selection
      else s.model.Select(start, end == 0xFFFF ? n : end);
      Moved(hwnd, s);
      return 0;
    }
    case EM_REPLACESEL: {
      const char* text = LParamTo<const char>(lParam);
      bool truncated = false;
      if (s.model.ReplaceSelection(text ? text : "", &truncated)) Changed(hwnd);
      return 0;
    }
    case EM_LIMITTEXT: s.model.SetLimit(wParam ? wParam : 0xFFFF); return 0;
    case EM_GETMODIFY: return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_LINELENGTH: return static_cast<LRESULT>(s.model.Text().size());
    case EM_CANUNDO: return FALSE;
    case EM_GETRECT: {
      if (auto* r = LParamTo<RECT>(lParam)) {
        GetClientRect(hwnd, r);
        InflateRect(r, -kMargin, 0);
      }
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls

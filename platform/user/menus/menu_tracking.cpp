// Working a menu: its own loop takes the mouse and the keyboard until an
// item is chosen or the menu is closed; timers, paint and posted messages
// go on meanwhile. Accelerators are not translated here.
#include "platform/user/menu_hooks.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/typed_character.h"
#include "platform/user/wm_context.h"

namespace menus {

// The menu being worked (wm::MenuState::tracking points to it while its
// loop runs).
struct Tracker {
  HWND hwnd = 0;
  HMENU bar = 0;
  // Index into the bar's items, or -1 for none. It stays set when Escape closes the popup, so the
  // arrow keys go on from there.
  int barItem = -1;
  // The window showing the open popup, or 0; its menu handle is found through barItem.
  HWND popup = 0;
  // Set by a left press and kept for the rest of the tracking; moving onto another bar item then
  // opens it even with no popup showing.
  bool mouseDown = false;
  UINT closingKey = 0;  // Alt or F10 pressed: close when it comes up
  // Command to post once the loop has ended; 0 means nothing was chosen.
  WORD chosen = 0;
  bool done = false;
  TypedCharacter typing;  // the bytes of a typed character still arriving
};

namespace {

Tracker*& Current() { return wm::Ctx().menus.tracking; }

const Menu* BarMenu(const Tracker& t) { return FindMenu(t.bar); }
int BarCount(const Tracker& t) {
  const Menu* m = BarMenu(t);
  return m ? static_cast<int>(m->items.size()) : 0;
}

// May be called repeatedly. The popup is a child of the tracked window and can already have gone
// with it, hence the IsWindow test.
void ClosePopup(Tracker& t) {
  if (t.popup && IsWindow(t.popup)) DestroyWindow(t.popup);
  t.popup = 0;
}

// Looked up afresh from the handles at each call, because messages handled between two calls may
// change or destroy menus. Null if the bar is gone or the current item opens no popup.
const Menu* PopupMenu(const Tracker& t) {
  const Menu* bar = BarMenu(t);
  if (!bar || t.barItem < 0 || t.barItem >= static_cast<int>(bar->items.size())) return nullptr;
  return FindMenu(bar->items[static_cast<std::size_t>(t.barItem)].popup);
}

void Choose(Tracker& t, WORD id) {
  t.chosen = id;
  t.done = true;
}

// Moves the popup's highlight to the next item that is not a separator.
void Step(Tracker& t, int direction) {
  const Menu* m = PopupMenu(t);
  if (!m || m->items.empty()) return;
  const int n = static_cast<int>(m->items.size());
  int i = PopupHighlight(t.popup);
  // At most n steps, so a popup made up of separators alone still ends the loop. Disabled items
  // are not skipped.
  for (int k = 0; k < n; ++k) {
    // Adding n before the second % keeps the index from going negative: up from item 0 of 4 gives
    // (-1 + 4) % 4 = 3. With no highlight yet, moving down starts at the first item and up at the
    // last.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : ((i + direction) % n + n) % n;
    if (!m->items[static_cast<std::size_t>(i)].Separator()) break;
  }
  SetPopupHighlight(t.popup, i);
}

void Open(Tracker& t, int index, bool highlightFirst) {
  const Menu* bar = BarMenu(t);
  if (!bar || index < 0 || index >= static_cast<int>(bar->items.size())) return;
  ClosePopup(t);
  t.barItem = index;
  DrawMenuBar(t.hwnd);
  const Item& item = bar->items[static_cast<std::size_t>(index)];
  // A command or a disabled item is just highlighted on the bar; callers see from t.popup being 0
  // that nothing opened.
  if (!item.popup || (item.flags & (MF_GRAYED | MF_DISABLED))) return;
  // Sent before the popup is shown, so the program can still enable, gray or check its items.
  SendMessage(t.hwnd, WM_INITMENUPOPUP, item.popup, MAKELPARAM(static_cast<WORD>(index), 0));
  // The handler may have destroyed the window.
  if (!IsWindow(t.hwnd)) return;
  const std::vector<RECT> rects = BarItemRects(*BarMenu(t));
  t.popup = ShowPopup(t.hwnd, item.popup, POINT{rects[static_cast<std::size_t>(index)].left, 0});
  if (highlightFirst) Step(t, +1);
}

void SetBarItem(Tracker& t, int index) {
  t.barItem = index;
  DrawMenuBar(t.hwnd);
}

// The chosen popup item, or the bar item itself when it is a command.
void ChooseCurrent(Tracker& t) {
  if (t.popup) {
    const Menu* m = PopupMenu(t);
    const int i = PopupHighlight(t.popup);
    if (!m || i < 0) return;
    const Item& item = m->items[static_cast<std::size_t>(i)];
    // Choosing a disabled item, a separator or an item with a nested popup does nothing, and the
    // menu stays open.
    if (item.Selectable() && !item.popup) Choose(t, item.id);
    return;
  }
  const Menu* bar = BarMenu(t);
  if (!bar || t.barItem < 0) return;
  const Item& item = bar->items[static_cast<std::size_t>(t.barItem)];
  if (item.popup) Open(t, t.barItem, true);
  else if (item.Selectable()) Choose(t, item.id);
}

int FindMnemonic(const Menu& m, MnemonicKey key) {
  for (std::size_t i = 0; i < m.items.size(); ++i)
    if (Mnemonic(m.items[i].text) == key) return static_cast<int>(i);
  return -1;
}

void Key(Tracker& t, UINT vk) {
  const int n = BarCount(t);
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
      if (n == 0) return;
      // Wraps at both ends: left from item 0 of 3 gives (-1 + 3) % 3 = 2.
      const int next = ((t.barItem + (vk == VK_RIGHT ? 1 : -1)) % n + n) % n;
      if (t.popup) Open(t, next, true);
      else SetBarItem(t, next);
      return;
    }
    case VK_DOWN:
      if (t.popup) Step(t, +1);
      else Open(t, t.barItem, true);
      return;
    case VK_UP:
      if (t.popup) Step(t, -1);
      else Open(t, t.barItem, true);
      return;
    case VK_RETURN: ChooseCurrent(t); return;
    case VK_ESCAPE:
      // Escape works in two steps: the first closes the popup and leaves the bar item highlighted,
      // the second ends the tracking.
      if (t.popup) {
        ClosePopup(t);
        DrawMenuBar(t.hwnd);
      } else {
        t.done = true;
      }
      return;
    case VK_MENU:
    case VK_F10: t.closingKey = vk; return;
    default: return;
  }
}

// One whole typed character chooses the item it marks.
void ChooseByMnemonic(Tracker& t, MnemonicKey key) {
  // While a popup is open its own items alone are searched, not those of the bar.
  if (const Menu* m = t.popup ? PopupMenu(t) : nullptr) {
    const int i = FindMnemonic(*m, key);
    if (i < 0) {
      MessageBeep(0);
      return;
    }
    SetPopupHighlight(t.popup, i);
    ChooseCurrent(t);
    return;
  }
  const Menu* bar = BarMenu(t);
  const int i = bar ? FindMnemonic(*bar, key) : -1;
  if (i < 0) {
    MessageBeep(0);
    return;
  }
  Open(t, i, true);
  // No popup after Open means that the item may be a plain command, which is then chosen at once.
  if (!t.popup) ChooseCurrent(t);
}

// A typed byte: a character of several bytes counts once it is whole.
void Char(Tracker& t, BYTE byte) {
  ForEachCharacter(t.typing.Add(byte), [&t](std::string_view character) {
    ChooseByMnemonic(t, KeyOfTyped(character));
    return !t.done;
  });
}

POINT ScreenPoint(const MSG& m) {
  // The casts to int16 restore the sign of coordinates left of or above the origin, which are
  // usual under capture.
  POINT p{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(m.lParam))),
          static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(m.lParam)))};
  if (m.message >= WM_MOUSEMOVE) ClientToScreen(m.hwnd, &p);  // client messages; NC ones are on screen
  return p;
}

int BarItemAt(const Tracker& t, POINT screen) {
  const Menu* bar = BarMenu(t);
  if (!bar) return -1;
  POINT origin{0, 0};
  ClientToScreen(t.hwnd, &origin);
  // The strip lies directly above the client area. With the client origin at (100, 200) it starts
  // at y = 182, so the screen point (130, 190) becomes (30, 8) in the strip.
  const POINT p{screen.x - origin.x, screen.y - (origin.y - kBarHeight)};
  const std::vector<RECT> rects = BarItemRects(*bar);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], p)) return static_cast<int>(i);
  return -1;
}

void Mouse(Tracker& t, const MSG& m) {
  const POINT screen = ScreenPoint(m);
  // Maps non-client messages to their client twins, so the tests below need one set of names: 0xA1
  // becomes 0x201, WM_LBUTTONDOWN.
  const UINT kind = m.message >= WM_MOUSEMOVE ? m.message : m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  if (kind == WM_LBUTTONDOWN) t.mouseDown = true;
  if (t.popup) {
    RECT r;
    GetWindowRect(t.popup, &r);
    if (PtInRect(&r, screen)) {
      POINT client = screen;
      ScreenToClient(t.popup, &client);
      const int i = PopupItemAt(t.popup, client);
      // Off the items the index is -1, which clears the highlight.
      SetPopupHighlight(t.popup, i);
      if (kind == WM_LBUTTONUP && i >= 0) ChooseCurrent(t);
      return;
    }
  }
  const int bar = BarItemAt(t, screen);
  if (bar >= 0) {
    if (kind == WM_LBUTTONDOWN) {
      if (bar == t.barItem && t.popup) t.done = true;  // a second click closes
      else Open(t, bar, false);
    } else if (kind == WM_MOUSEMOVE && bar != t.barItem && (t.popup || t.mouseDown)) {
      Open(t, bar, false);
    } else if (kind == WM_LBUTTONUP && !t.popup) {
      ChooseCurrent(t);
    }
    return;
  }
  if (kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN) t.done = true;  // a click elsewhere closes
  else if (kind == WM_MOUSEMOVE && t.popup) SetPopupHighlight(t.popup, -1);
}

// Messages outside both ranges, the wheel among them, are dispatched to their windows as usual.
bool IsMouse(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

void Run(Tracker& t) {
  // The loop may be left by an exception (a headless stall in a test): the
  // menu state is put back either way.
  struct Restore {
    Tracker& t;
    Tracker* outer;
    ~Restore() {
      ClosePopup(t);
      t.barItem = -1;
      Current() = outer;
      if (GetCapture() == t.hwnd) ReleaseCapture();
    }
  } restore{t, Current()};
  Current() = &t;
  DrawMenuBar(t.hwnd);  // with the open item highlighted
  // With capture the mouse messages come to this window even when the pointer is outside it.
  SetCapture(t.hwnd);
  MSG m;
  while (!t.done && IsWindow(t.hwnd)) {
    if (!GetMessage(&m, 0, 0, 0)) {
      // GetMessage returned 0 for WM_QUIT and has consumed it; it is posted again so that the
      // program's outer loop ends too.
      PostQuitMessage(m.wParam);
      break;
    }
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        const UINT vk = m.wParam;
        // A letter key that types nothing (no character from the keyboard
        // layout) still selects by mnemonic.
        if (!TranslateMessage(&m) && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) Char(t, static_cast<BYTE>(vk));
        else Key(t, vk);
        break;
      }
      case WM_CHAR:
      case WM_SYSCHAR: Char(t, static_cast<BYTE>(m.wParam)); break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        // Only a key pressed during this loop counts. The release of the Alt that opened the menu
        // finds closingKey at 0 and leaves the menu open.
        if (t.closingKey && m.wParam == t.closingKey) t.done = true;
        break;
      default:
        if (IsMouse(m.message)) Mouse(t, m);
        else DispatchMessage(&m);
        break;
    }
  }
  // Done here as well as in Restore, because the state must be back before the bar is redrawn
  // without its highlight. The destructor then repeats the steps without further effect.
  ClosePopup(t);
  t.barItem = -1;
  Current() = restore.outer;
  if (GetCapture() == t.hwnd) ReleaseCapture();
  if (IsWindow(t.hwnd)) {
    DrawMenuBar(t.hwnd);
    // Posted, so the command runs after tracking has ended and its handler may open a menu again.
    if (t.chosen) PostMessage(t.hwnd, WM_COMMAND, t.chosen, 0);
  }
}

}  // namespace

// The bar painter gets -1 for a window whose menu is not being worked and so highlights nothing
// there.
int HighlightedBarItem(HWND hwnd) {
  const Tracker* current = Current();
  return current && current->hwnd == hwnd ? current->barItem : -1;
}

void TrackFromMouse(HWND hwnd, HMENU menu, POINT stripPoint) {
  // One menu is worked at a time; a call made during tracking is ignored.
  if (Current() || !FindMenu(menu)) return;
  Tracker t;
  t.hwnd = hwnd;
  t.bar = menu;
  SendMessage(hwnd, WM_INITMENU, menu, 0);
  const std::vector<RECT> rects = BarItemRects(*FindMenu(menu));
  int index = -1;
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], stripPoint)) index = static_cast<int>(i);
  if (index < 0) return;
  // The press that led here was consumed before the loop starts, so it is recorded by hand.
  t.mouseDown = true;
  Open(t, index, false);
  Run(t);
}

void TrackFromKeyboard(HWND hwnd, HMENU menu, WORD key) {
  const Menu* m = FindMenu(menu);
  if (Current() || !m || m->items.empty()) return;
  Tracker t;
  t.hwnd = hwnd;
  t.bar = menu;
  if (key) {
    const char typed = static_cast<char>(key);
    // Looked up before WM_INITMENU, so a key that marks nothing beeps without telling the program
    // that a menu opens.
    const int i = FindMnemonic(*m, KeyOfTyped(std::string_view(&typed, 1)));
    if (i < 0) {
      MessageBeep(0);
      return;
    }
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    Open(t, i, true);
    // For a command this sets done already; Run then skips its loop, cleans up and posts the
    // command.
    if (!t.popup) ChooseCurrent(t);
  } else {
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    // Without a character the first bar item is highlighted but not opened; the next key decides.
    SetBarItem(t, 0);
  }
  Run(t);
}

}  // namespace menus

bool IsMenuActive() { return wm::Ctx().menus.tracking != nullptr; }

// The table is built on the first call. SetMenuHooks copies it, so calling this again merely
// installs the same hooks.
void InstallMenuManager() {
  static const MenuHooks hooks = [] {
    MenuHooks h;
    h.paintMenuBar = menus::PaintBar;
    h.trackMenuBar = menus::TrackFromMouse;
    h.keyboardMenu = menus::TrackFromKeyboard;
    h.loadClassMenu = LoadMenu;
    // Wrapped because DestroyMenu returns a BOOL and the hook returns nothing.
    h.destroyMenu = [](HMENU menu) { DestroyMenu(menu); };
    return h;
  }();
  SetMenuHooks(&hooks);
}

// Dialogs from templates: the window in dialog units, its controls in
// template order, the font, WM_INITDIALOG and the first focus.
#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/menus/menus.h"

using namespace dialogs;

namespace {

// Only reports; each caller releases what it has made and returns 0 itself.
void Fail(const DialogTemplate& t, const std::string& why) {
  std::fprintf(stderr, "dialog \"%s\": %s; the dialog is not shown\n", t.caption.c_str(), why.c_str());
}

// Returns 0 if the template asks for no font or describes it incompletely; the dialog then uses
// the default font's base units, and its controls get no WM_SETFONT.
HFONT TemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT) || t.faceName.empty() || t.pointSize <= 0) return 0;
  LOGFONT lf;
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11, stored as
  // -11. A negative height asks for the character height, not the cell height.
  lf.lfHeight = static_cast<std::int16_t>(-(t.pointSize * 96 + 36) / 72);  // points at 96 pixels an inch
  lf.lfWeight = FW_NORMAL;
  // string::copy writes no terminator; the limit keeps the last byte of the field free for it.
  t.faceName.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

bool ClassExists(const std::string& name) {
  WNDCLASS wc;
  return GetClassInfo(0, name.c_str(), &wc) != FALSE;
}

}  // namespace

// Checks every class before making anything, so an unknown class leaves no half-built dialog
// behind. The window stays hidden while its controls are made and WM_INITDIALOG runs, and is shown
// last. Returns 0 on failure, or if the dialog was destroyed during WM_INITDIALOG.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param) {
  if (!tmpl) {
    std::fprintf(stderr, "dialog: no template; the dialog is not shown\n");
    return 0;
  }
  const DialogTemplate& t = *tmpl;
  // Has to come before the class check, which would otherwise reject a template that relies on the
  // default class.
  RegisterDialogClass();
  const std::string className = t.className.empty() ? kDialogClassName : t.className;
  if (!ClassExists(className)) {
    Fail(t, "the dialog class \"" + className + "\" is not registered");
    return 0;
  }
  for (const DialogItemTemplate& item : t.items)
    if (!ClassExists(item.className)) {
      Fail(t, "control " + std::to_string(item.id) + " has the unknown class \"" + item.className + "\"");
      return 0;
    }

  const HFONT font = TemplateFont(t);
  // Measured with the dialog's own font, because all template positions and sizes scale with it.
  const SIZE base = BaseUnitsOf(font);
  // A horizontal unit is a quarter of the average character width and a vertical one an eighth of
  // the height. With a 7 by 16 base, 40 units across are 70 pixels and 14 units down are 28;
  // fractions are dropped.
  auto px = [&](int units) { return units * base.cx / 4; };
  auto py = [&](int units) { return units * base.cy / 8; };

  const bool child = (t.style & WS_CHILD) != 0;
  POINT origin{px(t.x), py(t.y)};
  // A top-level dialog is placed relative to its owner's client area.
  if (!child && owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  const DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  HMENU menu = 0;
  // For a child window the menu argument of CreateWindowEx carries the control id, so a child
  // dialog loads no menu.
  if (!t.menu.empty() && !child) menu = LoadMenu(instance, t.menu.c_str());
  // The owner passed in may itself be a control; a top-level dialog is owned by the top-level
  // window around it.
  const HWND parent = child ? owner : TopLevel(owner);
  const HWND hwnd = CreateWindowEx(exStyle, className.c_str(), t.caption.c_str(), t.style & ~WS_VISIBLE, origin.x,
                                   origin.y, px(t.cx), py(t.cy), parent, menu, instance, nullptr);
  if (!hwnd) {
    // No record owns the font yet, so it is deleted here. Once ownsFont is set, the later failure
    // path only destroys the window.
    if (font) DeleteObject(font);
    Fail(t, "its window could not be created");
    return 0;
  }
  // The template gives the client size; the frame comes on top.
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // The client area starts at 0,0, so its right and bottom are its size. If a window 200 wide has
  // a client width of 194, frameX is 6 and the window grows to 206.
  const int frameX = (outer.right - outer.left) - client.right, frameY = (outer.bottom - outer.top) - client.bottom;
  if (child) {
    MoveWindow(hwnd, origin.x, origin.y, px(t.cx) + frameX, py(t.cy) + frameY, FALSE);
  } else {
    MoveWindow(hwnd, origin.x, origin.y, px(t.cx) + frameX, py(t.cy) + frameY, FALSE);
  }

  DialogRecord& record = AddDialog(hwnd);
  record.proc = proc;
  record.font = font;
  record.ownsFont = font != 0;
  record.baseX = base.cx;
  record.baseY = base.cy;

  for (const DialogItemTemplate& item : t.items) {
    const HWND control =
        CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, px(item.x),
                       py(item.y), px(item.cx), py(item.cy), hwnd, item.id, instance, nullptr);
    if (!control) {
      Fail(t, "control " + std::to_string(item.id) + " (" + item.className + ") could not be created");
      DestroyWindow(hwnd);
      return 0;
    }
    // FALSE asks for no redraw, as the dialog is still hidden.
    if (font) SendMessage(control, WM_SETFONT, font, FALSE);
  }

  const HWND first = GetNextDlgTabItem(hwnd, 0, FALSE);
  // Looked up again rather than through `record`, since making controls runs window procedures
  // that could have removed it.
  if (DialogRecord* r = FindDialog(hwnd)) {
    r->focus = first;
    r->selectOnFocus = true;
  }
  UpdateDefaultLook(hwnd, 0);
  // A nonzero answer keeps `first` as the control to focus; zero means the procedure has dealt
  // with the focus.
  const LRESULT wantsFocus = SendMessage(hwnd, WM_INITDIALOG, first, param);
  if (!IsWindow(hwnd)) return 0;
  if (!wantsFocus) {
    // The procedure placed the focus itself (or wants none).
    if (DialogRecord* r = FindDialog(hwnd)) {
      const HWND f = GetFocus();
      // A focus outside this dialog is not remembered.
      r->focus = (f && IsChild(hwnd, f)) ? f : 0;
      r->selectOnFocus = false;
    }
  }
  if (t.style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindDialogResource(templateName);
  if (!t) {
    std::fprintf(stderr, "dialog: no dialog template named \"%s\"; the dialog is not shown\n",
                 ResourceNameText(templateName).c_str());
    return 0;
  }
  return CreateDialogIndirectParam(instance, t, owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, owner, proc, 0);
}

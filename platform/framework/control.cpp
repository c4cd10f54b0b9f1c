/*
 * Puts an object behind a child control window, which it either creates or finds in a dialog
 * already made from its template. Until that window exists, text lives in Attr.Title and Send
 * answers 0; afterwards both go to the window.
 */
#include "platform/framework/control.h"

#include <vector>

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, DWORD style)
    : TWindow(parent, title) {
  Attr.Id = id;
  Attr.Style = WS_CHILD | WS_VISIBLE | style;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent, nullptr), fromResource_(true) {
  Attr.Id = resourceId;
}

bool TControl::Create() {
  if (!fromResource_) return TWindow::Create();
  if (HWindow) return true;
  // A template control can be looked up only once the dialog's own window exists.
  if (!Parent || !Parent->HWindow) return false;
  const HWND hwnd = GetDlgItem(Parent->HWindow, Attr.Id);
  if (!hwnd) return false;
  AdoptControl(hwnd);
  SetupWindow();
  return HWindow != 0;
}

std::string TControl::GetText() const {
  if (!HWindow) return Attr.Title;
  const int length = GetWindowTextLength(HWindow);
  // One more than the length, for the terminator: "abc" needs 4.
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowText(HWindow, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

void TControl::SetText(const std::string& text) {
  Attr.Title = text;
  if (HWindow) SetWindowText(HWindow, text.c_str());
}

LRESULT TControl::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return HWindow ? SendMessage(HWindow, message, wParam, lParam) : 0;
}

#include "platform/programs/winhelp/viewer_window.h"

#include <algorithm>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/scroll_bar.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"

namespace {

constexpr const char* kTopicClassName = "WinHelpTopic";
constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 10;
constexpr ViewerChild kSearchLabel = static_cast<ViewerChild>(13);
constexpr COLORREF kLinkColor = RGB(0, 128, 0);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr char kBulletMark[] = "\x95";

// The objects behind our windows (frame and topic view), and the one being
// created, whose first messages arrive before CreateWindow returns.
std::map<HWND, ViewerWindow*>& Objects() {
  static std::map<HWND, ViewerWindow*> objects;
  return objects;
}
ViewerWindow* creating = nullptr;

// The standard procedures of the subclassed search controls.
std::map<HWND, LONG>& DefaultProcs() {
  static std::map<HWND, LONG> procs;
  return procs;
}

ViewerWindow* ObjectFor(HWND hwnd) {
  auto it = Objects().find(hwnd);
  if (it != Objects().end()) return it->second;
  if (creating) Objects()[hwnd] = creating;
  return creating;
}

bool RegisterViewerClasses() {
  RegisterStandardControls();
  WNDCLASS existing;
  if (!GetClassInfo(0, kViewerClassName, &existing)) {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &ViewerWindow::FrameProc;
    wc.hCursor = IDC_ARROW;
    wc.hIcon = LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION));
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kViewerClassName;
    if (!RegisterClass(&wc)) return false;
  }
  if (!GetClassInfo(0, kTopicClassName, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = &ViewerWindow::TopicProc;
    wc.hCursor = IDC_ARROW;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kTopicClassName;
    if (!RegisterClass(&wc)) return false;
  }
  return true;
}

POINT MousePoint(LPARAM lParam) {
  return POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// The characters of the Alt+C, Alt+B and Alt+S keys.
bool IsCommandCharacter(UINT c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c == 'C' || c == 'B' || c == 'S';
}

controls::ScrollRange Range(int content, int view, int top) { return controls::ScrollRange{content, view, top}; }

}  // namespace

ViewerWindow::ViewerWindow(HelpFile file, std::string caption, bool quitOnClose)
    : file_(std::move(file)), caption_(std::move(caption)), quitOnClose_(quitOnClose), navigator_(file_) {}

ViewerWindow::~ViewerWindow() {
  if (frame_ && IsWindow(frame_)) DestroyWindow(frame_);
  for (auto it = Objects().begin(); it != Objects().end();)
    it = it->second == this ? Objects().erase(it) : std::next(it);
  if (textFont_) DeleteObject(textFont_);
  if (headingFont_) DeleteObject(headingFont_);
}

bool ViewerWindow::Create(int x, int y, int width, int height) {
  if (!RegisterViewerClasses()) return false;
  textFont_ = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
  headingFont_ = CreateFont(-17, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
  creating = this;
  frame_ = CreateWindow(kViewerClassName, caption_.c_str(), WS_OVERLAPPEDWINDOW, x, y, width, height, 0, 0, 0, nullptr);
  creating = nullptr;
  if (!frame_) return false;
  Objects()[frame_] = this;
  CreateChildren();
  if (!topic_) return false;

  // Character advances and line heights of the two fonts.
  const HDC dc = GetDC(topic_);
  SelectObject(dc, textFont_);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  lineHeight_ = tm.tmHeight + tm.tmExternalLeading + 1;
  GetCharWidth(dc, 0, 255, charWidths_.data());
  SelectObject(dc, headingFont_);
  GetTextMetrics(dc, &tm);
  headingHeight_ = 8 + tm.tmHeight + 10;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(topic_, dc);

  PlaceChildren();
  TopicChanged();
  return true;
}

void ViewerWindow::CreateChildren() {
  struct ButtonSpec {
    int id;
    const char* text;
  };
  static constexpr ButtonSpec kButtons[] = {
      {kContentsButton, "&Contents"}, {kBackButton, "&Back"}, {kSearchButton, "&Search"}};
  int x = 6;
  for (const ButtonSpec& b : kButtons) {
    CreateWindow("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, (kBarHeight - kButtonHeight) / 2,
                 kButtonWidth, kButtonHeight, frame_, static_cast<HMENU>(b.id), 0, nullptr);
    x += kButtonWidth + 6;
  }
  creating = this;
  topic_ = CreateWindow(kTopicClassName, "", WS_CHILD | WS_VISIBLE, 0, kBarHeight, 10, 10, frame_,
                        static_cast<HMENU>(kTopicView), 0, nullptr);
  creating = nullptr;
  if (topic_) Objects()[topic_] = this;
  CreateWindow("STATIC", "Topics whose title holds:", WS_CHILD | SS_LEFT, 0, 0, 10, 10, frame_,
               static_cast<HMENU>(kSearchLabel), 0, nullptr);
  searchEdit_ = CreateWindow("EDIT", "", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 10, 10, frame_,
                             static_cast<HMENU>(kSearchEdit), 0, nullptr);
  searchList_ = CreateWindow("LISTBOX", "", WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0, 0, 10, 10,
                             frame_, static_cast<HMENU>(kSearchList), 0, nullptr);
  for (HWND control : {searchEdit_, searchList_}) {
    if (!control) continue;
    Objects()[control] = this;
    DefaultProcs()[control] = GetWindowLong(control, GWL_WNDPROC);
    SubclassWindow(control, &ViewerWindow::SearchEditProc);
  }
  for (HWND child : {GetDlgItem(frame_, kContentsButton), GetDlgItem(frame_, kBackButton),
                     GetDlgItem(frame_, kSearchButton), GetDlgItem(frame_, kSearchLabel), searchEdit_, searchList_})
    if (child) SendMessage(child, WM_SETFONT, textFont_, FALSE);
}

void ViewerWindow::PlaceChildren() {
  RECT client;
  GetClientRect(frame_, &client);
  const int width = client.right;
  const int height = std::max<int>(client.bottom - kBarHeight, 0);
  MoveWindow(topic_, 0, kBarHeight, width, height, TRUE);
  const int inner = std::max(width - 2 * kMargin, 40);
  MoveWindow(GetDlgItem(frame_, kSearchLabel), kMargin, kBarHeight + 10, inner, 18, TRUE);
  MoveWindow(searchEdit_, kMargin, kBarHeight + 30, inner, 24, TRUE);
  MoveWindow(searchList_, kMargin, kBarHeight + 62, inner, std::max(height - 72, 20), TRUE);
}

int ViewerWindow::ViewHeight() const {
  RECT r;
  GetClientRect(topic_, &r);
  return r.bottom;
}

int ViewerWindow::MaxScroll() const { return std::max(0, headingHeight_ + layout_.height - ViewHeight()); }

bool ViewerWindow::HasScrollBar() const { return MaxScroll() > 0; }

RECT ViewerWindow::ScrollBarRect() const {
  RECT r;
  GetClientRect(topic_, &r);
  r.left = r.right - GetSystemMetrics(SM_CXVSCROLL);
  return r;
}

int ViewerWindow::TextColumnWidth() const {
  RECT r;
  GetClientRect(topic_, &r);
  // The column always leaves room for the bar, so that a topic does not
  // wrap differently once it needs one.
  return std::max<int>(r.right - 2 * kMargin - GetSystemMetrics(SM_CXVSCROLL), 20);
}

void ViewerWindow::Relayout() {
  LayoutMetrics m;
  m.width = TextColumnWidth();
  m.lineHeight = lineHeight_;
  m.paragraphGap = lineHeight_ / 2;
  m.bulletIndent = 18;
  layout_ = LayoutTopic(navigator_.Current(), charWidths_, m);
  scrollTop_ = std::clamp(scrollTop_, 0, MaxScroll());
  if (focusedLink_ >= static_cast<int>(layout_.links.size())) focusedLink_ = -1;
}

void ViewerWindow::TopicChanged() {
  scrollTop_ = 0;
  focusedLink_ = -1;
  Relayout();
  UpdateBackButton();
  InvalidateRect(topic_, nullptr, TRUE);
}

void ViewerWindow::UpdateBackButton() { EnableWindow(GetDlgItem(frame_, kBackButton), navigator_.CanGoBack()); }

void ViewerWindow::ScrollTo(int top) {
  top = std::clamp(top, 0, MaxScroll());
  if (top == scrollTop_) return;
  scrollTop_ = top;
  InvalidateRect(topic_, nullptr, TRUE);
}

void ViewerWindow::ReturnFocus() { SetFocus(searching_ ? searchEdit_ : topic_); }

void ViewerWindow::ShowContents() {
  if (searching_) EndSearch();
  navigator_.Contents();
  TopicChanged();
  ReturnFocus();
}

void ViewerWindow::GoBack() {
  if (searching_) EndSearch();
  if (navigator_.Back()) TopicChanged();
  ReturnFocus();
}

void ViewerWindow::StartSearch() {
  if (!searching_) {
    searching_ = true;
    ShowWindow(topic_, SW_HIDE);
    for (int id : {int{kSearchLabel}, int{kSearchEdit}, int{kSearchList}}) ShowWindow(GetDlgItem(frame_, id), SW_SHOW);
    SetWindowText(searchEdit_, "");
    FillSearchList();
  }
  SetFocus(searchEdit_);
}

void ViewerWindow::EndSearch() {
  if (!searching_) return;
  searching_ = false;
  for (int id : {int{kSearchLabel}, int{kSearchEdit}, int{kSearchList}}) ShowWindow(GetDlgItem(frame_, id), SW_HIDE);
  ShowWindow(topic_, SW_SHOW);
  SetFocus(topic_);
}

void ViewerWindow::FillSearchList() {
  char query[256] = {};
  GetWindowText(searchEdit_, query, sizeof query);
  searchResults_ = navigator_.SearchTitles(query);
  SendMessage(searchList_, LB_RESETCONTENT, 0, 0);
  for (int topic : searchResults_)
    SendMessage(searchList_, LB_ADDSTRING, 0, PtrToLParam(file_.topics[static_cast<std::size_t>(topic)].title.c_str()));
  if (!searchResults_.empty()) SendMessage(searchList_, LB_SETCURSEL, 0, 0);
}

void ViewerWindow::ChooseSearchResult() {
  if (searchResults_.empty()) {
    MessageBeep(0);
    return;
  }
  int row = static_cast<int>(static_cast<std::int16_t>(SendMessage(searchList_, LB_GETCURSEL, 0, 0)));
  if (row < 0 || row >= static_cast<int>(searchResults_.size())) row = 0;
  const int topic = searchResults_[static_cast<std::size_t>(row)];
  EndSearch();
  navigator_.GoToIndex(topic);
  TopicChanged();
}

void ViewerWindow::FollowLink(int link) {
  if (link < 0 || link >= static_cast<int>(layout_.links.size())) return;
  const std::string target = layout_.links[static_cast<std::size_t>(link)].target;
  if (file_.FindTopic(target) < 0) {
    const std::string text = viewer_texts::kLinkLeadsTo + target + viewer_texts::kLinkNotInFile;
    MessageBox(frame_, text.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const bool sameTopic = file_.FindTopic(target) == navigator_.CurrentIndex();
  navigator_.GoTo(target);
  if (sameTopic) {
    ScrollTo(0);
  } else {
    TopicChanged();
  }
}

void ViewerWindow::BringForward() {
  if (IsIconic(frame_))
    ShowWindow(frame_, SW_RESTORE);
  else
    ShowWindow(frame_, SW_SHOW);
  BringWindowToTop(frame_);
  SetActiveWindow(frame_);
  ShowContents();
}

POINT ViewerWindow::LinkPoint(int link) const {
  if (link < 0 || link >= static_cast<int>(layout_.links.size())) return POINT{-1, -1};
  const RECT& box = layout_.links[static_cast<std::size_t>(link)].boxes.front();
  return POINT{kMargin + (box.left + box.right) / 2, ViewY((box.top + box.bottom) / 2)};
}

void ViewerWindow::RevealLink(int link) {
  if (link < 0) return;
  const auto& boxes = layout_.links[static_cast<std::size_t>(link)].boxes;
  if (boxes.empty()) return;
  const int top = ViewY(boxes.front().top);
  const int bottom = ViewY(boxes.back().bottom);
  if (top < 0)
    ScrollBy(top);
  else if (bottom > ViewHeight())
    ScrollBy(std::min(bottom - ViewHeight(), top));
}

void ViewerWindow::MoveLinkFocus(int step) {
  const int n = static_cast<int>(layout_.links.size());
  if (n == 0) return;
  if (focusedLink_ < 0)
    focusedLink_ = step > 0 ? 0 : n - 1;
  else
    focusedLink_ = (focusedLink_ + step + n) % n;
  RevealLink(focusedLink_);
  InvalidateRect(topic_, nullptr, TRUE);
}

bool ViewerWindow::HandleCommandKey(UINT key) {
  switch (key) {
    case 'C': ShowContents(); return true;
    case 'B': GoBack(); return true;
    case 'S': StartSearch(); return true;
    default: return false;
  }
}

// ------------------------------------------------------------ painting

void ViewerWindow::PaintTopic() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(topic_, &ps);
  RECT client;
  GetClientRect(topic_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);

  const HelpTopic& topic = navigator_.Current();
  SelectObject(dc, headingFont_);
  SetTextColor(dc, kTextColor);
  TextOut(dc, kMargin, 8 - scrollTop_, topic.title.c_str(), static_cast<int>(topic.title.size()));

  SelectObject(dc, textFont_);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const HBRUSH linkBrush = CreateSolidBrush(kLinkColor);
  const bool focused = GetFocus() == topic_;
  for (const LayoutLine& line : layout_.lines) {
    const int y = ViewY(line.y);
    if (y + lineHeight_ <= ps.rcPaint.top || y >= ps.rcPaint.bottom) continue;
    if (line.bullet) {
      SetTextColor(dc, kTextColor);
      TextOut(dc, kMargin + 4, y, kBulletMark, 1);
    }
    for (const LayoutRun& run : line.runs) {
      const int x = kMargin + run.x;
      SetTextColor(dc, run.link >= 0 ? kLinkColor : kTextColor);
      TextOut(dc, x, y, run.text.c_str(), static_cast<int>(run.text.size()));
      if (run.link >= 0) {
        const RECT underline{x, y + tm.tmAscent + 2, x + run.width, y + tm.tmAscent + 3};
        FillRect(dc, &underline, linkBrush);
      }
    }
  }
  DeleteObject(linkBrush);
  if (focused && focusedLink_ >= 0)
    for (const RECT& box : layout_.links[static_cast<std::size_t>(focusedLink_)].boxes) {
      RECT r{kMargin + box.left - 1, ViewY(box.top), kMargin + box.right + 1, ViewY(box.bottom)};
      DrawFocusRect(dc, &r);
    }
  if (HasScrollBar())
    controls::PaintVScroll(dc, controls::LayoutVScroll(ScrollBarRect(), Range(headingHeight_ + layout_.height, ViewHeight(), scrollTop_)),
                           controls::ScrollPart::None);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EndPaint(topic_, &ps);
}

// ------------------------------------------------------------ messages

LRESULT ViewerWindow::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerWindow* self = ObjectFor(hwnd);
  if (!self || (self->frame_ != hwnd && self->frame_ != 0)) return DefWindowProc(hwnd, message, wParam, lParam);
  if (!self->frame_) self->frame_ = hwnd;
  return self->OnFrame(message, wParam, lParam);
}

LRESULT ViewerWindow::TopicProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerWindow* self = ObjectFor(hwnd);
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  if (!self->topic_) self->topic_ = hwnd;
  return self->OnTopic(message, wParam, lParam);
}

LRESULT ViewerWindow::SearchEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LONG standard = DefaultProcs().count(hwnd) ? DefaultProcs()[hwnd] : 0;
  auto it = Objects().find(hwnd);
  if (message == WM_NCDESTROY) {
    DefaultProcs().erase(hwnd);
    Objects().erase(hwnd);
    return standard ? CallWindowProc(standard, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (it != Objects().end()) {
    const LRESULT handled = it->second->OnSearchEdit(message, wParam, lParam);
    if (handled) return 0;
  }
  return standard ? CallWindowProc(standard, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// Keys of the search edit and list; non-zero when handled here.
LRESULT ViewerWindow::OnSearchEdit(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_KEYDOWN) {
    switch (wParam) {
      case VK_RETURN: ChooseSearchResult(); return 1;
      case VK_ESCAPE: EndSearch(); return 1;
      case VK_UP:
      case VK_DOWN: {
        if (GetFocus() == searchList_) return 0;  // the list moves itself
        const int n = static_cast<int>(searchResults_.size());
        if (n == 0) return 1;
        int row = static_cast<std::int16_t>(SendMessage(searchList_, LB_GETCURSEL, 0, 0));
        row = std::clamp(row + (wParam == VK_DOWN ? 1 : -1), 0, n - 1);
        SendMessage(searchList_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        return 1;
      }
      default: return 0;
    }
  }
  if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 1;
  if (message == WM_SYSKEYDOWN) return HandleCommandKey(static_cast<UINT>(wParam)) ? 1 : 0;
  if (message == WM_SYSCHAR) return IsCommandCharacter(static_cast<UINT>(wParam)) ? 1 : 0;
  return 0;
}

LRESULT ViewerWindow::OnFrame(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (topic_) {
        PlaceChildren();
        Relayout();
        InvalidateRect(topic_, nullptr, TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (topic_) ReturnFocus();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(frame_, &ps);
      RECT client;
      GetClientRect(frame_, &client);
      const RECT line{0, kBarHeight - 1, client.right, kBarHeight};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      // The search's controls stand on the page's white, as the topic does.
      const RECT page{0, kBarHeight, client.right, client.bottom};
      FillRect(dc, &page, GetSysColorBrush(COLOR_WINDOW));
      EndPaint(frame_, &ps);
      return 0;
    }
    case WM_COMMAND: {
      const WORD code = HIWORD(static_cast<DWORD>(lParam));
      switch (wParam) {
        case kContentsButton: ShowContents(); return 0;
        case kBackButton: GoBack(); return 0;
        case kSearchButton: StartSearch(); return 0;
        case kSearchEdit:
          if (code == EN_CHANGE) FillSearchList();
          return 0;
        case kSearchList:
          if (code == LBN_DBLCLK) ChooseSearchResult();
          return 0;
        default: return 0;
      }
    }
    case WM_MOUSEWHEEL:
      if (!searching_) OnTopic(message, wParam, lParam);
      return 0;
    case kBringForwardMessage:
      BringForward();
      return kBringForwardAnswer;
    case WM_DESTROY:
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const HWND hwnd = frame_;
      Objects().erase(hwnd);
      frame_ = 0;
      topic_ = 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    default: return DefWindowProc(frame_, message, wParam, lParam);
  }
}

LRESULT ViewerWindow::OnTopic(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintTopic(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(topic_, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      const POINT p = MousePoint(lParam);
      SetFocus(topic_);
      if (HasScrollBar()) {
        const auto range = Range(headingHeight_ + layout_.height, ViewHeight(), scrollTop_);
        const auto bar = controls::LayoutVScroll(ScrollBarRect(), range);
        switch (controls::HitVScroll(bar, p)) {
          case controls::ScrollPart::LineUp: ScrollBy(-lineHeight_); return 0;
          case controls::ScrollPart::LineDown: ScrollBy(lineHeight_); return 0;
          case controls::ScrollPart::PageUp: ScrollBy(-(ViewHeight() - lineHeight_)); return 0;
          case controls::ScrollPart::PageDown: ScrollBy(ViewHeight() - lineHeight_); return 0;
          case controls::ScrollPart::Thumb:
            draggingThumb_ = true;
            thumbGrab_ = p.y - bar.thumb.top;
            SetCapture(topic_);
            return 0;
          case controls::ScrollPart::None:
            if (PtInRect(&bar.bar, p)) return 0;
            break;
        }
      }
      const int link = layout_.LinkAt(POINT{p.x - kMargin, p.y + scrollTop_ - headingHeight_});
      if (link >= 0) {
        focusedLink_ = link;
        FollowLink(link);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (draggingThumb_) {
        const auto range = Range(headingHeight_ + layout_.height, ViewHeight(), scrollTop_);
        const auto bar = controls::LayoutVScroll(ScrollBarRect(), range);
        ScrollTo(controls::PositionForThumb(bar, range, MousePoint(lParam).y - thumbGrab_));
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (draggingThumb_) {
        draggingThumb_ = false;
        if (GetCapture() == topic_) ReleaseCapture();
      }
      return 0;
    case WM_MOUSEWHEEL: ScrollBy(-3 * lineHeight_ * (static_cast<std::int16_t>(wParam) / 120)); return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_TAB: MoveLinkFocus(ShiftDown() ? -1 : 1); return 0;
        case VK_RETURN: FollowLink(focusedLink_); return 0;
        case VK_BACK: GoBack(); return 0;
        case VK_UP: ScrollBy(-lineHeight_); return 0;
        case VK_DOWN: ScrollBy(lineHeight_); return 0;
        case VK_PRIOR: ScrollBy(-(ViewHeight() - lineHeight_)); return 0;
        case VK_NEXT: ScrollBy(ViewHeight() - lineHeight_); return 0;
        case VK_HOME: ScrollTo(0); return 0;
        case VK_END: ScrollTo(MaxScroll()); return 0;
        default:
          if (GetKeyState(VK_CONTROL) >= 0) HandleCommandKey(static_cast<UINT>(wParam));
          return 0;
      }
    case WM_SYSKEYDOWN:
      if (HandleCommandKey(static_cast<UINT>(wParam))) return 0;
      return DefWindowProc(topic_, message, wParam, lParam);
    case WM_SYSCHAR:
      if (IsCommandCharacter(static_cast<UINT>(wParam))) return 0;  // taken by WM_SYSKEYDOWN
      return DefWindowProc(topic_, message, wParam, lParam);
    case WM_NCDESTROY:
      Objects().erase(topic_);
      return DefWindowProc(topic_, message, wParam, lParam);
    default: return DefWindowProc(topic_, message, wParam, lParam);
  }
}

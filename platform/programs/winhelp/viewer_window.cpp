#include "platform/programs/winhelp/viewer_window.h"

#include <algorithm>

#include "platform/framework/button.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/framework/static.h"
#include "platform/framework/application.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resources/icons.h"
#include "platform/programs/winhelp/viewer_icon.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/scroll_bar.h"

namespace {

constexpr const char* kTopicClassName = "WinHelpTopic";
constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 10;
constexpr COLORREF kLinkColor = RGB(0, 128, 0);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr char kBulletMark[] = "\x95";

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

// ------------------------------------------------------------ children

// The topic shown, its links and its scroll bar; the frame holds what it shows.
class TopicView : public TWindow {
 public:
  explicit TopicView(ViewerWindow& viewer) : TWindow(&viewer, ""), viewer_(viewer) {
    Attr.Id = kTopicView;
    Attr.X = 0;
    Attr.Y = kBarHeight;
    Attr.W = Attr.H = 10;
  }

 protected:
  const char* GetClassName() override { return kTopicClassName; }
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.style = 0;
    wc.hIcon = 0;
  }
  void Paint(HDC dc, PAINTSTRUCT& ps) override { viewer_.PaintTopic(dc, ps); }

 private:
  DECLARE_MESSAGE_TABLE(TopicView)
  void WMEraseBackground(TMessage& msg) { msg.Result = 1; }
  void WMFocusChanged(TMessage&) { InvalidateRect(HWindow, nullptr, FALSE); }
  void WMGetDlgCode(TMessage& msg) { msg.Result = DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void WMLButtonDown(TMessage& msg);
  void WMMouseMove(TMessage& msg);
  void WMLButtonUp(TMessage& msg);
  void WMMouseWheel(TMessage& msg) { viewer_.WheelScroll(msg.WParam); }
  void WMKeyDown(TMessage& msg);
  void WMSysKeyDown(TMessage& msg) {
    if (!viewer_.HandleCommandKey(static_cast<UINT>(msg.WParam))) DefWndProc(msg);
  }
  void WMSysChar(TMessage& msg) {
    // Alt+C, Alt+B and Alt+S were taken by WM_SYSKEYDOWN.
    if (!IsCommandCharacter(static_cast<UINT>(msg.WParam))) DefWndProc(msg);
  }

  ViewerWindow& viewer_;
};

BEGIN_MESSAGE_TABLE(TopicView, TWindow)
  ON_MESSAGE(WM_ERASEBKGND, WMEraseBackground)
  ON_MESSAGE(WM_SETFOCUS, WMFocusChanged)
  ON_MESSAGE(WM_KILLFOCUS, WMFocusChanged)
  ON_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
  ON_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
  ON_MESSAGE(WM_CANCELMODE, WMLButtonUp)
  ON_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
  ON_MESSAGE(WM_SYSKEYDOWN, WMSysKeyDown)
  ON_MESSAGE(WM_SYSCHAR, WMSysChar)
END_MESSAGE_TABLE

void TopicView::WMLButtonDown(TMessage& msg) {
  ViewerWindow& v = viewer_;
  const POINT p = MousePoint(msg.LParam);
  SetFocus(HWindow);
  if (v.HasScrollBar()) {
    const auto range = Range(v.headingHeight_ + v.layout_.height, v.ViewHeight(), v.scrollTop_);
    const auto bar = controls::LayoutVScroll(v.ScrollBarRect(), range);
    switch (controls::HitVScroll(bar, p)) {
      case controls::ScrollPart::LineUp: v.ScrollBy(-v.lineHeight_); return;
      case controls::ScrollPart::LineDown: v.ScrollBy(v.lineHeight_); return;
      case controls::ScrollPart::PageUp: v.ScrollBy(-(v.ViewHeight() - v.lineHeight_)); return;
      case controls::ScrollPart::PageDown: v.ScrollBy(v.ViewHeight() - v.lineHeight_); return;
      case controls::ScrollPart::Thumb:
        v.draggingThumb_ = true;
        v.thumbGrab_ = p.y - bar.thumb.top;
        SetCapture(HWindow);
        return;
      case controls::ScrollPart::None:
        if (PtInRect(&bar.bar, p)) return;
        break;
    }
  }
  const int link = v.layout_.LinkAt(POINT{p.x - kMargin, p.y + v.scrollTop_ - v.headingHeight_});
  if (link >= 0) {
    v.focusedLink_ = link;
    v.FollowLink(link);
  }
}

void TopicView::WMMouseMove(TMessage& msg) {
  ViewerWindow& v = viewer_;
  if (!v.draggingThumb_) return;
  const auto range = Range(v.headingHeight_ + v.layout_.height, v.ViewHeight(), v.scrollTop_);
  const auto bar = controls::LayoutVScroll(v.ScrollBarRect(), range);
  v.ScrollTo(controls::PositionForThumb(bar, range, MousePoint(msg.LParam).y - v.thumbGrab_));
}

void TopicView::WMLButtonUp(TMessage&) {
  if (!viewer_.draggingThumb_) return;
  viewer_.draggingThumb_ = false;
  if (GetCapture() == HWindow) ReleaseCapture();
}

void TopicView::WMKeyDown(TMessage& msg) {
  ViewerWindow& v = viewer_;
  const int page = v.ViewHeight() - v.lineHeight_;
  switch (msg.WParam) {
    case VK_TAB: v.MoveLinkFocus(ShiftDown() ? -1 : 1); return;
    case VK_RETURN: v.FollowLink(v.focusedLink_); return;
    case VK_BACK: v.GoBack(); return;
    case VK_UP: v.ScrollBy(-v.lineHeight_); return;
    case VK_DOWN: v.ScrollBy(v.lineHeight_); return;
    case VK_PRIOR: v.ScrollBy(-page); return;
    case VK_NEXT: v.ScrollBy(page); return;
    case VK_HOME: v.ScrollTo(0); return;
    case VK_END: v.ScrollTo(v.MaxScroll()); return;
    default:
      if (GetKeyState(VK_CONTROL) >= 0) v.HandleCommandKey(static_cast<UINT>(msg.WParam));
      return;
  }
}

// The search's edit and list (Control: TEdit, TListBox) take Enter,
// Escape, Up and Down and the Alt commands before their standard
// procedures see them.
template <class Control>
class SearchControl : public Control {
 public:
  // `place` is what the control's own constructor takes after its parent.
  template <typename... Place>
  SearchControl(ViewerWindow& viewer, DWORD style, Place... place) : Control(&viewer, place...), viewer_(viewer) {
    this->Attr.Style = style;
  }

 private:
  DECLARE_MESSAGE_TABLE(SearchControl)
  void WMKey(TMessage& msg) {
    if (!viewer_.SearchKey(msg.Message, msg.WParam)) this->DefWndProc(msg);
  }
  ViewerWindow& viewer_;
};

template <class Control>
BEGIN_MESSAGE_TABLE(SearchControl<Control>, Control)
  ON_MESSAGE(WM_KEYDOWN, WMKey)
  ON_MESSAGE(WM_CHAR, WMKey)
  ON_MESSAGE(WM_SYSKEYDOWN, WMKey)
  ON_MESSAGE(WM_SYSCHAR, WMKey)
END_MESSAGE_TABLE

// ------------------------------------------------------------ the frame

BEGIN_MESSAGE_TABLE(ViewerWindow, TWindow)
  ON_MESSAGE(WM_SIZE, WMSize)
  ON_MESSAGE(WM_SETFOCUS, WMSetFocus)
  ON_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
  ON_MESSAGE(kBringForwardMessage, WMBringForward)
  ON_MESSAGE(WM_DESTROY, WMDestroy)
  ON_MESSAGE(WM_COMMAND, WMOtherCommand)
  ON_CHILD(kContentsButton, IdContents)
  ON_CHILD(kBackButton, IdBack)
  ON_CHILD(kSearchButton, IdSearch)
  ON_CHILD(kSearchEdit, IdSearchEdit)
  ON_CHILD(kSearchList, IdSearchList)
END_MESSAGE_TABLE

ViewerWindow::ViewerWindow(HelpFile file, std::string caption, bool quitOnClose)
    : TWindow(nullptr, nullptr),
      file_(std::move(file)),
      caption_(std::move(caption)),
      quitOnClose_(quitOnClose),
      navigator_(file_) {
  Attr.Title = caption_;
  // Made in this order, which is also the tab order.
  struct ButtonSpec {
    int id;
    const char* text;
  };
  static constexpr ButtonSpec kButtons[] = {
      {kContentsButton, "&Contents"}, {kBackButton, "&Back"}, {kSearchButton, "&Search"}};
  int x = 6;
  for (const ButtonSpec& b : kButtons) {
    auto* button = new TButton(this, b.id, b.text, x, (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    button->Attr.Style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    if (b.id == kBackButton) backButton_ = button;
    x += kButtonWidth + 6;
  }
  topic_ = new TopicView(*this);
  searchLabel_ = new TStatic(this, kSearchLabel, "Topics whose title holds:", 0, 0, 10, 10);
  searchLabel_->Attr.Style = WS_CHILD | SS_LEFT;
  searchEdit_ = new SearchField(*this, WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kSearchEdit, "", 0, 0, 10, 10);
  searchList_ =
      new SearchList(*this, WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, kSearchList, 0, 0, 10, 10);
}

ViewerWindow::~ViewerWindow() {
  // The window goes before the fonts its children still hold.
  if (HWindow && IsWindow(HWindow)) DestroyWindow(HWindow);
  if (textFont_) DeleteObject(textFont_);
  if (headingFont_) DeleteObject(headingFont_);
}

void ViewerWindow::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.hIcon = LoadIcon(Application ? Application->hInstance : 0, ViewerIconName());
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

bool ViewerWindow::Create(int x, int y, int width, int height) {
  RegisterStandardControls();
  if (!textFont_)
    textFont_ = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
  if (!headingFont_)
    headingFont_ = CreateFont(-17, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
  Attr.X = x;
  Attr.Y = y;
  Attr.W = width;
  Attr.H = height;
  return TWindow::Create();
}

void ViewerWindow::SetupWindow() {
  TWindow::SetupWindow();
  for (TWindow* child : ChildList)
    if (!child->HWindow) return;  // Create gives up
  for (TWindow* child : ChildList)
    if (child != topic_) SendMessage(child->HWindow, WM_SETFONT, textFont_, FALSE);

  // Character advances and line heights of the two fonts.
  const HWND topic = topic_->HWindow;
  const HDC dc = GetDC(topic);
  SelectObject(dc, textFont_);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  lineHeight_ = tm.tmHeight + tm.tmExternalLeading + 1;
  GetCharWidth(dc, 0, 255, charWidths_.bytes.data());
  // Characters of several bytes (UTF-8) are measured as they are met.
  charWidths_.page = PlatformCodePage();
  charWidths_.wide = [this](std::string_view character) { return WideCharWidth(character); };
  SelectObject(dc, headingFont_);
  GetTextMetrics(dc, &tm);
  headingHeight_ = 8 + tm.tmHeight + 10;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(topic, dc);

  PlaceChildren();
  TopicChanged();
}

int ViewerWindow::WideCharWidth(std::string_view character) {
  const std::string key(character);
  if (auto known = wideWidths_.find(key); known != wideWidths_.end()) return known->second;
  const HWND topic = TopicHandle();
  const HDC dc = GetDC(topic);
  SelectObject(dc, textFont_);
  SIZE size{};
  GetTextExtentPoint(dc, character.data(), static_cast<int>(character.size()), &size);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(topic, dc);
  wideWidths_.emplace(key, size.cx);
  return size.cx;
}

HWND ViewerWindow::TopicHandle() const { return topic_ ? topic_->HWindow : 0; }

void ViewerWindow::PlaceChildren() {
  RECT client;
  GetClientRect(HWindow, &client);
  const int width = client.right;
  const int height = std::max<int>(client.bottom - kBarHeight, 0);
  MoveWindow(TopicHandle(), 0, kBarHeight, width, height, TRUE);
  const int inner = std::max(width - 2 * kMargin, 40);
  MoveWindow(searchLabel_->HWindow, kMargin, kBarHeight + 10, inner, 18, TRUE);
  MoveWindow(searchEdit_->HWindow, kMargin, kBarHeight + 30, inner, 24, TRUE);
  MoveWindow(searchList_->HWindow, kMargin, kBarHeight + 62, inner, std::max(height - 72, 20), TRUE);
}

int ViewerWindow::ViewHeight() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
  return r.bottom;
}

int ViewerWindow::MaxScroll() const { return std::max(0, headingHeight_ + layout_.height - ViewHeight()); }

bool ViewerWindow::HasScrollBar() const { return MaxScroll() > 0; }

RECT ViewerWindow::ScrollBarRect() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
  r.left = r.right - GetSystemMetrics(SM_CXVSCROLL);
  return r;
}

int ViewerWindow::TextColumnWidth() const {
  RECT r;
  GetClientRect(TopicHandle(), &r);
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
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::UpdateBackButton() { EnableWindow(backButton_->HWindow, navigator_.CanGoBack()); }

void ViewerWindow::ScrollTo(int top) {
  top = std::clamp(top, 0, MaxScroll());
  if (top == scrollTop_) return;
  scrollTop_ = top;
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::ReturnFocus() { SetFocus(searching_ ? searchEdit_->HWindow : TopicHandle()); }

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
    ShowWindow(TopicHandle(), SW_HIDE);
    for (int id : {int{kSearchLabel}, int{kSearchEdit}, int{kSearchList}}) ShowWindow(GetDlgItem(HWindow, id), SW_SHOW);
    searchEdit_->SetText("");
    FillSearchList();
  }
  SetFocus(searchEdit_->HWindow);
}

void ViewerWindow::EndSearch() {
  if (!searching_) return;
  searching_ = false;
  for (int id : {int{kSearchLabel}, int{kSearchEdit}, int{kSearchList}}) ShowWindow(GetDlgItem(HWindow, id), SW_HIDE);
  ShowWindow(TopicHandle(), SW_SHOW);
  SetFocus(TopicHandle());
}

void ViewerWindow::FillSearchList() {
  searchResults_ = navigator_.SearchTitles(searchEdit_->GetText());
  searchList_->ClearList();
  for (int topic : searchResults_) searchList_->AddString(file_.topics[static_cast<std::size_t>(topic)].title);
  if (!searchResults_.empty()) searchList_->SetSelIndex(0);
}

void ViewerWindow::ChooseSearchResult() {
  if (searchResults_.empty()) {
    MessageBeep(0);
    return;
  }
  int row = searchList_->GetSelIndex();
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
    MessageBox(HWindow, text.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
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
  if (IsIconic(HWindow))
    ShowWindow(HWindow, SW_RESTORE);
  else
    ShowWindow(HWindow, SW_SHOW);
  BringWindowToTop(HWindow);
  SetActiveWindow(HWindow);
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
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

bool ViewerWindow::HandleCommandKey(UINT key) {
  switch (key) {
    case 'C': ShowContents(); return true;
    case 'B': GoBack(); return true;
    case 'S': StartSearch(); return true;
    default: return false;
  }
}

void ViewerWindow::WheelScroll(WPARAM wParam) { ScrollBy(-3 * lineHeight_ * (static_cast<std::int16_t>(wParam) / 120)); }

// ------------------------------------------------------------ painting

void ViewerWindow::Paint(HDC dc, PAINTSTRUCT&) {
  RECT client;
  GetClientRect(HWindow, &client);
  const RECT line{0, kBarHeight - 1, client.right, kBarHeight};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  // The search's controls stand on the page's white, as the topic does.
  const RECT page{0, kBarHeight, client.right, client.bottom};
  FillRect(dc, &page, GetSysColorBrush(COLOR_WINDOW));
}

void ViewerWindow::PaintTopic(HDC dc, const PAINTSTRUCT& ps) {
  const HWND topicWindow = TopicHandle();
  RECT client;
  GetClientRect(topicWindow, &client);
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
  const bool focused = GetFocus() == topicWindow;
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
}

// ------------------------------------------------------------ messages

void ViewerWindow::WMSize(TMessage&) {
  if (!TopicHandle()) return;  // still being made
  PlaceChildren();
  Relayout();
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::WMSetFocus(TMessage&) {
  if (TopicHandle()) ReturnFocus();
}

void ViewerWindow::WMMouseWheel(TMessage& msg) {
  if (!searching_) WheelScroll(msg.WParam);
}

void ViewerWindow::WMBringForward(TMessage& msg) {
  BringForward();
  msg.Result = kBringForwardAnswer;
}

void ViewerWindow::WMDestroy(TMessage&) {
  if (quitOnClose_) PostQuitMessage(0);
}

void ViewerWindow::IdContents(TMessage&) { ShowContents(); }
void ViewerWindow::IdBack(TMessage&) { GoBack(); }
void ViewerWindow::IdSearch(TMessage&) { StartSearch(); }

void ViewerWindow::IdSearchEdit(TMessage& msg) {
  if (msg.LParamHi() == EN_CHANGE) FillSearchList();
}

void ViewerWindow::IdSearchList(TMessage& msg) {
  if (msg.LParamHi() == LBN_DBLCLK) ChooseSearchResult();
}

// Commands of no child of ours are taken and dropped.
void ViewerWindow::WMOtherCommand(TMessage&) {}

bool ViewerWindow::SearchKey(UINT message, WPARAM key) {
  if (message == WM_KEYDOWN) {
    switch (key) {
      case VK_RETURN: ChooseSearchResult(); return true;
      case VK_ESCAPE: EndSearch(); return true;
      case VK_UP:
      case VK_DOWN: {
        if (GetFocus() == searchList_->HWindow) return false;  // the list moves itself
        const int n = static_cast<int>(searchResults_.size());
        if (n == 0) return true;
        searchList_->SetSelIndex(std::clamp(searchList_->GetSelIndex() + (key == VK_DOWN ? 1 : -1), 0, n - 1));
        return true;
      }
      default: return false;
    }
  }
  if (message == WM_CHAR) return key == '\r' || key == 0x1B;
  if (message == WM_SYSKEYDOWN) return HandleCommandKey(static_cast<UINT>(key));
  if (message == WM_SYSCHAR) return IsCommandCharacter(static_cast<UINT>(key));
  return false;
}

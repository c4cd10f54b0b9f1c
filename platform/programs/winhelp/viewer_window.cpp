// The help viewer's frame: its children made and placed, the fonts and
// their metrics, the commands of the buttons and keys, and its messages.
#include "platform/programs/winhelp/viewer_window.h"

#include <algorithm>

#include "platform/framework/application.h"
#include "platform/framework/button.h"
#include "platform/framework/static.h"
#include "platform/gdi/gdi.h"
#include "platform/programs/winhelp/search_control.h"
#include "platform/programs/winhelp/topic_view.h"
#include "platform/programs/winhelp/viewer_icon.h"
#include "platform/programs/winhelp/viewer_metrics.h"
#include "platform/programs/winhelp/viewer_texts.h"
#include "platform/user/controls/controls.h"
#include "platform/user/resources/icons.h"

using viewer_metrics::kBarHeight;
using viewer_metrics::kButtonHeight;
using viewer_metrics::kButtonWidth;
using viewer_metrics::kMargin;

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
  // The constructor's parameters have been moved from by now, so the members are used from here
  // on. navigator_ is built from file_, which therefore has to stay declared before it.
  Attr.Title = caption_;
  // Made in this order, which is also the tab order.
  struct ButtonSpec {
    int id;
    const char* text;
  };
  static constexpr ButtonSpec kButtons[] = {
      {kContentsButton, "&Contents"}, {kBackButton, "&Back"}, {kSearchButton, "&Search"}};
  // The buttons start at x 6, 92 and 178, and sit 3 pixels below the top of the bar.
  int x = 6;
  for (const ButtonSpec& b : kButtons) {
    auto* button = new TButton(this, b.id, b.text, x, (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    button->Attr.Style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    // Back is the one button whose state changes later, in UpdateBackButton.
    if (b.id == kBackButton) backButton_ = button;
    x += kButtonWidth + 6;
  }
  topic_ = new TopicView(*this);
  // The 10 by 10 sizes are placeholders; PlaceChildren sets the real ones once the windows exist.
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
  // Fonts made by an earlier call are kept, so calling again does not leak them. The negative
  // heights ask for character height rather than cell height.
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

// The topic view and the search controls get the same area, as one hides while the other shows.
// For a client area of 540 by 440 the view is 410 high, and the list runs from y 92 to 430, 10
// pixels above the bottom. The lower limits keep sizes from going negative in a tiny window.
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

void ViewerWindow::TopicChanged() {
  scrollTop_ = 0;
  focusedLink_ = -1;
  Relayout();
  UpdateBackButton();
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::UpdateBackButton() { EnableWindow(backButton_->HWindow, navigator_.CanGoBack()); }

// While searching, the topic view is hidden, so the edit takes the focus in its place.
void ViewerWindow::ReturnFocus() { SetFocus(searching_ ? searchEdit_->HWindow : TopicHandle()); }

void ViewerWindow::ShowContents() {
  if (searching_) EndSearch();
  navigator_.Contents();
  TopicChanged();
  ReturnFocus();
}

// During a search this both closes the search and goes back a topic. With nothing to go back to,
// the topic and its scroll position stay as they are.
void ViewerWindow::GoBack() {
  if (searching_) EndSearch();
  if (navigator_.Back()) TopicChanged();
  ReturnFocus();
}

void ViewerWindow::FollowLink(int link) {
  if (link < 0 || link >= static_cast<int>(layout_.links.size())) return;
  // A copy, so that the name does not depend on layout_, which Relayout replaces.
  const std::string target = layout_.links[static_cast<std::size_t>(link)].target;
  if (file_.FindTopic(target) < 0) {
    const std::string text = viewer_texts::kLinkLeadsTo + target + viewer_texts::kLinkNotInFile;
    MessageBox(HWindow, text.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Compared before GoTo, which moves the current topic to the target; afterwards the two would
  // match in either case.
  const bool sameTopic = file_.FindTopic(target) == navigator_.CurrentIndex();
  navigator_.GoTo(target);
  if (sameTopic) {
    // The layout is still right for the same topic, so scrolling to its top is enough.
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
  // Comes last, since it also closes an open search and puts the focus on the topic.
  ShowContents();
}

bool ViewerWindow::HandleCommandKey(UINT key) {
  switch (key) {
    case 'C': ShowContents(); return true;
    case 'B': GoBack(); return true;
    case 'S': StartSearch(); return true;
    default: return false;
  }
}

bool ViewerWindow::IsCommandCharacter(UINT c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c == 'C' || c == 'B' || c == 'S';
}

void ViewerWindow::Paint(HDC dc, PAINTSTRUCT&) {
  RECT client;
  GetClientRect(HWindow, &client);
  // The bottom pixel row of the button bar, just above where the topic view begins.
  const RECT line{0, kBarHeight - 1, client.right, kBarHeight};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  // The search's controls stand on the page's white, as the topic does.
  const RECT page{0, kBarHeight, client.right, client.bottom};
  FillRect(dc, &page, GetSysColorBrush(COLOR_WINDOW));
}

// ------------------------------------------------------------ messages

void ViewerWindow::WMSize(TMessage&) {
  if (!TopicHandle()) return;  // still being made
  // The view has to get its new size first, as Relayout takes the column width from it.
  PlaceChildren();
  Relayout();
  InvalidateRect(TopicHandle(), nullptr, TRUE);
}

void ViewerWindow::WMSetFocus(TMessage&) {
  // The frame passes the focus on, because the keys are handled by its children.
  if (TopicHandle()) ReturnFocus();
}

void ViewerWindow::WMMouseWheel(TMessage& msg) {
  if (!searching_) WheelScroll(msg.WParam);
}

void ViewerWindow::WMBringForward(TMessage& msg) {
  BringForward();
  // AskRunningViewer looks for this value and takes the file as handed over only when it comes
  // back.
  msg.Result = kBringForwardAnswer;
}

void ViewerWindow::WMDestroy(TMessage&) {
  if (quitOnClose_) PostQuitMessage(0);
}

void ViewerWindow::IdContents(TMessage&) { ShowContents(); }
void ViewerWindow::IdBack(TMessage&) { GoBack(); }
void ViewerWindow::IdSearch(TMessage&) { StartSearch(); }

// Commands of no child of ours are taken and dropped.
void ViewerWindow::WMOtherCommand(TMessage&) {}

// The help viewer's window: a button bar (Contents, Back, Search), the
// topic shown below it, wrapped to the window, with its links and a scroll
// bar, and a search over the topic titles that takes the topic's place.
//
// Keys (while the topic has the focus): Tab and Shift+Tab move from link to
// link, Enter follows the marked link; C or Alt+C Contents, B, Alt+B or
// Backspace Back, S or Alt+S Search; the arrows, Page Up, Page Down, Home
// and End scroll. In the search: typing narrows the list of titles, Up and
// Down choose, Enter shows the topic chosen (or the first), Escape returns.
//
// A second start of the viewer for the same file sends kBringForwardMessage
// (answered with kBringForwardAnswer): the window comes back to its normal
// size, on top, and shows the contents again.
//
// The frame's parts: viewer_window.cpp (the frame, its children and
// commands), topic_scrolling.cpp (the layout for the view's width, where it
// is scrolled, the marked link), topic_painting.cpp, viewer_search.cpp (the
// search over the titles); its children are TopicView (topic_view.h) and
// the SearchControl edit and list (search_control.h).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/framework/window.h"
#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/help_navigator.h"
#include "platform/programs/winhelp/topic_layout.h"
#include "platform/user/controls/scroll_bar.h"
#include "platform/user/user.h"

class TButton;
class TEdit;
class TListBox;
class TStatic;
class TopicView;
template <class Control>
class SearchControl;
using SearchField = SearchControl<TEdit>;
using SearchList = SearchControl<TListBox>;

inline constexpr const char* kViewerClassName = "WinHelpViewer";
inline constexpr UINT kBringForwardMessage = WM_USER + 0x0100;
inline constexpr LRESULT kBringForwardAnswer = 0x4842;

// Child ids.
enum ViewerChild : int {
  kContentsButton = 1,
  kBackButton = 2,
  kSearchButton = 3,
  kTopicView = 10,
  kSearchEdit = 11,
  kSearchList = 12,
  kSearchLabel = 13,
};

// The frame: owns the child objects (deleted with it), the help file, the
// navigator and what the topic view shows. The topic view and the search
// controls answer their own messages and act on the frame that owns them.
class ViewerWindow : public TWindow {
 public:
  // `quitOnClose`: closing the window ends the message loop (the program's
  // one viewer); tests leave it off.
  ViewerWindow(HelpFile file, std::string caption, bool quitOnClose);
  ~ViewerWindow() override;

  // Creates the window (not yet shown) at the index topic; false on failure.
  using TWindow::Create;
  bool Create(int x, int y, int width, int height);
  HWND Handle() const { return HWindow; }
  HWND Child(ViewerChild id) const { return GetDlgItem(HWindow, id); }

  // The commands of the buttons.
  void ShowContents();
  void GoBack();
  void StartSearch();
  void EndSearch();
  // Follows link n of the topic shown (a message box when it leads nowhere).
  void FollowLink(int link);
  // Restores, raises and shows the contents (a second start asked).
  void BringForward();

  // What the window shows, for tests and for painting.
  const HelpNavigator& Navigator() const { return navigator_; }
  const TopicLayout& Layout() const { return layout_; }
  HFONT TextFont() const { return textFont_; }
  int FocusedLink() const { return focusedLink_; }
  int ScrollTop() const { return scrollTop_; }
  bool Searching() const { return searching_; }
  // Pixels of the topic view's client area that the text column covers
  // (the rest is the scroll bar, when there is one).
  int TextColumnWidth() const;
  // The advance of a character of several bytes in the text font.
  int WideCharWidth(std::string_view character);
  // The middle of the first box of link n, in the topic view's client
  // coordinates as it is scrolled now.
  POINT LinkPoint(int link) const;
  // The y inside the topic view where layout line y appears.
  int ViewY(int layoutY) const { return layoutY - scrollTop_ + headingHeight_; }

 protected:
  const char* GetClassName() override { return kViewerClassName; }
  void GetWindowClass(WNDCLASS& wc) override;
  void SetupWindow() override;
  void Paint(HDC dc, PAINTSTRUCT& ps) override;

 private:
  DECLARE_MESSAGE_TABLE(ViewerWindow)
  friend class TopicView;
  template <class Control>
  friend class SearchControl;

  void WMSize(TMessage& msg);
  void WMSetFocus(TMessage& msg);
  void WMMouseWheel(TMessage& msg);
  void WMBringForward(TMessage& msg);
  void WMDestroy(TMessage& msg);
  void IdContents(TMessage& msg);
  void IdBack(TMessage& msg);
  void IdSearch(TMessage& msg);
  void IdSearchEdit(TMessage& msg);
  void IdSearchList(TMessage& msg);
  void WMOtherCommand(TMessage& msg);

  // The frame (viewer_window.cpp).
  void PlaceChildren();
  void TopicChanged();  // new topic: lay out, scroll to the top, repaint
  bool HandleCommandKey(UINT key);  // C, B, S
  // The characters of the Alt+C, Alt+B and Alt+S keys (HandleCommandKey).
  static bool IsCommandCharacter(UINT c);
  void UpdateBackButton();
  void ReturnFocus();
  HWND TopicHandle() const;

  // Layout, scrolling and the marked link (topic_scrolling.cpp).
  void Relayout();
  void ScrollTo(int top);
  void ScrollBy(int pixels) { ScrollTo(scrollTop_ + pixels); }
  void WheelScroll(WPARAM wParam);
  int ViewHeight() const;
  int MaxScroll() const;
  bool HasScrollBar() const;
  RECT ScrollBarRect() const;
  controls::ScrollRange TopicScrollRange() const;  // in pixels: heading and text, the view, the top
  controls::VScrollLayout ScrollBarLayout() const;
  void MoveLinkFocus(int step);
  void RevealLink(int link);

  // Painting the topic view (topic_painting.cpp).
  void PaintTopic(HDC dc, const PAINTSTRUCT& ps);

  // The search (viewer_search.cpp). SearchKey: keys of the search edit and
  // list; true when handled here.
  bool SearchKey(UINT message, WPARAM key);
  void FillSearchList();
  void ChooseSearchResult();

  HelpFile file_;
  std::string caption_;
  bool quitOnClose_;
  HelpNavigator navigator_;
  // The children, owned by this window's ChildList.
  TButton* backButton_ = nullptr;
  TopicView* topic_ = nullptr;
  TStatic* searchLabel_ = nullptr;
  SearchField* searchEdit_ = nullptr;
  SearchList* searchList_ = nullptr;
  HFONT textFont_ = 0;
  HFONT headingFont_ = 0;
  CharWidths charWidths_{};
  std::unordered_map<std::string, int> wideWidths_;  // characters of several bytes met so far
  int lineHeight_ = 16;
  int headingHeight_ = 0;
  TopicLayout layout_;
  int scrollTop_ = 0;
  int focusedLink_ = -1;
  bool searching_ = false;
  std::vector<int> searchResults_;
};

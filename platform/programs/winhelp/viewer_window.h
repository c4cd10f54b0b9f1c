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
#pragma once

#include <string>

#include "platform/programs/winhelp/help_file.h"
#include "platform/programs/winhelp/help_navigator.h"
#include "platform/programs/winhelp/topic_layout.h"
#include "platform/user/user.h"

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
};

class ViewerWindow {
 public:
  // `quitOnClose`: closing the window ends the message loop (the program's
  // one viewer); tests leave it off.
  ViewerWindow(HelpFile file, std::string caption, bool quitOnClose);
  ~ViewerWindow();
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;

  // Creates the window (not yet shown) at the index topic; false on failure.
  bool Create(int x, int y, int width, int height);
  HWND Handle() const { return frame_; }
  HWND Child(ViewerChild id) const { return GetDlgItem(frame_, id); }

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
  int FocusedLink() const { return focusedLink_; }
  int ScrollTop() const { return scrollTop_; }
  bool Searching() const { return searching_; }
  // Pixels of the topic view's client area that the text column covers
  // (the rest is the scroll bar, when there is one).
  int TextColumnWidth() const;
  // The middle of the first box of link n, in the topic view's client
  // coordinates as it is scrolled now.
  POINT LinkPoint(int link) const;
  // The y inside the topic view where layout line y appears.
  int ViewY(int layoutY) const { return layoutY - scrollTop_ + headingHeight_; }

  // Window procedures (registered once per process).
  static LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT TopicProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SearchEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnFrame(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnTopic(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnSearchEdit(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateChildren();
  void PlaceChildren();
  void TopicChanged();  // new topic: lay out, scroll to the top, repaint
  void Relayout();
  void PaintTopic();
  void ScrollTo(int top);
  void ScrollBy(int pixels) { ScrollTo(scrollTop_ + pixels); }
  int ViewHeight() const;
  int MaxScroll() const;
  bool HasScrollBar() const;
  RECT ScrollBarRect() const;
  void MoveLinkFocus(int step);
  void RevealLink(int link);
  void FillSearchList();
  void ChooseSearchResult();
  bool HandleCommandKey(UINT key);  // C, B, S
  void UpdateBackButton();
  void ReturnFocus();

  HelpFile file_;
  std::string caption_;
  bool quitOnClose_;
  HelpNavigator navigator_;
  HWND frame_ = 0;
  HWND topic_ = 0;
  HWND searchEdit_ = 0;
  HWND searchList_ = 0;
  LONG editDefaultProc_ = 0;
  HFONT textFont_ = 0;
  HFONT headingFont_ = 0;
  CharWidths charWidths_{};
  int lineHeight_ = 16;
  int headingHeight_ = 0;
  TopicLayout layout_;
  int scrollTop_ = 0;
  int focusedLink_ = -1;
  bool searching_ = false;
  std::vector<int> searchResults_;
  // Dragging the scroll bar's thumb.
  bool draggingThumb_ = false;
  int thumbGrab_ = 0;
};

// The search over the topic titles, which takes the topic view's place:
// the label, the edit and the list shown, the list filled as the edit
// changes, the chosen title's topic shown; the keys the search controls
// hand over (search_control.h).
#include <algorithm>

#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/programs/winhelp/search_control.h"
#include "platform/programs/winhelp/viewer_window.h"
#include "platform/user/controls/controls.h"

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

void ViewerWindow::IdSearchEdit(TMessage& msg) {
  if (msg.LParamHi() == EN_CHANGE) FillSearchList();
}

void ViewerWindow::IdSearchList(TMessage& msg) {
  if (msg.LParamHi() == LBN_DBLCLK) ChooseSearchResult();
}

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

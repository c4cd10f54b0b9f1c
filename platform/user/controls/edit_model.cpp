/*
 * Holds the text as one string with two positions in it, the caret and the anchor; the span
 * between them is the selection, and it is empty when they meet. Inserting text and deleting a
 * selection both go through ReplaceSelection, where the limit is applied. An edit that changes the
 * text leaves both positions equal and within it, which the unchecked size_t casts rely on.
 */
#include "platform/user/controls/edit_model.h"

#include <algorithm>

namespace controls {
namespace {
bool IsWordChar(char c) { return c != ' ' && c != '\t'; }
}  // namespace

std::string EditModel::Selected() const {
  return text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelEnd() - SelStart()));
}

void EditModel::SetText(std::string_view text) {
  text_.assign(text);
  caret_ = anchor_ = 0;
}

void EditModel::Select(int start, int end) {
  const int n = static_cast<int>(text_.size());
  anchor_ = std::clamp(start, 0, n);
  caret_ = std::clamp(end, 0, n);
}

void EditModel::MoveTo(int position, bool extend) {
  caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
}

// Skips blanks first and then the word before them: in "ab cd", 3 gives 0, not 2.
int EditModel::WordLeft(int from) const {
  int i = std::clamp(from, 0, static_cast<int>(text_.size()));
  while (i > 0 && !IsWordChar(text_[static_cast<std::size_t>(i - 1)])) --i;
  while (i > 0 && IsWordChar(text_[static_cast<std::size_t>(i - 1)])) --i;
  return i;
}

// Stops at the start of the next word, past the blanks: in "ab cd", 0 gives 3.
int EditModel::WordRight(int from) const {
  const int n = static_cast<int>(text_.size());
  int i = std::clamp(from, 0, n);
  while (i < n && IsWordChar(text_[static_cast<std::size_t>(i)])) ++i;
  while (i < n && !IsWordChar(text_[static_cast<std::size_t>(i)])) ++i;
  return i;
}

bool EditModel::ReplaceSelection(std::string_view insert, bool* truncated) {
  const int start = SelStart(), end = SelEnd();
  const int kept = static_cast<int>(text_.size()) - (end - start);
  // SetText may have exceeded the limit: six characters kept under a limit of 3 would give -3, so
  // room stops at 0.
  const int room = std::max(0, limit_ - kept);
  const int take = std::min(room, static_cast<int>(insert.size()));
  if (truncated) *truncated = take < static_cast<int>(insert.size());
  if (take == 0 && start == end) return false;
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                insert.substr(0, static_cast<std::size_t>(take)));
  caret_ = anchor_ = start + take;
  return true;
}

bool EditModel::DeleteBackward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ == 0) return false;
  text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
  caret_ = anchor_ = caret_ - 1;
  return true;
}

bool EditModel::DeleteForward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ >= static_cast<int>(text_.size())) return false;
  text_.erase(static_cast<std::size_t>(caret_), 1);
  anchor_ = caret_;
  return true;
}

}  // namespace controls

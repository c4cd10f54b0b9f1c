#include "platform/user/controls/edit_model.h"

#include <algorithm>

#include "platform/kernel/code_page.h"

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

int EditModel::AtOrBefore(int position) const {
  const int clamped = std::clamp(position, 0, static_cast<int>(text_.size()));
  return static_cast<int>(CharBoundaryAtOrBefore(text_, static_cast<std::size_t>(clamped)));
}

int EditModel::AtOrAfter(int position) const {
  const int before = AtOrBefore(position);
  return before < std::clamp(position, 0, static_cast<int>(text_.size())) ? NextPosition(before) : before;
}

void EditModel::Realign() {
  caret_ = AtOrBefore(caret_);
  anchor_ = AtOrBefore(anchor_);
}

void EditModel::Select(int start, int end) {
  if (start == end) {
    anchor_ = caret_ = AtOrBefore(start);
    return;
  }
  // The end that lies further on moves forward, the other back.
  anchor_ = start < end ? AtOrBefore(start) : AtOrAfter(start);
  caret_ = start < end ? AtOrAfter(end) : AtOrBefore(end);
}

void EditModel::MoveTo(int position, bool extend) {
  caret_ = AtOrBefore(position);
  if (!extend) anchor_ = caret_;
}

int EditModel::NextPosition(int from) const {
  return static_cast<int>(NextCharBoundary(text_, static_cast<std::size_t>(AtOrBefore(from))));
}

int EditModel::PreviousPosition(int from) const {
  return static_cast<int>(PreviousCharBoundary(text_, static_cast<std::size_t>(AtOrBefore(from))));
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
  const std::string_view text(text_);
  const int keptBytes = static_cast<int>(text_.size()) - (end - start);
  int take = static_cast<int>(insert.size());
  // A character takes at least a byte: within the limit in bytes, the
  // characters need no counting.
  if (keptBytes + take > limit_) {
    const int kept = static_cast<int>(CharCount(text.substr(0, static_cast<std::size_t>(start))) +
                                      CharCount(text.substr(static_cast<std::size_t>(end))));
    take = static_cast<int>(BytesOfChars(insert, static_cast<std::size_t>(std::max(0, limit_ - kept))));
  }
  if (truncated) *truncated = take < static_cast<int>(insert.size());
  if (take == 0 && start == end) return false;
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                insert.substr(0, static_cast<std::size_t>(take)));
  caret_ = anchor_ = start + take;
  Realign();
  return true;
}

bool EditModel::DeleteBackward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ == 0) return false;
  const int from = PreviousPosition(caret_);
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(caret_ - from));
  caret_ = anchor_ = from;
  Realign();
  return true;
}

bool EditModel::DeleteForward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ >= static_cast<int>(text_.size())) return false;
  text_.erase(static_cast<std::size_t>(caret_), static_cast<std::size_t>(NextPosition(caret_) - caret_));
  anchor_ = caret_;
  Realign();
  return true;
}

}  // namespace controls

// The text of a single-line edit with its caret, selection and limit,
// without any drawing: every editing rule of the control lives here.
#pragma once

#include <string>
#include <string_view>

namespace controls {

class EditModel {
 public:
  const std::string& Text() const { return text_; }
  int Caret() const { return caret_; }
  int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::string Selected() const;
  int Limit() const { return limit_; }

  // Replaces the whole text (the limit does not apply) and puts the caret
  // at the start.
  void SetText(std::string_view text);
  void SetLimit(int limit) { limit_ = limit; }
  // Selects [start, end); the caret goes to `end`. Out-of-range positions
  // are clamped to the text.
  void Select(int start, int end);
  // Moves the caret; with `extend` the selection grows from the anchor.
  void MoveTo(int position, bool extend);
  int WordLeft(int from) const;
  int WordRight(int from) const;

  // Replaces the selection with as much of `insert` as the limit allows.
  // Returns true when the text changed; `truncated` tells whether some of
  // `insert` was left out.
  bool ReplaceSelection(std::string_view insert, bool* truncated = nullptr);
  bool DeleteBackward();  // the selection, or the character before the caret
  bool DeleteForward();   // the selection, or the character after the caret

 private:
  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  int limit_ = 30000;
};

}  // namespace controls

// The text of a single-line edit with its caret, selection and limit,
// without any drawing: every editing rule of the control lives here.
//
// Positions are byte offsets, as the period's calls give them, and always
// lie between two characters of the platform's code page: a character of
// several bytes (UTF-8) is moved over, selected, deleted and cut whole. The
// limit counts characters (under Windows-1252 the same as bytes).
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
  // are clamped to the text; a selection that takes part of a character
  // takes all of it, and an empty one inside a character moves to its start.
  void Select(int start, int end);
  // Moves the caret (a position inside a character: to its start); with
  // `extend` the selection grows from the anchor.
  void MoveTo(int position, bool extend);
  // The position one character after / before `from`.
  int NextPosition(int from) const;
  int PreviousPosition(int from) const;
  int WordLeft(int from) const;
  int WordRight(int from) const;

  // Replaces the selection with as many whole characters of `insert` as
  // the limit allows. Returns true when the text changed; `truncated` tells
  // whether some of `insert` was left out.
  bool ReplaceSelection(std::string_view insert, bool* truncated = nullptr);
  bool DeleteBackward();  // the selection, or the character before the caret
  bool DeleteForward();   // the selection, or the character after the caret

 private:
  // The boundary at or before / at or after a position, within the text.
  int AtOrBefore(int position) const;
  int AtOrAfter(int position) const;
  // After an edit: bytes that stood apart may have joined into one
  // character around the caret (UTF-8), which then goes to its start.
  void Realign();

  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  int limit_ = 30000;
};

}  // namespace controls

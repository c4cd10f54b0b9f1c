// The reading rules of a DOS text file, fed block by block:
// - a line ends at a CR; one LF right after that CR belongs to the line end,
//   a LF anywhere else is an ordinary character;
// - the text ends at the first Ctrl-Z (0x1A) or at the physical end;
// - a line end just before the end starts no further line; a last line
//   without a line end is read like any other; an empty line is a line.
// Each line is handed on with at most `keep` characters; the rest of a
// longer line is skipped (LineWasCut() tells, while the line is handed on).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

class TextLineSplitter {
 public:
  explicit TextLineSplitter(std::size_t keep) : keep_(keep) { line_.reserve(keep); }

  // Splits `block`, calling onLine(std::string_view) for every finished
  // line; onLine returns false to stop. Gives false once no more lines are
  // wanted or the Ctrl-Z was met, so the caller need not read further.
  // Consumed() then tells how much of the block was text that was read.
  template <typename OnLine>
  bool Feed(std::string_view block, OnLine&& onLine) {
    consumed_ = block.size();
    std::size_t at = 0;
    while (at < block.size()) {
      if (afterCr_) {
        afterCr_ = false;
        if (block[at] == '\n') {
          ++at;
          continue;
        }
      }
      // The run of ordinary characters up to the next CR or Ctrl-Z.
      std::size_t end = at;
      while (end < block.size() && block[end] != '\r' && block[end] != '\x1a') ++end;
      if (end > at) {
        started_ = true;
        const std::size_t room = keep_ - line_.size();
        if (end - at > room) cut_ = true;
        line_.append(block.substr(at, std::min(end - at, room)));
      }
      if (end == block.size()) break;
      if (block[end] == '\x1a') {
        consumed_ = end;
        return Finish(onLine);
      }
      afterCr_ = true;
      if (!Deliver(onLine)) {
        consumed_ = end + 1;
        return false;
      }
      at = end + 1;
    }
    return true;
  }

  // Whether the line being handed on had more characters than were kept.
  bool LineWasCut() const { return cut_; }

  // The bytes of the last block fed that belong to the text read: all of
  // it, or up to the Ctrl-Z, or to the line end of the last line wanted.
  std::size_t Consumed() const { return consumed_; }

  // The physical end: hands on an unfinished last line. Gives false.
  template <typename OnLine>
  bool Finish(OnLine&& onLine) {
    if (started_) Deliver(onLine);
    return false;
  }

 private:
  template <typename OnLine>
  bool Deliver(OnLine& onLine) {
    const bool more = onLine(std::string_view(line_));
    line_.clear();
    started_ = false;
    cut_ = false;
    return more;
  }

  std::size_t keep_;
  std::size_t consumed_ = 0;
  std::string line_;
  bool started_ = false;  // a character of the current line has been seen
  bool cut_ = false;      // characters of the current line were skipped
  bool afterCr_ = false;  // the previous character ended a line with CR
};

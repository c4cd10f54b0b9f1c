// Which character set the text of a todo.db is in.
//
// The reminder writes UTF-8 where the platform's code page is UTF-8
// (platform/kernel/code_page.h); every file of the period, and every one
// written under the Windows-1252 code page, is Windows-1252. A file says
// nothing of which it is, so the rule looks at all of its text, up to the
// first Ctrl-Z and to the end of the last line loaded (long lines' skipped
// rest included):
//   - valid UTF-8 throughout (every byte above 0x7F in a whole, shortest
//     sequence, no surrogate, nothing beyond U+10FFFF): UTF-8, taken as it
//     is (ASCII is both, and reads the same either way);
//   - anything else: Windows-1252, every line of it, each byte becoming its
//     character in UTF-8. A file that mixes the two (a UTF-8 line added to a
//     period file) is so read as Windows-1252 whole: its UTF-8 lines show as
//     the period programs would show them, and nothing is lost.
// Real Windows-1252 text is hardly ever valid UTF-8: an accented letter
// would have to be followed by exactly the right one to three marks.
#pragma once

#include <string_view>

// Fed the bytes of a text in order, block by block: whether they are valid
// UTF-8 so far. A sequence may be cut by the end of a block.
class Utf8Check {
 public:
  void Feed(std::string_view bytes) {
    if (!valid_) return;
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (need_ == 0) {
        if (byte < 0x80) continue;
        nonAscii_ = true;
        Lead(byte);
      } else if (byte < low_ || byte > high_) {
        valid_ = false;
      } else {
        --need_;
        low_ = 0x80;
        high_ = 0xBF;
      }
      if (!valid_) return;
    }
  }
  // The text ended: a sequence still open is cut.
  bool Valid() const { return valid_ && need_ == 0; }
  // Whether any byte was above 0x7F: a valid text without one is ASCII.
  bool SawNonAscii() const { return nonAscii_; }

 private:
  // The bytes a sequence's first byte calls for, and the range of the
  // second, which rules out overlong forms, surrogates and what lies beyond
  // U+10FFFF.
  void Lead(unsigned char byte) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      need_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      need_ = 2;
      if (byte == 0xE0) low_ = 0xA0;
      if (byte == 0xED) high_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      need_ = 3;
      if (byte == 0xF0) low_ = 0x90;
      if (byte == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }

  bool valid_ = true;
  bool nonAscii_ = false;
  int need_ = 0;
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xBF;
};

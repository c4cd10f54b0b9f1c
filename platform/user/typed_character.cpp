#include "platform/user/typed_character.h"

#include "platform/kernel/code_page.h"

namespace {

// The length of the character a byte begins under UTF-8 (1 for a byte that
// begins no sequence of several bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string TypedCharacter::Add(BYTE byte) {
  if (PlatformCodePage() != CodePage::Utf8) {
    std::string out = std::move(held_);
    held_.clear();
    return out + static_cast<char>(byte);
  }
  std::string out;
  if (!held_.empty()) {
    if (IsContinuation(byte)) {
      held_ += static_cast<char>(byte);
      if (held_.size() < SequenceLength(static_cast<unsigned char>(held_[0]))) return {};
      // Whole in length; an overlong form or a surrogate is still no
      // character, and its bytes come out one by one as the rule reads them.
      out = std::move(held_);
      held_.clear();
      return out;
    }
    out = std::move(held_);
    held_.clear();
  }
  if (SequenceLength(byte) > 1) {
    held_ = static_cast<char>(byte);
    return out;
  }
  return out + static_cast<char>(byte);
}

void ForEachCharacter(std::string_view typed, const std::function<bool(std::string_view)>& act) {
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t next = NextCharBoundary(typed, at);
    if (!act(typed.substr(at, next - at))) return;
    at = next;
  }
}

/*
 * Maps 32-bit numbers to pointers through a table of 65536 slots. The low 16 bits of a token pick
 * its slot, and the slot keeps the full token, so an old number is recognised once a later one has
 * taken its place. One map leads from a pointer back to its latest token, another counts the
 * numbers held for other processes, and one mutex guards them all.
 */
#include "platform/user/far_pointer.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace {

constexpr std::uint32_t kSlots = 1u << 16;

struct Slot {
  const void* pointer = nullptr;
  std::uint32_t token = 0;
};

std::mutex tableMutex;
std::array<Slot, kSlots>& Table() {
  static std::array<Slot, kSlots> table;
  return table;
}
std::unordered_map<const void*, std::uint32_t>& Recent() {
  static std::unordered_map<const void*, std::uint32_t> recent;
  return recent;
}
// Numbers from other processes, with how many of their messages still wait
// or are being handled.
std::unordered_map<std::uint32_t, int>& Foreign() {
  static std::unordered_map<std::uint32_t, int> foreign;
  return foreign;
}
bool IsForeign(std::uint32_t token) {
  const auto& foreign = Foreign();
  return !foreign.empty() && foreign.count(token) != 0;
}
std::uint32_t nextToken = 1;

// Tokens stay positive, never 0 and never a number held as foreign.
std::uint32_t TakeNextToken() {
  for (;;) {
    const std::uint32_t token = nextToken;
    // Wrapping to 1 keeps tokens positive as an LPARAM, which LParamToPtr requires.
    nextToken = nextToken >= 0x7FFFFFFFu ? 1 : nextToken + 1;
    if (!IsForeign(token)) return token;
  }
}

}  // namespace

LPARAM PtrToLParam(const void* pointer) {
  if (!pointer) return 0;
  std::lock_guard lock(tableMutex);
  auto& table = Table();
  auto& recent = Recent();
  if (auto it = recent.find(pointer); it != recent.end()) {
    // The remembered token is reused only while its slot still holds it and no foreign message has
    // the same number.
    const Slot& slot = table[it->second % kSlots];
    if (slot.token == it->second && slot.pointer == pointer && !IsForeign(it->second))
      return static_cast<LPARAM>(it->second);
  }
  const std::uint32_t token = TakeNextToken();
  Slot& slot = table[token % kSlots];
  if (slot.pointer) recent.erase(slot.pointer);
  slot = Slot{pointer, token};
  recent[pointer] = token;
  return static_cast<LPARAM>(token);
}

void* LParamToPtr(LPARAM value) {
  if (value <= 0) return nullptr;
  const std::uint32_t token = static_cast<std::uint32_t>(value);
  std::lock_guard lock(tableMutex);
  const Slot& slot = Table()[token % kSlots];
  // Token 65537 shares slot 1 with token 1; once it is issued, token 1 gives nullptr.
  if (slot.token != token || IsForeign(token)) return nullptr;
  return const_cast<void*>(slot.pointer);
}

void HoldForeignLParam(LPARAM value) {
  if (value <= 0) return;  // never a token
  std::lock_guard lock(tableMutex);
  ++Foreign()[static_cast<std::uint32_t>(value)];
}

void ReleaseForeignLParam(LPARAM value) {
  if (value <= 0) return;
  std::lock_guard lock(tableMutex);
  auto& foreign = Foreign();
  const auto it = foreign.find(static_cast<std::uint32_t>(value));
  if (it != foreign.end() && --it->second <= 0) foreign.erase(it);
}

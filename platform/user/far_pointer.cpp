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
std::uint32_t nextToken = 1;

}  // namespace

LPARAM PtrToLParam(const void* pointer) {
  if (!pointer) return 0;
  std::lock_guard lock(tableMutex);
  auto& table = Table();
  auto& recent = Recent();
  if (auto it = recent.find(pointer); it != recent.end()) {
    const Slot& slot = table[it->second % kSlots];
    if (slot.token == it->second && slot.pointer == pointer) return static_cast<LPARAM>(it->second);
  }
  const std::uint32_t token = nextToken;
  // Tokens stay positive and never 0.
  nextToken = nextToken >= 0x7FFFFFFFu ? 1 : nextToken + 1;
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
  return slot.token == token ? const_cast<void*>(slot.pointer) : nullptr;
}

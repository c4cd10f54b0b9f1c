/*
 * Turns pointers into numbered tokens and back through a fixed ring of slots: a token's slot is
 * its number modulo kSlots, and a newer token overwrites the older one. The recent map finds a
 * pointer's last token for reuse, and the foreign counts keep held numbers from being issued or
 * resolved. The functions share this table through the context and take tokenMutex around each
 * use.
 */
#include "platform/user/far_pointer.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/user/wm_context.h"

namespace {

using wm::Ctx;
using wm::TokenSlot;
using wm::TokenTable;

// Guards the context's token table: any thread may convert.
std::mutex tokenMutex;

bool IsForeign(const TokenTable& tokens, std::uint32_t token) {
  return !tokens.foreign.empty() && tokens.foreign.count(token) != 0;
}

// Tokens stay positive, never 0 and never a number held as foreign.
std::uint32_t TakeNextToken(TokenTable& tokens) {
  for (;;) {
    const std::uint32_t token = tokens.next;
    tokens.next = tokens.next >= 0x7FFFFFFFu ? 1 : tokens.next + 1;
    if (!IsForeign(tokens, token)) return token;
  }
}

}  // namespace

namespace wm {
// Zeroed slots hold token 0, which is never issued, so an unused slot matches no lookup.
TokenTable::TokenTable()
    : slots(static_cast<TokenSlot*>(std::calloc(kSlots, sizeof(TokenSlot))), [](void* p) { std::free(p); }) {
  if (!slots) throw std::bad_alloc();
}
}  // namespace wm

LPARAM PtrToLParam(const void* pointer) {
  if (!pointer) return 0;
  TokenTable& tokens = Ctx().tokens;
  std::lock_guard lock(tokenMutex);
  if (auto it = tokens.recent.find(pointer); it != tokens.recent.end()) {
    const TokenSlot& slot = tokens.slots[it->second % TokenTable::kSlots];
    if (slot.token == it->second && slot.pointer == pointer && !IsForeign(tokens, it->second))
      return static_cast<LPARAM>(it->second);
  }
  const std::uint32_t token = TakeNextToken(tokens);
  TokenSlot& slot = tokens.slots[token % TokenTable::kSlots];
  // Dropping the evicted pointer keeps recent no larger than the ring. It must come before the new
  // entry is stored, as the slot may have held this same pointer.
  if (slot.pointer) tokens.recent.erase(slot.pointer);
  slot = TokenSlot{pointer, token};
  tokens.recent[pointer] = token;
  return static_cast<LPARAM>(token);
}

void* LParamToPtr(LPARAM value) {
  if (value <= 0) return nullptr;
  const std::uint32_t token = static_cast<std::uint32_t>(value);
  TokenTable& tokens = Ctx().tokens;
  std::lock_guard lock(tokenMutex);
  const TokenSlot& slot = tokens.slots[token % TokenTable::kSlots];
  if (slot.token != token || IsForeign(tokens, token)) return nullptr;
  return const_cast<void*>(slot.pointer);
}

void HoldForeignLParam(LPARAM value) {
  if (value <= 0) return;  // never a token
  TokenTable& tokens = Ctx().tokens;
  std::lock_guard lock(tokenMutex);
  ++tokens.foreign[static_cast<std::uint32_t>(value)];
}

void ReleaseForeignLParam(LPARAM value) {
  if (value <= 0) return;
  TokenTable& tokens = Ctx().tokens;
  std::lock_guard lock(tokenMutex);
  const auto it = tokens.foreign.find(static_cast<std::uint32_t>(value));
  // Two holds on one number count 2, so the first release leaves it held; a release without a hold
  // does nothing.
  if (it != tokens.foreign.end() && --it->second <= 0) tokens.foreign.erase(it);
}

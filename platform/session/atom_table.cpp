/*
 * Stores reference-counted names in a fixed-size open-addressed hash table; a name's atom is its
 * slot number plus kFirstStringAtom. Adding and finding share one probe, while reading and
 * deleting go straight from the atom to its slot. ParseAtomName is meant to run first: it
 * separates integer atoms, which need no table, from strings short enough to store. Nothing here
 * takes a lock, so callers serialize access.
 */
#include "platform/session/atom_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace session {

namespace {

// Upper to lower case in the Windows-1252 character set.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // 0xD7 is the multiplication sign, not a letter; folding it would make it equal to the division
  // sign, 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// FNV-1a over the folded bytes, so that "Edit" and "EDIT" start at the same slot, as SameName
// requires.
int HomeSlot(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ FoldCase(static_cast<unsigned char>(c))) * 16777619u;
  return static_cast<int>(hash % kAtomSlots);
}

// The slot holding the name, or -1; `freeSlot` gets the first reusable slot
// met on the way (-1 when the table is full).
int Probe(const AtomTable& table, std::string_view name, int* freeSlot) {
  int firstFree = -1;
  int slot = HomeSlot(name);
  for (int i = 0; i < kAtomSlots; ++i, slot = (slot + 1) % kAtomSlots) {
    const AtomSlot& s = table.slots[slot];
    // An empty slot ends the search: an addition would have used it, so the name cannot lie
    // further on.
    if (s.state == AtomState::Empty) {
      if (firstFree < 0) firstFree = slot;
      break;
    }
    if (s.state == AtomState::Deleted) {
      if (firstFree < 0) firstFree = slot;
      continue;
    }
    if (SameName(std::string_view(s.name, s.length), name)) {
      if (freeSlot) *freeSlot = firstFree;
      return slot;
    }
  }
  if (freeSlot) *freeSlot = firstFree;
  return -1;
}

// -1 for integer atoms and for numbers past the last slot; 0xC005 gives slot 5.
int SlotOf(ATOM atom) {
  if (atom < kFirstStringAtom || atom - kFirstStringAtom >= kAtomSlots) return -1;
  return atom - kFirstStringAtom;
}

}  // namespace

AtomName ParseAtomName(LPCSTR name) {
  AtomName result;
  const auto address = reinterpret_cast<std::uintptr_t>(name);
  if (address < 0x10000) {  // MAKEINTATOM
    result.integer = static_cast<ATOM>(address);
    result.valid = result.integer != 0 && result.integer < kFirstStringAtom;
    return result;
  }
  std::string_view text(name);
  if (!text.empty() && text[0] == '#') {
    unsigned long value = 0;
    // One to five digits make a number: "#123" is atom 123 and "#99999" is out of range, so
    // invalid, while "#1234567" becomes an ordinary string name.
    bool digits = text.size() > 1 && text.size() <= 6;
    for (char c : text.substr(1)) {
      if (c < '0' || c > '9') digits = false;
      else value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    // A "#" name that is no integer atom is kept as an ordinary name.
    if (digits) {
      result.integer = static_cast<ATOM>(value);
      result.valid = value != 0 && value < kFirstStringAtom;
      return result;
    }
  }
  result.text = text;
  result.valid = !text.empty() && text.size() <= kMaxAtomName;
  return result;
}

// The name must have passed ParseAtomName, because its length is not checked again before the
// copy. A name already present keeps its stored spelling and gains a reference.
ATOM AddToTable(AtomTable& table, std::string_view name) {
  int freeSlot = -1;
  int slot = Probe(table, name, &freeSlot);
  if (slot >= 0) {
    ++table.slots[slot].references;
    return static_cast<ATOM>(kFirstStringAtom + slot);
  }
  if (freeSlot < 0) return 0;
  AtomSlot& s = table.slots[freeSlot];
  std::memcpy(s.name, name.data(), name.size());
  s.name[name.size()] = 0;
  s.length = static_cast<std::uint8_t>(name.size());
  s.references = 1;
  s.state = AtomState::Used;
  return static_cast<ATOM>(kFirstStringAtom + freeSlot);
}

ATOM FindInTable(const AtomTable& table, std::string_view name) {
  int slot = Probe(table, name, nullptr);
  return slot < 0 ? 0 : static_cast<ATOM>(kFirstStringAtom + slot);
}

// The view points into the table, so it holds only while the caller keeps the table from changing.
std::string_view NameInTable(const AtomTable& table, ATOM atom) {
  int slot = SlotOf(atom);
  if (slot < 0 || table.slots[slot].state != AtomState::Used) return {};
  return std::string_view(table.slots[slot].name, table.slots[slot].length);
}

bool DeleteFromTable(AtomTable& table, ATOM atom) {
  int slot = SlotOf(atom);
  if (slot < 0 || table.slots[slot].state != AtomState::Used) return false;
  AtomSlot& s = table.slots[slot];
  if (--s.references == 0) {
    // Kept as "deleted" (not empty) so that probes for other names go on past it.
    s.state = AtomState::Deleted;
    s.length = 0;
    s.name[0] = 0;
  }
  return true;
}

}  // namespace session

/*
 * Provides the global and local atom calls through one set of templates, whose Global flag picks
 * the session's shared table or this process's own. Names are parsed first, and integer atoms are
 * answered without a table. Work on a table is passed as a callable that runs while the matching
 * lock is held.
 */
#include "platform/session/atoms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/session/atom_table.h"
#include "platform/session/session_core.h"

using namespace session;

namespace {

// Returns the count without the NUL. With size 4, "Button" is stored as "But" and gives 3; size 1
// stores just the NUL and gives 0.
UINT CopyName(std::string_view name, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || name.empty()) return 0;
  std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

std::string IntegerName(ATOM atom) { return "#" + std::to_string(atom); }

// Runs `action` on the session's atom table under the session lock;
// `fallback` when there is no session.
template <typename Action, typename Result>
Result WithGlobalTable(Action action, Result fallback) {
  Session* s = Current();
  if (!s) return fallback;
  SessionLock lock(*s);
  if (!lock) return fallback;
  return action(s->table->atoms);
}

std::mutex g_localMutex;
// Call with g_localMutex held. The zeroed memory is used as it comes, so zero bytes must read as
// empty slots.
AtomTable* LocalTable() {
  // Zeroed lazily by the system: untouched slots cost no memory.
  static AtomTable* table = static_cast<AtomTable*>(std::calloc(1, sizeof(AtomTable)));
  return table;
}

template <typename Action, typename Result>
Result WithLocalTable(Action action, Result) {
  std::lock_guard guard(g_localMutex);
  return action(*LocalTable());
}

template <bool Global, typename Action, typename Result>
Result WithTable(Action action, Result fallback) {
  if constexpr (Global) return WithGlobalTable(action, fallback);
  else return WithLocalTable(action, fallback);
}

// The atom of a name: an integer name ("#123") is its own atom; a string
// name is added to or found in the table by `inTable`. 0 for a bad name.
template <bool Global, typename InTable>
ATOM ByName(LPCSTR name, InTable inTable) {
  if (!name) return 0;
  AtomName parsed = ParseAtomName(name);
  // Tested before the number, because "#99999" leaves a truncated, non-zero integer that must not
  // be returned as an atom.
  if (!parsed.valid) return 0;
  if (parsed.integer) return parsed.integer;
  return WithTable<Global>([&](AtomTable& t) { return inTable(t, parsed.text); }, ATOM{0});
}

template <bool Global>
ATOM Add(LPCSTR name) {
  return ByName<Global>(name, AddToTable);
}

template <bool Global>
ATOM Find(LPCSTR name) {
  return ByName<Global>(name, FindInTable);
}

template <bool Global>
UINT GetName(ATOM atom, LPSTR buffer, int size) {
  if (atom == 0) return 0;
  if (atom < kFirstStringAtom) return CopyName(IntegerName(atom), buffer, size);
  // The copy is made inside the callable because the name's view points into the table, which may
  // change once the lock is released.
  return WithTable<Global>(
      [&](AtomTable& t) { return CopyName(NameInTable(t, atom), buffer, size); }, UINT{0});
}

// Integer atoms hold no references, so deleting one succeeds with nothing to do. For a string
// atom, 0 means one reference was taken back; the name stays while others remain.
template <bool Global>
ATOM Delete(ATOM atom) {
  if (atom == 0) return atom;
  if (atom < kFirstStringAtom) return 0;
  bool deleted = WithTable<Global>([&](AtomTable& t) { return DeleteFromTable(t, atom); }, false);
  return deleted ? 0 : atom;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) { return Add<true>(name); }
ATOM GlobalFindAtom(LPCSTR name) { return Find<true>(name); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) { return GetName<true>(atom, buffer, size); }
ATOM GlobalDeleteAtom(ATOM atom) { return Delete<true>(atom); }

ATOM AddAtom(LPCSTR name) { return Add<false>(name); }
ATOM FindAtom(LPCSTR name) { return Find<false>(name); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return GetName<false>(atom, buffer, size); }
ATOM DeleteAtom(ATOM atom) { return Delete<false>(atom); }

// Atoms: 16-bit numbers for names. Global atoms are shared by every process
// of the session (the same name has the same number everywhere); local atoms
// belong to this process. Names compare without regard to case and keep the
// spelling of their first addition; each addition counts a reference that a
// deletion takes back. String atoms are 0xC000..0xFFFE; "#123" and
// MAKEINTATOM(123) give the integer atom 123 (1..0xBFFF), which needs no table.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

constexpr ATOM MAXINTATOM = 0xC000;

inline LPCSTR MAKEINTATOM(WORD value) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(value));
}

// 0 when the name is empty, longer than 255 characters, a bad "#number",
// or the table is full.
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
// Copies at most size-1 characters and a NUL; returns the count copied,
// 0 for an atom that names nothing.
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
// 0 on success, the atom itself when it names nothing.
ATOM GlobalDeleteAtom(ATOM atom);

ATOM AddAtom(LPCSTR name);
ATOM FindAtom(LPCSTR name);
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);
ATOM DeleteAtom(ATOM atom);

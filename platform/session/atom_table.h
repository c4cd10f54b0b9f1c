// Operations on one atom table, shared (mapped from the session) or local.
#pragma once

#include <string_view>

#include "platform/kernel/types.h"
#include "platform/session/shared_table.h"

namespace session {

// A name as the callers pass it: a string, or MAKEINTATOM / "#123".
struct AtomName {
  bool valid = false;
  ATOM integer = 0;          // non-zero for an integer atom
  std::string_view text;     // the name of a string atom
};
AtomName ParseAtomName(LPCSTR name);

ATOM AddToTable(AtomTable& table, std::string_view name);
ATOM FindInTable(const AtomTable& table, std::string_view name);
// The stored name, empty when the atom names nothing.
std::string_view NameInTable(const AtomTable& table, ATOM atom);
bool DeleteFromTable(AtomTable& table, ATOM atom);

}  // namespace session

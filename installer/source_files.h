// The files the installer copies, in order, from its current folder into
// the target folder under the same names. The first one is the program
// whose copied path goes into the Program Manager item.
#pragma once

#include <cstddef>

struct SourceFile {
  const char* name;
  // The user's data: a copy already in the target folder is kept, so that
  // installing again over an installation loses no items.
  bool keepExisting;
};

inline constexpr SourceFile kSourceFiles[] = {
    {"quillet.exe", false},
    {"quillet.hlp", false},
    {"todo.db", true},
};
inline constexpr std::size_t kSourceFileCount = sizeof kSourceFiles / sizeof kSourceFiles[0];
inline constexpr std::size_t kProgramFile = 0;

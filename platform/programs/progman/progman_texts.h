// The texts progman shows.
#pragma once

inline constexpr const char* kProgmanTitle = "Program Manager";
inline constexpr const char* kGroupsLabel = "Groups";
inline constexpr const char* kItemsLabel = "Program items";
inline constexpr const char* kCannotRunText = "Cannot run ";  // followed by the item's caption and the reason
// The DDE service and topic progman answers for.
inline constexpr const char* kDdeService = "progman";

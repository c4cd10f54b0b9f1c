// The texts progman shows.
#pragma once

inline constexpr const char* kProgmanTitle = "Program Manager";
inline constexpr const char* kGroupsLabel = "Groups";
inline constexpr const char* kItemsLabel = "Program items";
inline constexpr const char* kCannotRunText = "Cannot run ";  // followed by the item's caption and the reason
// The menu.
inline constexpr const char* kFileMenu = "&File";
inline constexpr const char* kDeleteMenuItem = "&Delete\tDel";
inline constexpr const char* kExitMenuItem = "E&xit";
// The question before a delete and the report of one that failed; the
// names come in quotes, e.g.
//   Delete the group "Games" and its 2 items?
//   Delete the item "Solitaire" from the group "Games"?
//   Cannot delete the item "Solitaire".  (then the reason on a line of its own)
inline constexpr const char* kDeleteCaption = "Delete";
inline constexpr const char* kDeleteQuestion = "Delete ";
inline constexpr const char* kCannotDelete = "Cannot delete ";
// The DDE service and topic progman answers for.
inline constexpr const char* kDdeService = "progman";

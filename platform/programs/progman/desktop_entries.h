// The freedesktop files that publish a group and its items to the desktop's
// menus, as text. File names are made only of the prefix
// "platform-progman-" and safe stems (name_rules.h); a group's or item's
// real name appears only in Name=.
//
//   GroupFileStem        "platform-progman-<stem of the group>"
//   GroupCategory        "X-PlatformProgman-<stem of the group>", the
//                        item's only category, which the group's merged
//                        menu includes (so the item shows once, in its group)
//   ItemFileName         "<group stem>-<stem of the caption>.desktop"
//   DesktopEntryText     an item's .desktop entry (Type=Application)
//   DirectoryEntryText   a group's .directory entry
//   MergedMenuText       a group's applications-merged .menu file
//   ExecValue            a program and its arguments as an Exec= value
//   StringValue          text as a desktop-entry string value
#pragma once

#include <string>
#include <string_view>

#include "platform/programs/progman/item_program.h"
#include "platform/programs/progman/program_group.h"

inline constexpr const char* kPublishedPrefix = "platform-progman-";

std::string GroupFileStem(const ProgramGroup& group);
std::string GroupCategory(const ProgramGroup& group);
std::string ItemFileName(const ProgramGroup& group, const ProgramItem& item);

// `program` is the item's command line resolved (item_program.h).
std::string DesktopEntryText(const ProgramGroup& group, const ProgramItem& item, const ItemProgram& program);
std::string DirectoryEntryText(const ProgramGroup& group);
std::string MergedMenuText(const ProgramGroup& group);

// Every argument in double quotes with ", `, $ and \ escaped, every % as
// %%, and the whole then escaped as a string value.
std::string ExecValue(const ItemProgram& program);
// \ as \\, and a leading blank as \s (UTF-8 text; no control characters
// reach here).
std::string StringValue(std::string_view text);

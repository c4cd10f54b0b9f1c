/*
 * Joins three bracketed commands into one string; the program path serves as command line and icon
 * source.
 */
#include "installer/group_command.h"

#include "installer/install_texts.h"

std::string GroupCommand(const std::string& groupText, const std::string& programPath) {
  return "[CreateGroup(" + groupText + ")][ShowGroup(" + groupText + ",1)][AddItem(" + programPath + "," +
         install_texts::kItemCaption + "," + programPath + ",0)]";
}

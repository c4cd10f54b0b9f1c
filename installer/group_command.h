// The execute command that asks Program Manager for the reminder's group:
//   [CreateGroup(g)][ShowGroup(g,1)][AddItem(p,Quillet,p,0)]
// with the group name g and the copied program's path p, unquoted (the
// entries are refused when they hold a delimiter).
#pragma once

#include <string>

std::string GroupCommand(const std::string& groupText, const std::string& programPath);

// What the shell keeps: program groups, each an ordered list of program
// items. Texts are in the platform's character set (Windows-1252).
//
//   ProgramItem    one entry of a group: command line, caption, icon
//   ProgramGroup   a named group of items
#pragma once

#include <string>
#include <vector>

struct ProgramItem {
  std::string commandLine;  // a DOS path, optionally followed by blank-separated arguments
  std::string caption;
  std::string iconPath;
  int iconIndex = 0;
};

struct ProgramGroup {
  std::string name;
  std::vector<ProgramItem> items;
};

// desktop-file-validate's findings on a file, less the one hint every item
// entry gets on purpose: its only category is its group's own (so that the
// item shows once, in its group's submenu, and not also under a registered
// heading), which the validator notes as "no registered main category".
#pragma once

#include <sstream>
#include <string>

inline std::string ValidatorFindings(const std::string& output) {
  std::istringstream in(output);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find(": hint: value \"X-PlatformProgman-") == std::string::npos ||
        line.find("does not contain a registered main category") == std::string::npos)
      kept += line + "\n";
  return kept;
}

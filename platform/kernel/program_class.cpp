/*
 * Cuts a path down to its bare program name.
 */
#include "platform/kernel/program_class.h"

#include <strings.h>

std::string ProgramClassName(const std::string& executablePath) {
  if (executablePath.empty()) return {};
  // Without a slash, npos + 1 wraps to 0, keeping the whole string.
  std::string name = executablePath.substr(executablePath.find_last_of('/') + 1);
  if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0) name.resize(name.size() - 4);
  return name.empty() ? "platform" : name;
}

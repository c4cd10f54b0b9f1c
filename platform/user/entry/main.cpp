// The process entry of every program on the platform: the module name from
// argv[0], then the common start (program_entry.h) and the program's WinMain.
#include <string>

#include "platform/user/entry/program_entry.h"

int main(int, char** argv) {
  std::string module = argv && argv[0] ? argv[0] : "program";
  const auto slash = module.find_last_of('/');
  if (slash != std::string::npos) module = module.substr(slash + 1);
  return RunPlatformProgram(module, &WinMain);
}

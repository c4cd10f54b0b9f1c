// winhelp <file>: the platform's help viewer. Opens the help file at its
// index topic; a second start for a file already shown brings that viewer
// forward instead. Unlike the platform's other programs it reads its
// command line (the file), so it has its own process entry, which keeps
// the argument for WinMain and then starts as every program does.
#include <string>

#include "platform/programs/winhelp/viewer_program.h"
#include "platform/user/entry/program_entry.h"

namespace {
std::string helpFileArgument;
}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) { return RunViewerProgram(helpFileArgument, show); }

int main(int argc, char** argv) {
  if (argc > 1 && argv[1]) helpFileArgument = argv[1];
  return RunPlatformProgram("winhelp", &WinMain);
}

// helpc <source> <help file>: checks a help source and writes the help file
// (see help_source.h). Problems go to stderr as "source:line: message";
// then nothing is written and the exit code is 1 (2 for a bad command line).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/programs/winhelp/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpc <source> <help file>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  const CompiledHelp help = CompileHelpSource(source.str());
  for (const HelpProblem& p : help.problems) std::fprintf(stderr, "%s:%d: %s\n", argv[1], p.line, p.message.c_str());
  if (!help.problems.empty()) return 1;
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << help.bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "helpc: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}

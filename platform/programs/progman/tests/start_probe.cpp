// Started by progman as a program item: writes the folder it was started
// in to "probe.txt" there, so a test sees where and that it ran.
#include <unistd.h>

#include <cstdio>

int main() {
  char folder[4096] = {};
  if (!getcwd(folder, sizeof folder)) return 1;
  std::FILE* out = std::fopen("probe.txt", "w");
  if (!out) return 1;
  std::fprintf(out, "%s", folder);
  std::fclose(out);
  return 0;
}

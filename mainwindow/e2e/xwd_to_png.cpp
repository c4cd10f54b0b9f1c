// xwd_to_png <in.xwd> <out.png>: turns a window dump that xwd wrote on a
// 24-bit X screen into a PNG, so that scripts/run-demo can leave a
// screenshot anyone can open without an image toolkit installed.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/display/sdl/tests/xwd_image.h"
#include "platform/gdi/png_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwd_to_png <in.xwd> <out.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "xwd_to_png: cannot open %s\n", argv[1]);
    return 1;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  Surface image;
  std::string error;
  if (!ReadXwd(bytes.str(), &image, &error)) {
    std::fprintf(stderr, "xwd_to_png: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WritePng(image, argv[2], &error)) {
    std::fprintf(stderr, "xwd_to_png: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}

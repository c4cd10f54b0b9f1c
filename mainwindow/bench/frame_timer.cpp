// frame_timer <window name> <allowed differing pixels> <program> [args...]
//
// Starts the program and prints the milliseconds from its start until its
// top-level window of that name is viewable and shows its first complete
// frame. The window's pixels are read every 2 ms (XGetImage, no process
// started per look) for 1.5 s; the last picture is the settled frame, and
// the first complete frame is the earliest picture that differs from it in
// no more than the allowed number of pixels (room for a clock that has
// ticked in the meantime; 0 for a window that never changes). The program
// is stopped afterwards. With FRAME_TIMER_PNG set, that first complete frame
// is also written there as a PNG, to look at.
//
// A measuring tool for measure_quillet.sh, next to the programs it measures;
// it talks to the X server directly, like the SDL backend's test harness.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/png_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Picture {
  Clock::time_point at;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // the window may go at any time

Window FindViewable(Display* x, const std::string& name) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(x, children[i], &title) && title) {
      XWindowAttributes attributes;
      if (name == title && XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
        found = children[i];
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

bool Take(Display* x, Window w, Picture* picture) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, w, &attributes)) return false;
  XImage* image = XGetImage(x, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool ok = image->bits_per_pixel == 32;
  if (ok) {
    picture->width = image->width;
    picture->height = image->height;
    picture->pixels.resize(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
      std::memcpy(&picture->pixels[static_cast<std::size_t>(y) * image->width], image->data + y * image->bytes_per_line,
                  static_cast<std::size_t>(image->width) * 4);
    for (std::uint32_t& p : picture->pixels) p &= 0xFFFFFF;
  }
  XDestroyImage(image);
  return ok;
}

long Differing(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: frame_timer <window name> <allowed differing pixels> <program> [args...]\n");
    return 2;
  }
  const std::string name = argv[1];
  const long allowed = std::atol(argv[2]);
  XSetErrorHandler(&IgnoreXErrors);
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "frame_timer: cannot open the display\n");
    return 1;
  }

  const Clock::time_point start = Clock::now();
  const pid_t program = fork();
  if (program == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  auto stop = [&] {
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
  };

  Window w = 0;
  while (!(w = FindViewable(x, name))) {
    if (Clock::now() - start > std::chrono::seconds(10) || waitpid(program, nullptr, WNOHANG) == program) {
      std::fprintf(stderr, "frame_timer: no viewable window \"%s\"\n", name.c_str());
      stop();
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Pictures as they change, each with the time it was first seen.
  std::vector<Picture> seen;
  const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(1500);
  Picture now;
  while (Clock::now() < settle) {
    if (Take(x, w, &now) && (seen.empty() || Differing(seen.back(), now) != 0)) {
      now.at = Clock::now();
      seen.push_back(now);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop();
  XCloseDisplay(x);
  if (seen.empty()) {
    std::fprintf(stderr, "frame_timer: the window could not be read\n");
    return 1;
  }
  for (const Picture& p : seen) {
    const long differing = Differing(p, seen.back());
    if (differing < 0 || differing > allowed) continue;
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(p.at - start).count());
    if (const char* png = std::getenv("FRAME_TIMER_PNG"); png && *png) {
      Surface surface;
      surface.Resize(p.width, p.height);
      surface.pixels = p.pixels;
      WritePng(surface, png);
    }
    return 0;
  }
  return 1;  // not reached: the last picture matches itself
}

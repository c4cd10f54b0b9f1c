// Times a program's start as the X server sees it, for measure_whole.sh.
//
//   frame_watch [--settle MS] [--idle S] [--warm S] -- program [args...]
//
// Connected to the server before the program starts (so this tool's own
// start-up is not counted), it starts the program and prints one line:
//
//   map_ms=<exec to MapNotify> frame_ms=<exec to first complete frame>
//   start_cpu_ms=<CPU of all threads until that frame was seen>
//   cpu_ms=<CPU over the idle span> rss_kb=<VmRSS> pid=<pid>
//
// The first complete frame is the first image of the window with any pixel
// that is not black (measure_whole.sh runs the server with a black root, so
// a freshly mapped window shows black) and that stays unchanged for --settle ms
// (default 60: longer than any start-up painting takes in pieces, shorter
// than the 200 ms timers of the idle programs). The window's pixels are read
// with MIT-SHM about every millisecond until then. After the frame it waits
// --warm seconds (default 1), sums the CPU time of every thread from
// /proc/<pid>/task/*/schedstat over --idle seconds (default 10), reads
// VmRSS, and ends the program with SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nanoseconds on a CPU of every thread of `pid` (first field of schedstat).
long long CpuNs(pid_t pid) {
  long long sum = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + e->d_name + "/schedstat");
    long long ns = 0;
    if (in >> ns) sum += ns;
  }
  closedir(d);
  return sum;
}

long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

pid_t WindowPid(Display* display, Window window) {
  static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success && data) {
    if (format == 32 && count == 1) pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

bool failedRequest = false;
int IgnoreErrors(Display*, XErrorEvent*) {
  failedRequest = true;
  return 0;
}

// The window's pixels through one shared-memory image of its size.
class WindowReader {
 public:
  WindowReader(Display* display, Window window) : display_(display), window_(window) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    image_ = XShmCreateImage(display, a.visual, a.depth, ZPixmap, nullptr, &shm_, a.width, a.height);
    shm_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * image_->height, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    XSync(display, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  }
  ~WindowReader() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
  }
  // The current pixels, or an empty vector when the window cannot be read.
  std::vector<char> Read() {
    failedRequest = false;
    XShmGetImage(display_, window_, image_, 0, 0, AllPlanes);
    XSync(display_, False);
    if (failedRequest) return {};
    return std::vector<char>(image_->data, image_->data + image_->bytes_per_line * image_->height);
  }
  // Whether any pixel has a colour other than black (alpha ignored).
  bool AnyColour(const std::vector<char>& pixels) const {
    const unsigned long rgb = image_->red_mask | image_->green_mask | image_->blue_mask;
    if (image_->bits_per_pixel != 32) {
      for (char c : pixels)
        if (c) return true;
      return false;
    }
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
      std::uint32_t word;
      std::memcpy(&word, pixels.data() + i, 4);
      if (word & rgb) return true;
    }
    return false;
  }

 private:
  Display* display_;
  Window window_;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
};

int Usage() {
  std::fprintf(stderr, "usage: frame_watch [--settle MS] [--idle S] [--warm S] -- program [args...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double settleMs = 60, idleSeconds = 10, warmSeconds = 1;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (first + 1 >= argc) return Usage();
    if (arg == "--settle") settleMs = std::atof(argv[++first]);
    else if (arg == "--idle") idleSeconds = std::atof(argv[++first]);
    else if (arg == "--warm") warmSeconds = std::atof(argv[++first]);
    else return Usage();
  }
  if (first >= argc) return Usage();

  Display* display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "frame_watch: no X display with MIT-SHM\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  auto stop = [&](int code) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return code;
  };

  // The program's first top-level window to be mapped.
  Window window = None;
  double mapMs = 0;
  const int fd = ConnectionNumber(display);
  while (window == None) {
    if (MsSince(start) > 20000) {
      std::fprintf(stderr, "frame_watch: no window mapped within 20 s\n");
      return stop(1);
    }
    if (!XPending(display)) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type != MapNotify || e.xmap.override_redirect) continue;
    const pid_t owner = WindowPid(display, e.xmap.window);
    if (owner != 0 && owner != pid) continue;
    window = e.xmap.window;
    mapMs = MsSince(start);
  }

  WindowReader reader(display, window);
  std::vector<char> shown;
  bool drawn = false;
  double shownSince = mapMs, frameMs = -1;
  while (frameMs < 0) {
    const double now = MsSince(start);
    if (now > 20000) {
      std::fprintf(stderr, "frame_watch: no settled frame within 20 s\n");
      return stop(1);
    }
    std::vector<char> pixels = reader.Read();
    if (!pixels.empty() && pixels != shown) {
      shown.swap(pixels);
      shownSince = now;
      drawn = reader.AnyColour(shown);
    } else if (drawn && now - shownSince >= settleMs) {
      frameMs = shownSince;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(800));
    }
  }

  // CPU of the start: wall times on a loaded machine wander, this does not
  // (the program is nearly idle during the settle time counted with it).
  const long long startCpu = CpuNs(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(warmSeconds));
  const long long before = CpuNs(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const long long after = CpuNs(pid);
  const long rss = RssKb(pid);
  std::printf("map_ms=%.2f frame_ms=%.2f start_cpu_ms=%.2f cpu_ms=%.3f rss_kb=%ld pid=%d\n", mapMs, frameMs,
              startCpu / 1e6, (after - before) / 1e6, rss, static_cast<int>(pid));
  return stop(0);
}

// A library for LD_PRELOAD in tests, built like the tools that wrap file
// calls and tear their own state down when the process ends (time-faking
// libraries do both): every stat() takes a few milliseconds and, around
// that wait, counts itself in a page the library mapped when it was
// loaded; the library's teardown (run after the program's exit handlers,
// with the shared libraries' own) unmaps the page and then takes its time.
// A thread of the program still inside stat() when the process is ending
// touches the unmapped page and the process dies of SIGSEGV; a program
// that ends its threads before it ends never meets it.
//
// PLATFORM_TEST_STAT_DELAY_US sets the wait of each stat() (5000 when
// unset).
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

using StatCall = int (*)(const char*, struct stat*);

std::atomic<std::atomic<int>*> callsInside{nullptr};
useconds_t delayUs = 5000;

__attribute__((constructor)) void MapState() {
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page != MAP_FAILED) callsInside = new (page) std::atomic<int>(0);
  if (const char* delay = std::getenv("PLATFORM_TEST_STAT_DELAY_US")) delayUs = static_cast<useconds_t>(std::atoi(delay));
}

__attribute__((destructor)) void UnmapState() {
  std::atomic<int>* page = callsInside.exchange(nullptr);
  if (page) munmap(page, 4096);
  // A slow teardown: what a thread does meanwhile still happens in this
  // process.
  usleep(4 * delayUs + 20000);
}

}  // namespace

extern "C" int stat(const char* path, struct stat* info) {
  static const auto real = reinterpret_cast<StatCall>(dlsym(RTLD_NEXT, "stat"));
  std::atomic<int>* page = callsInside.load();
  if (page) ++*page;
  usleep(delayUs);
  const int result = real ? real(path, info) : -1;
  if (page) --*page;
  return result;
}

// Second starts of the reminder with a library preloaded (LD_PRELOAD), as
// a user with such a tool in the environment has them. A second start only
// raises the first copy and ends with 0 before making a window, while the
// System font's thread of its start may still be inside fontconfig. A
// preloaded library's teardown runs as the process ends; a second start
// that ended with its font thread still working died of SIGSEGV there.
//   SlowStat  our own library (platform/testing/slow_stat_preload.cpp): a
//             slow stat() inside state its teardown unmaps
//   Faketime  the time-faking library of Debian's faketime package, as the
//             fault was first seen
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "quillet/window/e2e/reminder_on_xvfb.h"

namespace {

constexpr int kSecondStarts = 10;

struct Preload {
  const char* name;
  const char* library;
  std::vector<std::string> settings;  // NAME=value, besides LD_PRELOAD
};
void PrintTo(const Preload& preload, std::ostream* out) { *out << preload.name; }

class SecondStartPreloaded : public ReminderOnXvfb, public ::testing::WithParamInterface<Preload> {
 protected:
  // A second start with the library preloaded (into the reminder only, not
  // into env that starts it); its exit status, -1 when it died of a signal
  // or had to be killed.
  int RunSecondStart(const std::string& stderrName) {
    std::vector<std::string> argv = {"env", "-C", dir_, std::string("LD_PRELOAD=") + GetParam().library,
                                     // a sanitizer build checks that its runtime is loaded first
                                     "ASAN_OPTIONS=verify_asan_link_order=0"};
    argv.insert(argv.end(), GetParam().settings.begin(), GetParam().settings.end());
    argv.push_back(QUILLET_PATH);
    const pid_t pid = xvfb_.Spawn(argv,
                                  {{"PLATFORM_DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"PLATFORM_SCALE", "1"},
                                   {"PLATFORM_SHOW", ""},
                                   {"PLATFORM_SESSION_DIR", Path("session")}},
                                  Path(stderrName));
    if (pid <= 0) return -1;
    return xvfb_.WaitExit(pid, 20000);
  }
};

TEST_P(SecondStartPreloaded, EverySecondStartEndsWithZero) {
#ifdef __SANITIZE_ADDRESS__
  // The address sanitizer's runtime must come first among the libraries;
  // preloaded before it, libfaketime's interposed calls go around it and
  // glibc aborts in a futex wait. Our own library keeps to plain calls.
  if (std::string(GetParam().name) == "Faketime") GTEST_SKIP() << "libfaketime cannot run before the sanitizer's runtime";
#endif
  struct stat info {};
  ASSERT_EQ(stat(GetParam().library, &info), 0)
      << GetParam().library << " is missing (faketime: scripts/packages.txt)";
  const std::string items = "93/12/24 Dentist\r\n";
  WriteFile("todo.db", items);
  const pid_t first = StartReminder("first.txt");
  ASSERT_GT(first, 0);
  const std::string id = FindMainWindow();
  ASSERT_FALSE(id.empty()) << ReadFile("first.txt");

  std::vector<int> statuses;
  for (int i = 0; i < kSecondStarts; ++i) statuses.push_back(RunSecondStart("second.txt"));
  EXPECT_EQ(statuses, std::vector<int>(kSecondStarts, 0)) << "-1: died of a signal\n" << ReadFile("second.txt");

  EXPECT_EQ(MainWindows(), std::vector<std::string>{id}) << "no second start made a window";
  EXPECT_EQ(ReadFile("todo.db"), items) << "no second start wrote";
  EXPECT_FALSE(FileExists("todo.bk"));
}

INSTANTIATE_TEST_SUITE_P(Library, SecondStartPreloaded,
                         ::testing::Values(Preload{"SlowStat", SLOW_STAT_PRELOAD_PATH, {}},
                                           Preload{"Faketime", FAKETIME_PRELOAD_PATH,
                                                   {"FAKETIME=-2d"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

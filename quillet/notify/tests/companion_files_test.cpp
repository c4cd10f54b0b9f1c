/*
 * Runs StatIsLiveCompanion over a table of sample lines in the form of /proc/PID/stat and compares
 * each answer with the expected one. A line counts as live only when the name in parentheses is
 * exactly quillet-notify, the state is neither Z nor X, and the flags lack the exiting bit.
 */
#include "quillet/notify/companion_files.h"

#include <gtest/gtest.h>

namespace {

struct StatCase {
  const char* stat;  // a line of /proc/PID/stat
  bool live;
};

TEST(CompanionFiles, LiveCompanionFromItsStatLine) {
  // The name runs to the last closing parenthesis, as a name may hold parentheses itself. The
  // flags are the seventh field after it: 4194372 is 4194304 + 64 + 4, so bit 4 is set.
  const StatCase cases[] = {
      {"4242 (quillet-notify) S 1 4242 4242 0 -1 4194304 120 0 0 0 1 0 0 0 20 0 1 0", true},
      {"4242 (quillet-notify) R 1 4242 4242 0 -1 4194560 120 0 0 0 1 0 0 0 20 0 1 0", true},
      // ending: PF_EXITING (4) set, its files (and the lock) not yet closed
      {"4242 (quillet-notify) R 1 4242 4242 0 -1 4194308 120 0 0 0 1 0 0 0 20 0 1 0", false},
      {"4242 (quillet-notify) D 1 4242 4242 0 -1 4194372 120 0 0 0 1 0 0 0 20 0 1 0", false},
      {"4242 (quillet-notify) Z 1 4242 4242 0 -1 4227084 120 0 0 0 1 0 0 0 20 0 1 0", false},
      {"4242 (quillet-notify) X 1 4242 4242 0 -1 4194304 120 0 0 0 1 0 0 0 20 0 1 0", false},
      // another program, whatever its name holds
      {"4242 (sleep) S 1 4242 4242 0 -1 4194304 120 0 0 0 1 0 0 0 20 0 1 0", false},
      {"4242 (quillet-notify2) S 1 4242 4242 0 -1 4194304 120 0 0 0 1 0 0 0 20 0 1 0", false},
      {"4242 (a) (quillet-notify) S 1 4242 4242 0 -1 4194304 0 0", false},
      {"4242 (quillet-notify) S 1 4242 4242 0 -1 4194304) S 1 1 1 0 -1 0", false},
      // not a stat line
      {"", false},
      {"4242 (quillet-notify)", false},
      {"4242 (quillet-notify) S 1 2", false},
      {"4242 quillet-notify S 1 4242 4242 0 -1 4194304", false},
  };
  for (const StatCase& c : cases) EXPECT_EQ(StatIsLiveCompanion(c.stat), c.live) << c.stat;
}

}  // namespace

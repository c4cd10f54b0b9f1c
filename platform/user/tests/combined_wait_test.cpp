// The one descriptor that combines the session's with the wait source's.
#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "platform/testing/testing.h"
#include "platform/user/wm_internal.h"

namespace {

// Whether the descriptor says `fd` is ready (2 s at most).
bool Wakes(int combined, int fd) {
  epoll_event e{};
  return epoll_wait(combined, &e, 1, 2000) == 1 && e.data.fd == fd;
}

// A pipe whose read end has the number `number`.
void PipeAt(int number, int fds[2]) {
  ASSERT_EQ(pipe(fds), 0);
  if (fds[0] == number) return;
  ASSERT_EQ(dup2(fds[0], number), number);
  close(fds[0]);
  fds[0] = number;
}

// Either descriptor closed and another file opened under its number: the
// kernel dropped the old file from the set, so the new one is added again
// though the numbers asked for are the same as before.
TEST(CombinedWaitTest, ADescriptorReopenedUnderTheSameNumberStillWakesTheWait) {
  for (const bool reopenSource : {false, true}) {
    SCOPED_TRACE(reopenSource ? "the source's descriptor" : "the session's descriptor");
    ResetToHeadless();
    int session[2], source[2];
    ASSERT_EQ(pipe(session), 0);
    ASSERT_EQ(pipe(source), 0);
    int* reopened = reopenSource ? source : session;
    const int combined = wm::CombinedWaitDescriptor(session[0], source[0]);
    ASSERT_GE(combined, 0);
    ASSERT_EQ(write(reopened[1], "a", 1), 1);
    EXPECT_TRUE(Wakes(combined, reopened[0])) << "the first file";

    const int number = reopened[0];
    close(reopened[0]);
    close(reopened[1]);
    PipeAt(number, reopened);
    ASSERT_EQ(write(reopened[1], "b", 1), 1);
    const int again = wm::CombinedWaitDescriptor(session[0], source[0]);
    ASSERT_GE(again, 0);
    EXPECT_TRUE(Wakes(again, number)) << "the file opened again under " << number;

    ResetToHeadless();  // closes the combined descriptor
    for (int fd : {session[0], session[1], source[0], source[1]}) close(fd);
  }
}

}  // namespace

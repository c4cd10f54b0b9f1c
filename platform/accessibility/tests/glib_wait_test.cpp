// GLib's descriptors seen through the one descriptor the platform's wait
// watches.
#include <glib-unix.h>
#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "platform/accessibility/glib_wait.h"

namespace {

gboolean CountReadable(gint fd, GIOCondition, gpointer data) {
  char byte;
  if (read(fd, &byte, 1) == 1) ++*static_cast<int*>(data);
  return G_SOURCE_CONTINUE;
}

// Whether the descriptor to watch says `fd` is ready (2 s at most). GLib's
// own descriptors (its context's wake-up) may be ready beside it.
bool Wakes(int watched, int fd) {
  epoll_event e[8]{};
  const int n = epoll_wait(watched, e, 8, 2000);
  for (int i = 0; i < n; ++i)
    if (e[i].data.fd == fd) return true;
  return false;
}

// A descriptor GLib watches is closed and another file opened under the
// same number, with the same events wanted: the kernel dropped the old
// file from the epoll set, so the new one must be added to it again.
TEST(GlibWaitTest, ADescriptorReopenedUnderTheSameNumberStillWakesTheWait) {
  int first[2];
  ASSERT_EQ(pipe(first), 0);
  const int number = first[0];
  int readable = 0;
  const guint source = g_unix_fd_add(number, G_IO_IN, CountReadable, &readable);
  a11y::GlibWait wait;

  ASSERT_EQ(write(first[1], "a", 1), 1);
  int timeout = -1;
  int watched = wait.Prepare(&timeout);
  ASSERT_GE(watched, 0);
  EXPECT_TRUE(Wakes(watched, number)) << "the first file";
  wait.Dispatch();
  EXPECT_EQ(readable, 1);

  // The same number, another file.
  close(first[0]);
  close(first[1]);
  int second[2];
  ASSERT_EQ(pipe(second), 0);
  if (second[0] != number) {
    ASSERT_EQ(dup2(second[0], number), number);
    close(second[0]);
    second[0] = number;
  }
  ASSERT_EQ(write(second[1], "b", 1), 1);
  timeout = -1;
  watched = wait.Prepare(&timeout);
  ASSERT_GE(watched, 0);
  EXPECT_TRUE(Wakes(watched, number)) << "the file opened again under " << number;
  wait.Dispatch();
  EXPECT_EQ(readable, 2);

  g_source_remove(source);
  close(second[0]);
  close(second[1]);
}

}  // namespace

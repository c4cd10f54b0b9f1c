// GLib's default main context (where the AT-SPI bridge's bus connections
// and timeouts live) run from the platform's one wait, on the window
// thread, with no thread of its own: before the wait its descriptors are
// gathered into one epoll descriptor that the wait watches, and its next
// timeout shortens the wait; after the wait what is ready is dispatched.
#pragma once

namespace a11y {

class GlibWait {
 public:
  GlibWait();
  ~GlibWait();
  GlibWait(const GlibWait&) = delete;
  GlibWait& operator=(const GlibWait&) = delete;

  // Before the wait: the descriptor to watch (-1 when none could be made),
  // `timeoutMs` lowered to GLib's next timeout (0 when something is ready).
  int Prepare(int* timeoutMs);
  // After the wait: runs what is ready. Work a dispatched callback left
  // for the program (an action a client asked for) runs after it, outside
  // GLib's dispatch.
  void Dispatch();

 private:
  struct State;
  State* state_;
};

}  // namespace a11y

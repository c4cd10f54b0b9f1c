// How long a sender waits for another process to take its request from the
// socket. A process that has taken it is answering (its window procedure
// runs) and is waited for as long as it takes; one that leaves the request
// unread, without reading anything else this process wrote to it either,
// for this long is stopped or hung, and the call counts as answered 0.
#pragma once

#include <chrono>

namespace session {

// PLATFORM_SESSION_ANSWER_WAIT_MS, else 5 s.
std::chrono::milliseconds AnswerPatience();

// Bytes written on the socket `fd` that the process at the other end has
// not read yet; -1 when the kernel does not say.
long UnreadBytes(int fd);

}  // namespace session

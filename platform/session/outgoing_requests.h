// What this process writes to others, and the replies it waits for. A
// request carries a serial that its reply repeats; a reply counts only for
// a wait of its serial, and only from the connection its request went by
// (another peer that guesses the serial is not heard). A reply that comes
// after its wait gave up is dropped, as is one nobody waits for.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/session/connection.h"

namespace session {

// One request in flight, waiting for its reply.
struct Pending {
  Pending(pid_t p, ConnectionPtr c, std::uint32_t s, std::uint16_t m)
      : pid(p), connection(std::move(c)), serial(s), message(m) {}
  pid_t pid;
  ConnectionPtr connection;
  std::uint32_t serial;
  std::uint16_t message;  // the message sent (0: another request), for the report of a peer that hangs
  bool done = false;
  bool ok = false;
  Packet reply;
  // What the peer had left unread of this connection at the last look, and
  // when that last changed (or was found read).
  long unread = -1;
  std::chrono::steady_clock::time_point progress;
};

// How a packet went to a process: by the connection kept to it, or, when
// that had broken (the receiver gave it up, or the process is gone), by a
// fresh one, tried once.
struct Delivery {
  Written written = Written::Broken;  // Broken too when no connection could be made
  ConnectionPtr connection;           // the one it went by
  std::uint32_t serial = 0;           // 0 unless `numbered`
};
// `numbered`: the packet is a request and gets a serial of its own (one
// for each try).
Delivery WriteToProcess(pid_t pid, PacketKind kind, bool numbered, std::string_view body);

// Waits until every request has its reply or has failed (or, with a limit,
// until `limitMs` passed), answering meanwhile what other processes send
// to this one, so that A sending to B can handle B sending back to A.
void AwaitReplies(std::vector<Pending>& pending, int limitMs = -1);

// Sends one request to a process and waits for its reply (at most `limitMs`
// when not -1). `message` names it in the report of a peer that hangs.
bool Request(pid_t pid, PacketKind kind, std::string_view body, Packet* reply, int limitMs = -1,
             std::uint16_t message = 0);

// Forgets every serial waited for and every reply kept (messaging stops).
void ForgetAwaitedReplies();

}  // namespace session

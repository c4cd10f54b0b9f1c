// A source of work that the message loop's one wait also waits for: the
// accessibility layer's event loop (its bus connections and timeouts). Its
// descriptor joins the display's wait beside the session's; with none
// installed the wait is what it always was.
#pragma once

struct WaitSource {
  // Before a wait: the descriptor to watch (-1: none), and `timeoutMs`
  // lowered to when the source wants to run next (-1: no limit).
  int (*prepare)(int* timeoutMs) = nullptr;
  // After every wait, whatever ended it: the source does what is ready.
  void (*dispatch)() = nullptr;
};

// Installs the one source (nullptr: none); the pointer must outlive it.
void SetWaitSource(const WaitSource* source);

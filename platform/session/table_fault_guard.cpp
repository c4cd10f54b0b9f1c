#include "platform/session/table_fault_guard.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace session {

namespace {

std::atomic<char*> g_start{nullptr};
std::atomic<std::size_t> g_size{0};
std::atomic<int> g_fd{-1};
std::atomic<bool> g_mended{false};  // a fault put the size back since the last look
struct sigaction g_previous {};
bool g_installed = false;

void OnBusError(int signal, siginfo_t* info, void* context) {
  const char* at = static_cast<const char*>(info->si_addr);
  const char* start = g_start.load();
  const std::size_t size = g_size.load();
  const int fd = g_fd.load();
  if (start && fd >= 0 && at >= start && at < start + size &&
      ftruncate(fd, static_cast<off_t>(size)) == 0) {
    g_mended = true;
    return;
  }  // the faulting touch runs again and now finds its page
  // Not the table's, or it cannot be mended: as if this handler were not
  // there (a default action ends the process when the touch runs again).
  if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
    g_previous.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
    return;
  }
  sigaction(SIGBUS, &g_previous, nullptr);
}

}  // namespace

void GuardTableMapping(void* start, std::size_t size, int fd) {
  g_size = size;
  g_fd = fd;
  g_start = static_cast<char*>(start);
  if (g_installed) return;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGBUS, &action, &g_previous) == 0) g_installed = true;
}

bool TakeTableMendedNotice() { return g_mended.exchange(false); }

void UnguardTableMapping() {
  g_start = nullptr;
  g_fd = -1;
  g_size = 0;
}

}  // namespace session

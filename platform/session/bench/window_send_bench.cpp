// A sent message's round trip between two programs on the real window
// manager (headless display), the way programs make it: SendMessage from a
// window of this process to a window of another, whose procedure answers.
// Both processes join a private session through the program entry.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/entry/session_windows.h"
#include "platform/user/program_start.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kEcho = 0x0404;  // the peer answers lParam + 1
constexpr UINT kQuit = 0x0405;  // the peer destroys its window

HWND g_target = 0;

void BM_SendMessageRoundTrip(benchmark::State& state) {
  std::vector<double> micros;
  LPARAM value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const LRESULT result = SendMessage(g_target, kEcho, 0, value);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (result != value + 1) state.SkipWithError("no answer from the other process");
    ++value;
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_SendMessageRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int g_argc = 0;
char** g_argv = nullptr;
char g_folder[] = "/tmp/window-send-bench-XXXXXX";

// Runs after the session has been left at exit (handlers run in reverse
// order of registration), when the folder is empty.
void RemoveFolder() { rmdir(g_folder); }

int Entry(HINSTANCE, HINSTANCE, LPSTR, int) {
  benchmark::Initialize(&g_argc, g_argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SendMessage(g_target, kQuit, 0, 0);  // the peer closes its window and ends
  return 0;
}

// Starts the window-manager peer in the session and reads its window.
pid_t StartPeer(HWND* window) {
  int fromChild[2];
  if (pipe2(fromChild, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fromChild[1], 1);
    execl(WM_PEER_PATH, WM_PEER_PATH, "bench_peer", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fromChild[1]);
  FILE* out = fdopen(fromChild[0], "r");
  char line[256] = {};
  unsigned hwnd = 0;
  if (!out || !std::fgets(line, sizeof line, out) || std::sscanf(line, "ready %u", &hwnd) != 1) return -1;
  *window = static_cast<HWND>(hwnd);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  if (!mkdtemp(g_folder)) return 1;
  setenv("PLATFORM_SESSION_DIR", g_folder, 1);
  std::atexit(RemoveFolder);
  const pid_t peer = StartPeer(&g_target);
  if (peer < 0) {
    std::fprintf(stderr, "window_send_bench: the peer program did not start\n");
    return 1;
  }
  SetPreviousInstanceFinder(&SessionPreviousInstance);
  ProgramStartOptions options;
  options.moduleName = "window_send_bench";
  options.display = "headless";
  const int code = RunProgram(&Entry, options);
  waitpid(peer, nullptr, 0);
  return code;
}

// Speed of messages between processes: a sent message's round trip to
// another process, and a broadcast to ten processes. Each iteration is timed
// on its own so that the median is reported next to the mean.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/messaging.h"
#include "platform/session/session.h"

namespace {

constexpr UINT kEcho = 0x0404;  // session_peer answers lParam + 1

// A session_peer child driven through pipes.
class Peer {
 public:
  explicit Peer(const std::string& dir) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      setenv("PLATFORM_SESSION_DIR", dir.c_str(), 1);
      execl(SESSION_PEER_PATH, SESSION_PEER_PATH, "bench-peer", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    ReadLine();  // ready
    Call("quiet");
    window_ = static_cast<HWND>(std::stoi(Call("window")));
  }
  ~Peer() {
    Call("exit");
    waitpid(pid_, nullptr, 0);
    fclose(in_);
    fclose(out_);
  }
  HWND window() const { return window_; }

 private:
  std::string ReadLine() {
    char line[256] = {};
    if (!std::fgets(line, sizeof line, out_)) return {};
    return line;
  }
  std::string Call(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    return ReadLine();
  }
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  HWND window_ = 0;
};

// A private session with this process and `count` peers in it.
class BenchSession {
 public:
  explicit BenchSession(int count) {
    char templ[] = "/tmp/session-bench-XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    dir_ = templ;
    setenv("PLATFORM_SESSION_DIR", dir_.c_str(), 1);
    if (!JoinSession("bench")) std::abort();
    session::LocalWindows none;
    none.queuePosted = [](HWND, UINT, WPARAM, LPARAM) {};
    none.deliverSent = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    none.wake = [] {};
    session::StartMessaging(none);
    for (int i = 0; i < count; ++i) peers_.push_back(std::make_unique<Peer>(dir_));
  }
  ~BenchSession() {
    peers_.clear();
    LeaveSession();
    rmdir(dir_.c_str());
  }
  const Peer& peer(int i) const { return *peers_[static_cast<std::size_t>(i)]; }

 private:
  std::string dir_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

template <typename Call>
void TimeEach(benchmark::State& state, Call call) {
  std::vector<double> micros;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    call();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_SendRoundTrip(benchmark::State& state) {
  BenchSession bench(1);
  const HWND target = bench.peer(0).window();
  LPARAM value = 0;
  TimeEach(state, [&] {
    LRESULT result = 0;
    if (!session::SendRemote(target, kEcho, 0, value, &result) || result != value + 1)
      state.SkipWithError("send failed");
    ++value;
  });
}
BENCHMARK(BM_SendRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SentBroadcastToTenProcesses(benchmark::State& state) {
  BenchSession bench(10);
  TimeEach(state, [&] { session::BroadcastRemote(true, kEcho, 0, 1); });
}
BENCHMARK(BM_SentBroadcastToTenProcesses)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PostedBroadcastToTenProcesses(benchmark::State& state) {
  BenchSession bench(10);
  TimeEach(state, [&] { session::BroadcastRemote(false, 0x1000, 0, 0); });
}
BENCHMARK(BM_PostedBroadcastToTenProcesses)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

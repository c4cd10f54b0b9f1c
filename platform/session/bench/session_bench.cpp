// Speed of messages between processes: a sent message's round trip to
// another process, and a broadcast to ten processes. Each iteration is timed
// on its own so that the median is reported next to the mean.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/messaging.h"
#include "platform/session/session.h"
#include "platform/testing/line_process.h"

namespace {

constexpr UINT kEcho = 0x0404;  // session_peer answers lParam + 1

// A session_peer child driven through pipes.
class Peer {
 public:
  explicit Peer(const std::string& dir)
      : process_(SESSION_PEER_PATH, {"bench-peer"}, {{"PLATFORM_SESSION_DIR", dir}}) {
    process_.ReadLine();  // ready
    process_.Call("quiet");
    window_ = static_cast<HWND>(std::stoi(process_.Call("window")));
  }
  ~Peer() {
    process_.Call("exit");
    process_.WaitExit();
  }
  HWND window() const { return window_; }

 private:
  LineProcess process_;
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

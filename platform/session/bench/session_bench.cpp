// Speed of messages between processes: a sent message's round trip to
// another process, and a broadcast to ten processes. Each iteration is timed
// on its own so that the median is reported next to the mean. The anchor is
// a raw AF_UNIX ping-pong between two processes (the least any round trip
// costs on this machine), timed before and after the sent messages; the
// ratio of the medians is printed at the end.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    none.queuePosted = [](HWND, UINT, WPARAM, LPARAM, pid_t) {};
    none.deliverSent = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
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

std::vector<double> g_rawMedians, g_sendMedians;

template <typename Call>
double TimeEach(benchmark::State& state, Call call) {
  std::vector<double> micros;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    call();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  return micros[micros.size() / 2];
}

// A child that answers each SOCK_SEQPACKET packet with the same bytes, from
// one thread blocked in recv: what a round trip costs with nothing on top.
void BM_RawUnixPingPong(benchmark::State& state) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(pair[0]);
    char packet[64];
    for (;;) {
      const ssize_t n = recv(pair[1], packet, sizeof packet, 0);
      if (n <= 0 || send(pair[1], packet, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) _exit(0);
    }
  }
  close(pair[1]);
  char packet[32];  // about a Send request's size (header and message)
  std::memset(packet, 7, sizeof packet);
  g_rawMedians.push_back(TimeEach(state, [&] {
    char answer[64];
    if (send(pair[0], packet, sizeof packet, MSG_NOSIGNAL) != sizeof packet ||
        recv(pair[0], answer, sizeof answer, 0) != sizeof packet)
      state.SkipWithError("ping-pong failed");
  }));
  close(pair[0]);
  waitpid(child, nullptr, 0);
}
BENCHMARK(BM_RawUnixPingPong)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void BM_SendRoundTrip(benchmark::State& state) {
  BenchSession bench(1);
  const HWND target = bench.peer(0).window();
  LPARAM value = 0;
  g_sendMedians.push_back(TimeEach(state, [&] {
    LRESULT result = 0;
    if (!session::SendRemote(target, kEcho, 0, value, &result) || result != value + 1)
      state.SkipWithError("send failed");
    ++value;
  }));
}
BENCHMARK(BM_SendRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
// Once more after the sent messages, so that the anchor brackets them.
BENCHMARK(BM_RawUnixPingPong)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return 0;
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double raw = Median(g_rawMedians), sent = Median(g_sendMedians);
  if (raw > 0 && sent > 0)
    std::printf("sent message round trip / raw AF_UNIX ping-pong: %.2f (medians %.1f us / %.1f us)\n", sent / raw,
                sent, raw);
  return 0;
}

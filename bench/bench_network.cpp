// The game server and the game's web client under attack, on loopback only.
//
// - BM_ServerSlowloris: the built game server with 200 slow connections open (20 client
//   addresses, each connection a head that never ends); each iteration is one normal request.
//   Counters `answer_ms` (mean), `worst_ms`, `slow_open` (slow connections still open at the end).
// - BM_ServerFlood/chunked, /headers: one 300 MB chunked body, or header lines for 300 MB;
//   `sent_mb` before the server gave up reading, `server_peak_mb` (its peak resident memory).
// - BM_ServerStopUnderAttack: 200 slow connections, one stalled upload, one client that reads
//   nothing; `stop_ms` from SIGTERM to the exit.
// - BM_GameHostileServer/<mode>: the built game, headless and in real time for 8 s, its server
//   address pointing at a hostile server (tests/support/hostile_server.h) and the bot playing;
//   `peak_mb` of the game, `growth_mb` over the same run with no server at all, `requests`
//   (connections the hostile server saw) and `failed` (requests the game logged as failed).
//
//   build/rel/swarmtail-bench --benchmark_filter='BM_Server|BM_GameHostile'
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/hostile_server.h"
#include "support/raw_connection.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kTimeHead = "POST /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n";
const std::string kVersionGet = "GET /PlimVersion.txt HTTP/1.1\r\nHost: game\r\n";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

fs::path TempPath(const std::string& name) {
  std::random_device rd;
  return fs::temp_directory_path() / ("swarmtail-bench-net-" + std::to_string(rd()) + "-" + name);
}

pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The built game server on a free loopback port, stopped when the object goes.
struct Server {
  pid_t pid = -1;
  int port = 0;
  explicit Server(std::vector<std::string> extra = {}) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> args = {SWARMTAIL_SERVER_BINARY, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid = Spawn(args, out[1], devnull);
    close(out[1]);
    close(devnull);
    std::string line;
    for (auto end = Clock::now() + 10s; Clock::now() < end && line.find('\n') == std::string::npos;) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, size_t(n));
    }
    close(out[0]);
    if (auto colon = line.rfind(':'); colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
  }
  // Peak resident memory so far, MB.
  double PeakMb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
      if (key == "VmHWM:") {
        double kb = 0;
        in >> kb;
        return kb / 1024;
      }
      in.ignore(1 << 12, '\n');
    }
    return 0;
  }
  // SIGTERM and wait (bounded): milliseconds to the exit.
  double Stop() {
    if (pid <= 0) return -1;
    const auto start = Clock::now();
    kill(pid, SIGTERM);
    for (auto end = start + 30s; Clock::now() < end;) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return Ms(Clock::now() - start);
      }
      std::this_thread::sleep_for(1ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return -1;
  }
  ~Server() { Stop(); }
};

std::vector<test::RawConnection> SlowClients(int port, int count, const std::string& net) {
  std::vector<test::RawConnection> slow;
  for (int i = 0; i < count; ++i) {
    slow.emplace_back(port, net + std::to_string(1 + i / 10));
    slow.back().Send(kVersionGet);
  }
  return slow;
}

void BM_ServerSlowloris(benchmark::State& state) {
  Server server;
  if (server.port <= 0) return state.SkipWithError("the game server did not start");
  auto slow = SlowClients(server.port, 200, "127.0.5.");
  double total = 0, worst = 0;
  int n = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    test::RawConnection c(server.port);
    c.Send(kTimeHead + "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
    const std::string answer = c.ReadToEnd(5s);
    const double ms = Ms(Clock::now() - start);
    if (answer.rfind("HTTP/1.1 200", 0) != 0) return state.SkipWithError("a normal request got no answer");
    total += ms, worst = std::max(worst, ms), ++n;
  }
  int open = 0;
  for (auto& s : slow) open += !s.ClosedWithin(0ms);
  state.counters["answer_ms"] = n ? total / n : 0;
  state.counters["worst_ms"] = worst;
  state.counters["slow_open"] = open;
}
BENCHMARK(BM_ServerSlowloris)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ServerFlood(benchmark::State& state) {
  const bool chunked = state.range(0) == 0;
  state.SetLabel(chunked ? "a 300 MB chunked body" : "300 MB of header lines");
  double sentMb = 0, peak = 0;
  for (auto _ : state) {
    Server server;
    if (server.port <= 0) return state.SkipWithError("the game server did not start");
    test::RawConnection c(server.port);
    std::string piece;
    if (chunked) {
      c.Send(kTimeHead + "Transfer-Encoding: chunked\r\n\r\n");
      piece = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    } else {
      c.Send(kVersionGet);
      for (int i = 0; i < 6000; ++i) piece += "X-Line: 1\r\n";
    }
    size_t sent = 0;
    while (sent < (300u << 20) && c.Send(piece, 2s)) sent += piece.size();
    sentMb = double(sent) / (1 << 20);
    peak = server.PeakMb();
  }
  state.counters["sent_mb"] = sentMb;
  state.counters["server_peak_mb"] = peak;
}
BENCHMARK(BM_ServerFlood)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ServerStopUnderAttack(benchmark::State& state) {
  double stopMs = 0;
  for (auto _ : state) {
    Server server;
    if (server.port <= 0) return state.SkipWithError("the game server did not start");
    auto slow = SlowClients(server.port, 200, "127.0.6.");
    test::RawConnection upload(server.port, "127.0.6.30");
    upload.Send(kTimeHead + "Transfer-Encoding: chunked\r\n\r\n64\r\n" + std::string(100, 'x') + "\r\n");
    test::RawConnection deaf(server.port, "127.0.6.31");
    std::string many;
    for (int i = 0; i < 2000; ++i) many += kVersionGet + "\r\n";
    deaf.Send(many, 1s);
    std::this_thread::sleep_for(100ms);
    stopMs = server.Stop();
  }
  state.counters["stop_ms"] = stopMs;
}
BENCHMARK(BM_ServerStopUnderAttack)->Unit(benchmark::kMillisecond)->Iterations(3);

// One headless real-time run of the game against `url` ("" for no server at all): its peak
// memory (MB) and the requests it logged as failed.
struct GameRun {
  double peakMb = 0;
  int failed = 0;
};
GameRun RunGame(const std::string& url) {
  GameRun run;
  const fs::path prefs = TempPath("prefs.sqlite"), log = TempPath("log.txt");
  std::vector<std::string> args = {SWARMTAIL_BINARY, "--headless", "--realtime", "--autoplay", "--seconds", "8",
                                   "--prefs", prefs.string(), "--log", log.string(), "--set",
                                   "server_url=str:" + (url.empty() ? std::string("http://127.0.0.1:1") : url),
                                   "普通过关=int:3"};
  const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = Spawn(args, devnull, devnull);
  close(devnull);
  if (pid <= 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakMb = double(usage.ru_maxrss) / 1024;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) run.failed += line.find("Http请求失败") != std::string::npos;
  std::error_code ec;
  for (const fs::path& p : {prefs, log, fs::path(prefs.string() + "-wal"), fs::path(prefs.string() + "-shm")})
    fs::remove(p, ec);
  return run;
}

void BM_GameHostileServer(benchmark::State& state) {
  using Mode = test::HostileServer::Mode;
  const Mode modes[] = {Mode::EndlessHeaders, Mode::EndlessHeaderLine, Mode::DripHeaders, Mode::DripBody,
                        Mode::EndlessBody, Mode::EndlessChunks, Mode::Silent, Mode::RedirectLoop};
  const char* names[] = {"endless headers", "endless header line", "dripped head", "dripped body",
                         "endless body", "endless chunks", "silence", "redirect loop"};
  const auto i = size_t(state.range(0));
  state.SetLabel(names[i]);
  static const GameRun baseline = RunGame("");
  GameRun run;
  int requests = 0;
  for (auto _ : state) {
    test::HostileServer server(modes[i]);
    run = RunGame(server.url(""));
    requests = server.connections();
  }
  state.counters["peak_mb"] = run.peakMb;
  state.counters["growth_mb"] = run.peakMb - baseline.peakMb;
  state.counters["requests"] = requests;
  state.counters["failed"] = run.failed;
}
BENCHMARK(BM_GameHostileServer)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

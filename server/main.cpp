// swarmtail-server: the game server. It answers the time request of the timed rewards and serves
// the version list of the update check; everything else is 404.
//
//   POST /userapp/v1.Time/checkTime  ->  {"code":1,"data":{"time":<seconds since 1970 UTC>}}
//   GET  /PlimVersion.txt            ->  the --version-file's text (404 when none is given)
//
// Guarantees:
// - It keeps no state between requests: any number of copies can run behind a load balancer.
// - It serves loopback only unless --host says otherwise.
// - Request bodies are bounded (kMaxBody bytes; more gets 413 without being read), every read
//   and write has a time-out, so a slow or hostile client cannot hold a worker for long.
// - One access line per request (UTC time, peer, method, path, status, body length) on standard
//   error and, with --log, appended to that file. Header values are never written.
// - SIGINT and SIGTERM stop it cleanly: the listening socket closes, running requests finish,
//   the exit status is 0.
// - With --port 0 the system picks a free port. Either way, once it listens it prints one line
//   "swarmtail-server listening on http://HOST:PORT" to standard output.
//
// [SECTION] options   [SECTION] access log   [SECTION] main
#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kTimePath = "/userapp/v1.Time/checkTime";
constexpr const char* kVersionPath = "/PlimVersion.txt";
constexpr size_t kMaxBody = 4096;                 // request bodies: the time request sends "{}"
constexpr size_t kMaxVersionFile = 64 * 1024;     // the version list is a few short lines
constexpr time_t kIoTimeoutSeconds = 5;

// ---------------------------------------------------------------------------------------------
// [SECTION] options
// ---------------------------------------------------------------------------------------------
struct Options {
  std::string host = "127.0.0.1";
  int port = 18620;
  std::string versionFile;
  std::string log;
};

const char* kUsage =
    "usage: swarmtail-server [--host ADDRESS] [--port N] [--version-file FILE] [--log FILE]\n"
    "  --host ADDRESS       address to listen on (default 127.0.0.1: loopback only;\n"
    "                       0.0.0.0 serves every network)\n"
    "  --port N             port (default 18620; 0 picks a free one and prints it)\n"
    "  --version-file FILE  the text served at /PlimVersion.txt (default: none, 404)\n"
    "  --log FILE           also append the access lines to FILE\n";

int Bad(const std::string& problem) {
  std::fprintf(stderr, "swarmtail-server: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

std::optional<int> ParsePort(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int p = std::stoi(s);
  if (p > 65535) return std::nullopt;
  return p;
}

// Reads the version file whole; false (with a reason) when it cannot be served.
bool ReadVersionFile(const std::string& path, std::string& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return why = "cannot read the version file " + path, false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > kMaxVersionFile)
    return why = "the version file " + path + " is larger than " + std::to_string(kMaxVersionFile) + " bytes", false;
  out = std::move(text);
  return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] access log
// ---------------------------------------------------------------------------------------------
class AccessLog {
 public:
  bool Open(const std::string& path) {
    file_.open(path, std::ios::app);
    return bool(file_);
  }
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::cerr << text << '\n';
    if (file_.is_open()) file_ << text << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
  std::ofstream file_;
};

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

// Paths are written as they came but with control characters escaped, so a request cannot
// forge further log lines.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] main
// ---------------------------------------------------------------------------------------------
int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--host") {
      if (!value(o.host) || o.host.empty()) return Bad("--host needs an address");
    } else if (a == "--port") {
      if (!value(v)) return Bad("--port needs a number");
      auto p = ParsePort(v);
      if (!p) return Bad("--port needs a number from 0 to 65535, not \"" + v + "\"");
      o.port = *p;
    } else if (a == "--version-file") {
      if (!value(o.versionFile) || o.versionFile.empty()) return Bad("--version-file needs a file");
    } else if (a == "--log") {
      if (!value(o.log) || o.log.empty()) return Bad("--log needs a file");
    } else {
      return Bad("unknown option " + a);
    }
  }

  std::optional<std::string> versionList;
  if (!o.versionFile.empty()) {
    std::string text, why;
    if (!ReadVersionFile(o.versionFile, text, why)) return Bad(why);
    versionList = std::move(text);
  }
  AccessLog log;
  if (!o.log.empty() && !log.Open(o.log)) return Bad("cannot write the log file " + o.log);

  // SIGINT and SIGTERM are taken by one waiting thread (blocked everywhere else, so the
  // server's workers never see them) which stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  server.set_payload_max_length(kMaxBody);
  server.set_read_timeout(kIoTimeoutSeconds, 0);
  server.set_write_timeout(kIoTimeoutSeconds, 0);
  server.set_keep_alive_timeout(kIoTimeoutSeconds);
  server.set_keep_alive_max_count(100);

  server.Post(kTimePath, [](const httplib::Request&, httplib::Response& res) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    res.set_content("{\"code\":1,\"data\":{\"time\":" + std::to_string(now) + "}}", "application/json");
  });
  server.Get(kVersionPath, [&versionList](const httplib::Request&, httplib::Response& res) {
    if (!versionList) {
      res.status = 404;
      return;
    }
    res.set_content(*versionList, "text/plain; charset=utf-8");
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain");
  });
  server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
    log.Line(UtcNow() + " " + req.remote_addr + " \"" + Printable(req.method) + " " + Printable(req.path) + "\" " +
             std::to_string(res.status) + " " + std::to_string(res.body.size()));
  });

  int port = o.port;
  if (port == 0) {
    port = server.bind_to_any_port(o.host);
    if (port <= 0) return std::fprintf(stderr, "swarmtail-server: cannot listen on %s\n", o.host.c_str()), 1;
  } else if (!server.bind_to_port(o.host, port)) {
    std::fprintf(stderr, "swarmtail-server: cannot listen on %s:%d (in use, or not an address of this machine)\n",
                 o.host.c_str(), port);
    return 1;
  }

  std::atomic<bool> stopped{false}, listenEnded{false};
  std::thread stopper([&server, &stopped, &listenEnded, stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    stopped = true;
    // a signal that comes before the accept loop runs would find nothing to stop: wait for it
    while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  });

  std::printf("swarmtail-server listening on http://%s:%d\n", o.host.c_str(), port);
  std::fflush(stdout);
  log.Line(UtcNow() + " listening on " + o.host + ":" + std::to_string(port));
  const bool ok = server.listen_after_bind();
  listenEnded = true;
  // listening ended without a stop signal (a failure): wake the waiting thread to join it
  if (!stopped) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  log.Line(UtcNow() + (ok ? " stopped" : " stopped: the listening socket failed"));
  return ok ? 0 : 1;
}

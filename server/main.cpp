// swarmtail-server: the game server. It answers the time request of the timed rewards and serves
// the version list of the update check; with --web it also serves the web page's files (one
// process for the page and its server, same origin); everything else is 404.
//
//   POST /userapp/v1.Time/checkTime  ->  {"code":1,"data":{"time":<seconds since 1970 UTC>}}
//   GET  /PlimVersion.txt            ->  the --version-file's text (404 when none is given)
//   GET  /<file>                     ->  a file of the --web folder (static_files.h)
//
// A page served from elsewhere may call the API only from an origin named with --allow-origin
// (service.h: CORS).
//
// Guarantees:
// - It keeps no state between requests: any number of copies can run behind a load balancer.
// - It serves loopback only unless --host says otherwise.
// - It holds against slow and hostile clients (service.h says how): bounded request heads and
//   bodies, a deadline for every request, connection limits in total and per address.
// - One access line per request on standard error and, with --log, appended to that file.
// - SIGINT and SIGTERM stop it at once, whatever the clients are doing: every connection is
//   closed, the exit status is 0.
// - A port already in use, an address not of this machine, or a version file that is not a
//   regular file of at most 64 KB ends it with one line and status 2 before it serves.
// - With --port 0 the system picks a free port. Either way, once it listens it prints one line
//   "swarmtail-server listening on http://HOST:PORT" to standard output.
//
// [SECTION] options   [SECTION] version file   [SECTION] access log   [SECTION] listening
// [SECTION] main
#include <fcntl.h>
#include <netdb.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "service.h"
#include "static_files.h"

namespace {

constexpr size_t kMaxVersionFile = 64 * 1024;  // the version list is a few short lines

// ---------------------------------------------------------------------------------------------
// [SECTION] options
// ---------------------------------------------------------------------------------------------
struct Options {
  std::string host = "127.0.0.1";
  int port = 18620;
  std::string versionFile;
  std::string log;
  server::Limits limits;
  server::Site site;
};

const char* kUsage =
    "usage: swarmtail-server [--host ADDRESS] [--port N] [--version-file FILE] [--log FILE]\n"
    "                        [--web DIR] [--allow-origin ORIGIN ...]\n"
    "                        [--max-connections N] [--max-per-address N] [--request-timeout S]\n"
    "  --host ADDRESS         address to listen on (default 127.0.0.1: loopback only;\n"
    "                         0.0.0.0 serves every network)\n"
    "  --port N               port (default 18620; 0 picks a free one and prints it)\n"
    "  --version-file FILE    the text served at /PlimVersion.txt (default: none, 404)\n"
    "  --log FILE             also append the access lines to FILE\n"
    "  --web DIR              also serve the files of DIR (the web build's page, build/web):\n"
    "                         GET / is DIR/index.html\n"
    "  --allow-origin ORIGIN  let a page from ORIGIN (e.g. http://127.0.0.1:8620) call the API\n"
    "                         across origins (CORS); repeat for more; none by default\n"
    "  --max-connections N    open connections in all (default 512)\n"
    "  --max-per-address N    open connections from one client address (default 32;\n"
    "                         0: no limit, for a server behind a reverse proxy)\n"
    "  --request-timeout S    seconds a request may take in all, from the connection's start\n"
    "                         or the previous answer to its own answer (default 10)\n";

// A bad command line: the problem and the usage.
int Bad(const std::string& problem) {
  std::fprintf(stderr, "swarmtail-server: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Something the command line names cannot be used: one line.
int Cannot(const std::string& problem) {
  std::fprintf(stderr, "swarmtail-server: %s\n", problem.c_str());
  return 2;
}

std::optional<long> ParseNumber(const std::string& s, long max) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long n = std::stol(s);
  if (n > max) return std::nullopt;
  return n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] version file
// ---------------------------------------------------------------------------------------------
// Reads the version file; false (with a reason) when it cannot be served. Its kind and size are
// checked before anything is read, so a folder, a device or a huge file is refused at once.
bool ReadVersionFile(const std::string& path, std::string& out, std::string& why) {
  // non-blocking, so a named pipe with no writer does not hold the start-up
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return why = "cannot read the version file " + path + " (" + std::strerror(errno) + ")", false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    why = "cannot read the version file " + path + " (" + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    ok = false, why = "the version file " + path + " is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    ok = false, why = "the version file " + path + " is not a regular file";
  } else if (st.st_size > off_t(kMaxVersionFile)) {
    ok = false, why = "the version file " + path + " is larger than " + std::to_string(kMaxVersionFile) + " bytes";
  }
  std::string text;
  if (ok) {
    // read at most one byte past the bound: a file that grew since fstat is caught too
    char buf[4096];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false, why = "cannot read the version file " + path + " (" + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      text.append(buf, size_t(n));
      if (text.size() > kMaxVersionFile) {
        ok = false;
        why = "the version file " + path + " is larger than " + std::to_string(kMaxVersionFile) + " bytes";
        break;
      }
    }
  }
  close(fd);
  if (ok) out = std::move(text);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] access log
// ---------------------------------------------------------------------------------------------
class AccessLog {
 public:
  bool Open(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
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

// ---------------------------------------------------------------------------------------------
// [SECTION] listening
// ---------------------------------------------------------------------------------------------
// Binds and listens on host:port. The port is never shared: SO_REUSEADDR lets a restarted server
// take its port back from connections still closing, but unlike SO_REUSEPORT it does not let a
// second server listen beside a running one. Returns the socket, or -1 with a reason.
int Listen(const std::string& host, int& port, std::string& why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string where = host + ":" + std::to_string(port);
  if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0 || !found) {
    why = "cannot listen on " + where + ": " + (rc ? gai_strerror(rc) : "no such address");
    return -1;
  }
  const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  int err = 0;
  if (fd < 0) {
    err = errno;
  } else {
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, found->ai_addr, found->ai_addrlen) != 0 || listen(fd, 1024) != 0) err = errno;
  }
  freeaddrinfo(found);
  if (err) {
    if (fd >= 0) close(fd);
    if (err == EADDRINUSE)
      why = "cannot listen on " + where + ": the port is already in use";
    else if (err == EADDRNOTAVAIL)
      why = "cannot listen on " + where + ": not an address of this machine";
    else
      why = "cannot listen on " + where + ": " + std::strerror(err);
    return -1;
  }
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) == 0)
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Every connection takes a descriptor: raise the soft limit as far as allowed and keep the
// connection limit inside it.
unsigned FitToDescriptors(unsigned wanted) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return wanted;
  if (r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
    getrlimit(RLIMIT_NOFILE, &r);
  }
  const rlim_t room = r.rlim_cur > 64 ? r.rlim_cur - 64 : 1;
  return rlim_t(wanted) > room ? unsigned(room) : wanted;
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
      auto p = ParseNumber(v, 65535);
      if (!p) return Bad("--port needs a number from 0 to 65535, not \"" + v + "\"");
      o.port = int(*p);
    } else if (a == "--version-file") {
      if (!value(o.versionFile) || o.versionFile.empty()) return Bad("--version-file needs a file");
    } else if (a == "--log") {
      if (!value(o.log) || o.log.empty()) return Bad("--log needs a file");
    } else if (a == "--web") {
      if (!value(o.site.webFolder) || o.site.webFolder.empty()) return Bad("--web needs a folder");
    } else if (a == "--allow-origin") {
      if (!value(v)) return Bad("--allow-origin needs an origin");
      auto origin = server::NormalOrigin(v);
      if (!origin)
        return Bad("--allow-origin needs an origin: http:// or https://, a host and maybe a port, nothing after, not \"" + v + "\"");
      o.site.allowedOrigins.push_back(*origin);
    } else if (a == "--max-connections" || a == "--max-per-address" || a == "--request-timeout") {
      if (!value(v)) return Bad(a + " needs a number");
      const bool perAddress = a == "--max-per-address";
      const long max = a == "--request-timeout" ? 3600 : 100000;
      auto n = ParseNumber(v, max);
      if (!n || (!perAddress && *n == 0))
        return Bad(a + " needs a number from " + (perAddress ? "0" : "1") + " to " + std::to_string(max) + ", not \"" + v + "\"");
      (a == "--max-connections" ? o.limits.maxConnections
       : perAddress             ? o.limits.maxPerAddress
                                : o.limits.requestSeconds) = unsigned(*n);
    } else {
      return Bad("unknown option " + a);
    }
  }

  std::optional<std::string> versionList;
  if (!o.versionFile.empty()) {
    std::string text, why;
    if (!ReadVersionFile(o.versionFile, text, why)) return Cannot(why);
    versionList = std::move(text);
  }
  if (!o.site.webFolder.empty()) {
    server::StaticFiles files;
    std::string why;
    if (!files.Open(o.site.webFolder, why)) return Cannot(why);
  }
  AccessLog log;
  if (!o.log.empty() && !log.Open(o.log)) return Cannot("cannot write the log file " + o.log);
  o.limits.maxConnections = FitToDescriptors(o.limits.maxConnections);

  // SIGINT and SIGTERM are taken by one waiting thread (blocked everywhere else) which asks the
  // event loop to stop; the loop looks at least every 50 ms.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  int port = o.port;
  std::string why;
  const int listenFd = Listen(o.host, port, why);
  if (listenFd < 0) return Cannot(why);
  server::Service service(listenFd, o.limits, std::move(versionList), o.site, [&log](const std::string& line) { log.Line(line); });
  if (!service.ok()) return Cannot(service.error());

  std::atomic<bool> stopped{false}, ended{false};
  std::thread stopper([&stopped, &ended, stopSignals] {
    int sig = 0;
    while (!ended) {
      // a bounded wait, so the thread also ends when the loop ends by itself
      timespec tick{0, 100 * 1000 * 1000};
      siginfo_t info{};
      sig = sigtimedwait(&stopSignals, &info, &tick);
      if (sig == SIGINT || sig == SIGTERM) {
        stopped = true;
        return;
      }
    }
  });

  std::printf("swarmtail-server listening on http://%s:%d\n", o.host.c_str(), port);
  std::fflush(stdout);
  log.Line(UtcNow() + " listening on " + o.host + ":" + std::to_string(port));
  service.Run([&stopped] { return stopped.load(); });
  ended = true;
  stopper.join();
  log.Line(UtcNow() + " stopped");
  return 0;
}

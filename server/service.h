// The game server's HTTP service: one event loop (libmicrohttpd over epoll) that answers the
// time request and the version list, and holds against hostile clients.
//
// Guarantees:
// - A slow client costs a socket, never a worker: one thread serves every connection, so normal
//   clients are answered while hundreds of slow ones are open.
// - Every request has a whole-request deadline (Limits::requestSeconds from the connection's
//   start or the previous answer, whatever the client sends in between); past it the connection
//   gets a 408 when nothing was answered yet and is closed. Idle keep-alive connections close after
//   kIdleTimeout.
// - Connections are limited in total and per client address (Limits); past a limit a new
//   connection is closed at once.
// - The header block is bounded in size (kHeaderMemory) and count (kMaxHeaders): 431. Bodies are
//   bounded however they are framed: a Content-Length over kMaxBody gets 413 before any of the
//   body is read (and no "100 Continue"); a chunked body is refused with 413 once it passes the
//   bound. Ambiguous framing (Content-Length with Transfer-Encoding, two Content-Lengths, a
//   transfer coding other than chunked) gets 400.
// - Range requests are ignored (the whole text is sent once); pipelined requests are answered in
//   order.
// - One access line per request (UTC time, peer address, method and path, status, body length),
//   the refused and timed-out ones included; header values are never written.
// - With a page folder (Site::webFolder) every other GET or HEAD is a file from that folder
//   (static_files.h says which ones); other methods there get 405. A file's answer may take
//   longer than the request deadline to send: kMinSendBytesPerSecond more seconds per byte, so a
//   slow phone gets the whole page while a client that stops reading is still cut off.
// - Cross-origin calls (CORS) are answered only for the origins named (Site::allowedOrigins),
//   never for any origin and never with credentials: an API answer to such an origin carries
//   "Access-Control-Allow-Origin: <that origin>" and "Vary: Origin"; a preflight (OPTIONS with
//   Access-Control-Request-Method) of an API path from such an origin, for that path's method,
//   gets 204 with the methods and the game's request headers (Content-Type, Token); any other
//   preflight gets 403. Same-origin pages (the page folder's) need none of this.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MHD_Daemon;

namespace server {

inline constexpr const char* kTimePath = "/userapp/v1.Time/checkTime";
inline constexpr const char* kVersionPath = "/PlimVersion.txt";
inline constexpr size_t kMaxBody = 4096;           // request bodies: the time request sends "{}"
inline constexpr size_t kHeaderMemory = 16 * 1024;  // a connection's whole request head
inline constexpr unsigned kMaxHeaders = 64;
inline constexpr unsigned kIdleTimeoutSeconds = 5;
inline constexpr unsigned kMinSendBytesPerSecond = 32 * 1024;
inline constexpr unsigned kPreflightMaxAgeSeconds = 600;

struct Limits {
  unsigned maxConnections = 512;  // open connections in all
  unsigned maxPerAddress = 32;    // open connections from one client address; 0: no limit
  unsigned requestSeconds = 10;   // the whole-request deadline
};

// What the service offers besides its API.
struct Site {
  std::string webFolder;                    // the page's files ("": none)
  std::vector<std::string> allowedOrigins;  // pages elsewhere that may call the API, as NormalOrigin gives them
};

// An origin as a browser sends it ("http://127.0.0.1:8620": scheme and host lower-case, a
// default port dropped), or nullopt when `text` is not an http(s) origin (a path, "*", "null",
// user info or a bad port).
std::optional<std::string> NormalOrigin(std::string_view text);

class Service {
 public:
  using LogLine = std::function<void(const std::string&)>;
  // listenFd: a bound, listening socket; the service takes it over.
  Service(int listenFd, Limits limits, std::optional<std::string> versionList, Site site, LogLine log);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Whether the event loop could be set up (a reason in error() when not).
  bool ok() const { return daemon_ != nullptr; }
  const std::string& error() const { return error_; }
  // Runs until stopRequested() returns true (asked at least every 50 ms), then closes every
  // connection at once.
  void Run(const std::function<bool()>& stopRequested);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  MHD_Daemon* daemon_ = nullptr;
  std::string error_;
};

}  // namespace server

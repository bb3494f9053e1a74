// A hostile HTTP server on loopback for the game's web client: it answers every connection in
// one bad way (headers without end, a body dripped a byte at a time, silence, a redirect loop,
// ...) until the client gives up or the server goes. Each connection is served on its own
// thread; every send is bounded, so it never blocks its own stop.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class HostileServer {
 public:
  enum class Mode {
    EndlessHeaders,     // a status line, then header lines for ever
    EndlessHeaderLine,  // a status line, then one header line that never ends
    DripHeaders,        // a valid head, one byte every 200 ms
    DripBody,           // a valid head (Content-Length 1000), then the body one byte every 200 ms
    EndlessBody,        // a head without a length, then a body for ever
    EndlessChunks,      // a chunked body for ever
    Silent,             // reads the request and never answers
    RedirectLoop,       // 302 to the same path, for ever
  };
  explicit HostileServer(Mode mode);
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string url(const std::string& path = "/userapp/v1.Time/checkTime") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connections() const { return connections_; }
  // Bytes sent to clients so far.
  long long bytesSent() const { return bytesSent_; }

 private:
  void Serve(int fd);
  Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<long long> bytesSent_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
};

}  // namespace test

/*
 * Listens on a loopback port the system picks and gives each client the bad answer chosen by the
 * mode. An acceptor thread starts one worker per connection; the worker reads the request head,
 * then sends through SendAll until the client goes or the case ends. The loops of all threads
 * watch stop_ and wait only in short slices, which lets the destructor join them.
 */
#include "support/hostile_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace test {
namespace {
using namespace std::chrono_literals;

// Sends all of s unless the client goes or the server stops; false then.
bool SendAll(int fd, const std::string& s, const std::atomic<bool>& stop, std::atomic<long long>& sent) {
  size_t at = 0;
  while (at < s.size()) {
    if (stop) return false;
    pollfd p{fd, POLLOUT, 0};
    // A client that stops reading fills the socket buffer. Waiting at most 100 ms at a time brings
    // the loop back to the stop check.
    if (poll(&p, 1, 100) <= 0) continue;
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE could
    // end the whole test program.
    const ssize_t n = send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    at += size_t(n);
    sent += n;
  }
  return true;
}

// Reads the request's head (bounded) so the client's send completes.
void ReadHead(int fd, const std::atomic<bool>& stop) {
  std::string head;
  // A client that sends no complete head holds the worker for 2 s at most, and then the answer
  // starts anyway.
  for (auto end = std::chrono::steady_clock::now() + 2s; !stop && std::chrono::steady_clock::now() < end;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) return;
    head.append(buf, size_t(n));
    if (head.find("\r\n\r\n") != std::string::npos || head.size() > 65536) return;
  }
}

// Sleeps in 10 ms steps, so even the 60 s pause of Silent ends soon after stop_ is set.
void Pause(const std::atomic<bool>& stop, std::chrono::milliseconds d) {
  for (auto end = std::chrono::steady_clock::now() + d; !stop && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(10ms);
}

}  // namespace

HostileServer::HostileServer(Mode mode) : mode_(mode) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  // On failure port_ stays 0 and no thread starts; the destructor copes with both that and a
  // socket that was never opened.
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd_, 64) != 0)
    return;
  socklen_t len = sizeof a;
  // The bind used port 0, which lets the system choose, so the real port has to be read back for
  // url().
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connections_;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
  });
}

HostileServer::~HostileServer() {
  // The order matters: once the acceptor is joined no worker can be added, so workers_ is walked
  // without the lock. The listening socket is closed last because the acceptor polls it.
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  for (auto& w : workers_) w.join();
  if (listenFd_ >= 0) close(listenFd_);
}

void HostileServer::Serve(int fd) {
  ReadHead(fd, stop_);
  auto send = [&](const std::string& s) { return SendAll(fd, s, stop_, bytesSent_); };
  const std::string pad(1000, 'a');
  switch (mode_) {
    case Mode::EndlessHeaders:
      if (!send("HTTP/1.1 200 OK\r\n")) return;
      for (long i = 0; send("X-Pad-" + std::to_string(i) + ": " + pad + "\r\n"); ++i) {}
      return;
    case Mode::EndlessHeaderLine:
      if (!send("HTTP/1.1 200 OK\r\nX-Long: ")) return;
      while (send(pad)) {}
      return;
    case Mode::DripHeaders: {
      // The head is 1061 bytes, so at one byte every 200 ms it takes about 212 s. A timeout that
      // starts afresh with each byte would not cut it short.
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Slow: " + pad + "\r\n\r\n";
      for (char c : head) {
        if (!send(std::string(1, c))) return;
        Pause(stop_, 200ms);
      }
      return;
    }
    case Mode::DripBody:
      if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n")) return;
      for (int i = 0; i < 1000 && send("x"); ++i) Pause(stop_, 200ms);
      return;
    case Mode::EndlessBody:
      if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")) return;
      while (send(pad)) {}
      return;
    case Mode::EndlessChunks:
      if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
      // 3e8 is hexadecimal for 1000, the length of pad, and must change with it. The zero-length
      // chunk that would end the body is never sent.
      while (send("3e8\r\n" + pad + "\r\n")) {}
      return;
    case Mode::Silent:
      Pause(stop_, 60s);
      return;
    // The empty body's Content-Length of 0 shows where each answer ends, so the client can send
    // its next request on this connection, and ReadHead waits for it.
    case Mode::RedirectLoop:  // on the same connection while the client keeps it
      while (send("HTTP/1.1 302 Found\r\nLocation: " + url() + "\r\nContent-Length: 0\r\n\r\n")) ReadHead(fd, stop_);
      return;
  }
}

}  // namespace test

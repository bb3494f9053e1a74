/*
 * Wraps one TCP socket whose sends and reads work against a deadline. Each of them fixes an end
 * time once, then alternates poll, given the time left, with a non-blocking send or recv, so many
 * small pieces cannot stretch the limit. An fd_ of -1 means not connected, and the methods then
 * return without waiting.
 */
#include "support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace test {
namespace {
using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever": 20 ms past the end gives
// 0, not -20.
int MsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : int(left);
}
}  // namespace

RawConnection::RawConnection(int port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (!from.empty()) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    // The local port is left at 0 for the system to choose; only the address is fixed. If it
    // cannot be bound, the object ends up not connected.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      Close();
      return;
    }
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Close();
}

RawConnection::~RawConnection() { Close(); }

// The source gives up the descriptor, so that just one of the two objects closes it.
RawConnection::RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

void RawConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool RawConnection::Send(std::string_view data, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (fd_ >= 0 && !data.empty()) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0) return false;
    const ssize_t n = send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    data.remove_prefix(size_t(n));
  }
  // Empty data sends nothing, and the result then only says whether there is a socket.
  return fd_ >= 0;
}

std::string RawConnection::ReadToEnd(std::chrono::milliseconds limit) {
  std::string out;
  const auto end = Clock::now() + limit;
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0) break;
    char buf[16384];
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // The peer's close and a socket error both end the read, and what came before is still
    // returned.
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

std::string RawConnection::ReadAnswers(int count, std::chrono::milliseconds limit) {
  std::string out;
  const auto end = Clock::now() + limit;
  // Walks the answers from the start of out after each read. With "HTTP/1.1 200 OK",
  // "Content-Length: 5" and the body "hello", the blank line is found at 34, so the answer ends at
  // 34 + 4 + 5 = 43; with 42 bytes read it is not yet whole.
  auto whole = [&] {
    size_t at = 0;
    for (int i = 0; i < count;) {
      const size_t head = out.find("\r\n\r\n", at);
      if (head == std::string::npos) return false;
      const size_t length = out.find("Content-Length: ", at);
      // The length counts only if it stands before this head's end, else it belongs to a later
      // answer or a body; without one the body is taken as empty. 16 is the length of
      // "Content-Length: ".
      const size_t n = length != std::string::npos && length < head ? std::strtoul(out.c_str() + length + 16, nullptr, 10) : 0;
      if (out.compare(at, 10, "HTTP/1.1 1") != 0) ++i;  // an interim answer (100 Continue) is not counted
      at = head + 4 + n;
      if (at > out.size()) return false;
    }
    return true;
  };
  while (fd_ >= 0 && !whole()) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0) break;
    char buf[16384];
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(end)) <= 0) return false;
    char buf[4096];
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A reset counts as closed just as an orderly end does. Received bytes only send the loop
    // round again, under the same deadline.
    if (n <= 0) return true;
  }
  return true;
}

}  // namespace test

// A raw TCP client on loopback for tests that play a hostile or careless client: it connects
// from a chosen loopback address (all of 127.0.0.0/8 reaches this machine, so one test can be
// many clients), sends bytes exactly as given and reads whatever comes back. Every wait is
// bounded.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace test {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port, from `from` (a 127.x.y.z address) when it is not empty.
  explicit RawConnection(int port, const std::string& from = "");
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&&) = delete;
  RawConnection(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Sends all of data within limit; false when the peer closed or reset the connection first
  // (or the limit passed).
  bool Send(std::string_view data, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Reads until the peer closes the connection or limit passes; everything read.
  std::string ReadToEnd(std::chrono::milliseconds limit);
  // Reads until `count` whole HTTP answers have come (interim 1xx answers not counted; a body
  // is as long as its Content-Length), or the end, or limit.
  std::string ReadAnswers(int count, std::chrono::milliseconds limit);
  // Whether the peer closes the connection within limit (what it sends before is dropped).
  bool ClosedWithin(std::chrono::milliseconds limit);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace test

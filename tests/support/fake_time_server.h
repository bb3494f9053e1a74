// A small in-process stand-in for the game server, for the replies the real one never gives:
// a chosen time, another code, garbage, a status 500, megabytes, or an answer 5 s late. It
// counts the time requests it got.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace test {

class FakeTimeServer {
 public:
  enum class Mode { Time, CodeZero, NotJson, NoData, TimeNotInteger, Status500, Megabytes, Slow };
  FakeTimeServer();
  ~FakeTimeServer();
  FakeTimeServer(const FakeTimeServer&) = delete;
  FakeTimeServer& operator=(const FakeTimeServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetMode(Mode m) { mode_ = m; }
  void SetTime(int64_t t) { time_ = t; }
  int64_t time() const { return time_; }
  int requests() const { return requests_; }
  // The last request's body and "Token" header (absent: "<absent>").
  std::string lastBody() const;
  std::string lastToken() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Mode> mode_{Mode::Time};
  std::atomic<int64_t> time_{1'700'000'000};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::string lastBody_, lastToken_;
};

}  // namespace test

/*
 * Answers one POST route on a loopback port from a background thread, in a way the test picks. The
 * handler records the request's body and token under the mutex, counts it, and lets the current
 * mode choose the reply. Mode and time are atomics read during the request, so a test can change
 * them between requests without a restart.
 */
#include "support/fake_time_server.h"

#include <httplib.h>

#include <chrono>

namespace test {

FakeTimeServer::FakeTimeServer() : server_(std::make_unique<httplib::Server>()) {
  server_->Post("/userapp/v1.Time/checkTime", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      lastBody_ = req.body;
      lastToken_ = req.has_header("Token") ? req.get_header_value("Token") : "<absent>";
    }
    ++requests_;
    const std::string t = std::to_string(time_.load());
    switch (mode_.load()) {
      case Mode::Time: res.set_content("{\"code\":1,\"data\":{\"time\":" + t + "}}", "application/json"); break;
      case Mode::CodeZero: res.set_content("{\"code\":0,\"data\":{\"time\":" + t + "}}", "application/json"); break;
      case Mode::NotJson: res.set_content("<html>busy</html>", "text/html"); break;
      case Mode::NoData: res.set_content("{\"code\":1}", "application/json"); break;
      case Mode::TimeNotInteger:
        res.set_content("{\"code\":1,\"data\":{\"time\":\"" + t + "\"}}", "application/json");
        break;
      case Mode::Status500:
        res.status = 500;
        res.set_content("{\"code\":1,\"data\":{\"time\":" + t + "}} but the server broke", "text/plain");
        break;
      case Mode::Megabytes:
        // 4 << 20 is 4,194,304 bytes of padding in front of which the time still stands
        // well-formed.
        res.set_content("{\"code\":1,\"data\":{\"time\":" + t + "},\"pad\":\"" + std::string(4 << 20, 'x') + "\"}",
                        "application/json");
        break;
      case Mode::Slow: {
        std::unique_lock lock(mutex_);
        // The wait gives up the mutex, so lastBody() and lastToken() still work meanwhile. It ends
        // after 5 s or once release_ is set, even if that happened before the wait began.
        released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
        res.set_content("{\"code\":1,\"data\":{\"time\":" + t + "}}", "application/json");
        break;
      }
    }
  });
  // Binding comes before the thread starts, so port_ is known by the time the constructor returns
  // and url() is usable.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeTimeServer::~FakeTimeServer() {
  {
    // Slow replies are released before the stop; otherwise the join could wait out their 5 s.
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
  server_->stop();
  thread_.join();
}

std::string FakeTimeServer::lastBody() const {
  std::lock_guard lock(mutex_);
  return lastBody_;
}
std::string FakeTimeServer::lastToken() const {
  std::lock_guard lock(mutex_);
  return lastToken_;
}

}  // namespace test

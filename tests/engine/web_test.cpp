/*
 * Sends requests through eng::Web to an httplib server in the same process and checks the response
 * objects and callbacks. The server answers on its own threads while the test thread drives
 * frames, because an answer reaches its response object and callback when a frame runs. WaitUntil
 * therefore runs frames as it waits, while WaitWorkerDone runs none, so a finished answer can be
 * seen still undelivered. TearDown depends on frames too: it releases the blocked handler and
 * drains the requests before it stops the server.
 */
#include "engine/web.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/object.h"
#include "support/headless.h"

namespace {
using namespace std::chrono_literals;

// Shared by the probe and a callback to record which ran first. It outlives a test, so SetUp
// empties it.
std::vector<std::string> g_order;

struct UpdateProbe : eng::Component {
  void Update() override { g_order.push_back("update"); }
};

// A local server on 127.0.0.1 for the duration of a test.
class WebTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    g_order.clear();
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello token=" + req.get_header_value("Token") + " q=" + req.get_param_value("q"),
                      "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
      // The brackets tell an empty token, "[]", from a header that was not sent, "absent".
      res.set_header("X-Seen-Token", req.has_header("Token") ? "[" + req.get_header_value("Token") + "]" : "absent");
      res.set_content(req.body, "application/json");
    });
    // The body is 3145728 bytes, 48 times the 65536-byte bound that the length test sets.
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 * 1024 * 1024, 'x'), "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server broke", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back until TearDown sets release_, for at most 5 s, far past the client's
      // 0.3 s time-out. The predicate keeps a release made before the wait from being missed.
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 5s, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Binding before the thread starts means port_ is known, and Url is right, before the first
    // request.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  void TearDown() override {
    {
      // The flag changes under the mutex, so the handler cannot test it, miss the notify and sleep
      // on for the rest of its 5 s.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    // let every request of the test end before the server goes away
    WaitUntil([] { return eng::Web::InFlight() == 0; });
    // Stopping makes listen_after_bind return, which lets the join finish. A std::thread destroyed
    // while still joinable would end the program.
    server_.stop();
    thread_.join();
    Headless::TearDown();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Runs frames until cond holds (bounded, so a broken request fails the test instead of hanging).
  static bool WaitUntil(const std::function<bool()>& cond) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (cond()) return true;
      eng::RunFrame(1.f / 60.f);
      std::this_thread::sleep_for(1ms);
    }
    // The last frame may have met the condition just as the time ran out, so it is tested once
    // more.
    return cond();
  }
  // Waits for n finished requests without running a frame, so their answers stay undelivered for
  // the caller to inspect.
  static bool WaitWorkerDone(int n) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (eng::Web::ReadyForDelivery() >= n) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST_F(WebTest, GetAndPostCarryHeadersAndBodies) {
  int calls = 0;
  // The escaped bytes are the UTF-8 form of 小. The server decodes the parameter before it answers,
  // so the body shows the plain character.
  auto get = eng::Web::Get(Url("/hello?q=%E5%B0%8F"), {{"Token", "abc"}}, [&](const eng::Web::Response&) { ++calls; });
  auto post = eng::Web::Post(Url("/echo"), "{}", {{"Content-Type", "application/json"}, {"Token", "t-1"}},
                             [&](const eng::Web::Response&) { ++calls; });
  // Sent without a callback, so calls ends at 2 although three requests finish.
  auto broken = eng::Web::Get(Url("/broken"));
  ASSERT_TRUE(WaitUntil([&] { return get->done && post->done && broken->done; }));
  EXPECT_EQ(calls, 2);

  EXPECT_FALSE(get->networkError) << get->error;
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, "hello token=abc q=小");

  EXPECT_FALSE(post->networkError) << post->error;
  EXPECT_EQ(post->status, 201);
  EXPECT_EQ(post->body, "{}");
  auto header = [](const eng::Web::Response& r, const std::string& name) {
    for (auto& [n, v] : r.headers)
      if (n == name) return v;
    return std::string("<absent>");
  };
  EXPECT_EQ(header(*post, "X-Seen-Type"), "application/json");
  EXPECT_EQ(header(*post, "X-Seen-Token"), "[t-1]");

  // an HTTP error status is an answer, not a network failure
  EXPECT_FALSE(broken->networkError);
  EXPECT_EQ(broken->status, 500);
  EXPECT_EQ(broken->body, "server broke");
  EXPECT_TRUE(broken->error.empty());
}

TEST_F(WebTest, AnAnswerLongerThanItsBoundFailsAndKeepsNothing) {
  auto send = [&](const std::string& path, const std::string& method) {
    eng::Web::Request r;
    r.method = method;
    r.url = Url(path);
    r.body = "{}";
    r.headers = {{"Content-Type", "application/json"}, {"Token", "k"}};
    // 64 * 1024 is 65536, the number the error text has to name.
    r.maxBodyBytes = 64 * 1024;
    return eng::Web::Send(r);
  };
  auto huge = send("/huge", "GET");
  auto fine = send("/echo", "POST");
  auto broken = send("/broken", "GET");
  ASSERT_TRUE(WaitUntil([&] { return huge->done && fine->done && broken->done; }));
  EXPECT_TRUE(huge->networkError);
  EXPECT_NE(huge->error.find("longer than 65536 bytes"), std::string::npos) << huge->error;
  // The part received before the bound was passed must not be left in the response.
  EXPECT_TRUE(huge->body.empty());
  // within the bound the request is as without one: the body, its type and headers arrive
  EXPECT_FALSE(fine->networkError) << fine->error;
  EXPECT_EQ(fine->status, 201);
  EXPECT_EQ(fine->body, "{}");
  bool sawType = false;
  for (auto& [n, v] : fine->headers) sawType |= n == "X-Seen-Type" && v == "application/json";
  EXPECT_TRUE(sawType);
  EXPECT_EQ(broken->status, 500);
  EXPECT_EQ(broken->body, "server broke");
}

TEST_F(WebTest, AnswersAreDeliveredOnlyAtTheStartOfAFrame) {
  eng::CreateGameObject("Probe")->AddComponent<UpdateProbe>();
  Frames(1);  // the probe has started
  // Drops the "update" entries of the frame above, so the log starts with the request.
  g_order.clear();

  std::thread::id caller;
  auto r = eng::Web::Get(Url("/hello"), {}, [&](const eng::Web::Response& answer) {
    caller = std::this_thread::get_id();
    // Logging done from inside the callback shows that the response is already complete when the
    // callback gets it.
    g_order.push_back(answer.done ? "answer" : "answer-not-done");
  });
  ASSERT_TRUE(WaitWorkerDone(1));
  // Gives a delivery from the worker thread, which would be wrong here, time to show itself.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(r->done) << "finished on the worker, but no frame has run";
  EXPECT_TRUE(g_order.empty());
  EXPECT_EQ(eng::Web::InFlight(), 1);

  Frames(1);
  EXPECT_TRUE(r->done);
  EXPECT_EQ(caller, std::this_thread::get_id());
  // One frame logs both entries, and the answer comes first, so components see its effects in the
  // same frame's Update.
  EXPECT_EQ(g_order, (std::vector<std::string>{"answer", "update"}));
  EXPECT_EQ(eng::Web::InFlight(), 0);
  Frames(2);
  EXPECT_EQ(std::count(g_order.begin(), g_order.end(), "answer"), 1) << "delivered once";
}

TEST_F(WebTest, ASlowServerEndsInATimeOut) {
  // The handler holds its answer far longer than 0.3 s, so no status line arrives and status stays
  // 0.
  auto r = eng::Web::Get(Url("/slow"), {}, {}, 0.3f);
  ASSERT_TRUE(WaitUntil([&] { return r->done; }));
  EXPECT_TRUE(r->networkError);
  EXPECT_FALSE(r->error.empty());
  EXPECT_EQ(r->status, 0);
}

TEST_F(WebTest, FailuresEndWithAnErrorText) {
  struct Case {
    std::string url;
    eng::Web::Headers headers;
    const char* errorPart;
  };
  // Each case pairs a bad request with a word its error must contain. The last two carry a line
  // break in the URL or in a header value; sent as they are, they would add a header line of their
  // own.
  const Case cases[] = {
      {"ftp://127.0.0.1/file", {}, "scheme"},
      {"127.0.0.1/no-scheme", {}, "scheme"},
      {"http:///nohost", {}, "host"},
      {"http://127.0.0.1:1/closed", {}, "connect"},
      {"https://127.0.0.1:" + std::to_string(port_) + "/hello", {}, "secure"},  // the server speaks plain http
      {Url("/hello") + " HTTP/1.1\r\nX-Evil: 1", {}, "control"},
      {Url("/hello"), {{"Token", "a\r\nX-Evil: 1"}}, "header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    auto r = eng::Web::Get(c.url, c.headers, [&](const eng::Web::Response&) { ++calls; }, 2.f);
    ASSERT_TRUE(WaitUntil([&] { return r->done; }));
    // One more frame after done, so that a callback delivered twice would raise calls to 2.
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r->networkError);
    EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << r->error;
  }
}

TEST_F(WebTest, AThrowingCallbackIsLoggedAndOthersStillArrive) {
  bool second = false;
  eng::Web::Get(Url("/hello"), {}, [](const eng::Web::Response&) { throw std::runtime_error("bad reply"); });
  eng::Web::Get(Url("/hello"), {}, [&](const eng::Web::Response&) { second = true; });
  // Waits for InFlight to reach 0 as well, because the two answers may arrive in either order and
  // the throwing one must have been handled before the log is read.
  ASSERT_TRUE(WaitUntil([&] { return second && eng::Web::InFlight() == 0; }));
  EXPECT_TRUE(eng::Log::Contains("bad reply"));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
}

TEST_F(WebTest, CancelledCallbacksAreNotCalled) {
  bool called = false;
  auto r = eng::Web::Get(Url("/hello"), {}, [&](const eng::Web::Response&) { called = true; });
  // No frame has run since the request was sent, so the callback cannot have been delivered yet.
  // Cancelling drops the callback only: the request still ends with done set and status 200.
  eng::Web::CancelAll();
  ASSERT_TRUE(WaitUntil([&] { return r->done; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(r->status, 200);
}

}  // namespace

// The web client against hostile servers on loopback: whatever a server sends, or does not
// send, every request ends within its deadline with a network error, keeps nothing of the
// answer, and the process's memory stays bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/web.h"
#include "support/headless.h"
#include "support/hostile_server.h"

namespace {
using namespace std::chrono_literals;
using Mode = test::HostileServer::Mode;

// The process's peak resident memory so far, in MB.
double PeakRssMb() {
  // The loop reads the first word of each status line and stops at the peak entry, whose number is
  // in kB: 51200 gives 50 MB. Where the file can't be opened or has no such entry the result is 0,
  // so a difference of two readings is 0 as well and the memory check then proves nothing.
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    // Drops the rest of the line, so that the next read starts at a key and not at some value in
    // the middle of a line.
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

class WebHostile : public test::Headless {
 protected:
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave requests running; they are cancelled before
    // the base fixture takes down the rest.
    eng::Web::CancelAll();
    Headless::TearDown();
  }
  // Runs frames until the request is done or `limit` real time passes.
  static bool Finish(const std::shared_ptr<const eng::Web::Response>& r, std::chrono::milliseconds limit) {
    // The limit is measured on the steady clock because the deadlines run in real time, while each
    // frame is told that 1/60 s has passed. The short sleep keeps the loop from spinning while the
    // server is slow.
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      eng::RunFrame(1.f / 60.f);
      if (r->done) return true;
      std::this_thread::sleep_for(2ms);
    }
    return r->done;
  }
};

struct Hostility {
  const char* name;
  Mode mode;
  // A piece of the expected error text, searched for anywhere in the message, so the wording
  // around it may change freely.
  const char* errorPart;
};
const Hostility kHostilities[] = {
    {"EndlessHeaders", Mode::EndlessHeaders, "headers are longer than 65536 bytes"},
    {"EndlessHeaderLine", Mode::EndlessHeaderLine, "header"},
    {"DripHeaders", Mode::DripHeaders, "time-out"},
    {"DripBody", Mode::DripBody, "time-out"},
    {"EndlessBody", Mode::EndlessBody, "longer than 65536 bytes"},
    {"EndlessChunks", Mode::EndlessChunks, "longer than 65536 bytes"},
    {"Silent", Mode::Silent, "time-out"},
    {"RedirectLoop", Mode::RedirectLoop, "redirects"},
};

class WebHostileAnswer : public WebHostile, public ::testing::WithParamInterface<Hostility> {};

TEST_P(WebHostileAnswer, EndsWithinItsDeadlineKeepingNothingAndMemoryBounded) {
  const Hostility& c = GetParam();
  // The peak never falls, so the difference taken at the end shows only growth beyond what earlier
  // tests in this process had already reached.
  const double before = PeakRssMb();
  test::HostileServer server(c.mode);
  for (const char* method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    eng::Web::Request req;
    req.method = method;
    req.url = server.url();
    req.body = "{}";
    req.headers = {{"Content-Type", "application/json"}};
    req.timeoutSeconds = 1.5f;
    // This is the 65536 that the body errors in the table name; changing it means changing those
    // texts too.
    req.maxBodyBytes = 64 * 1024;
    const auto start = std::chrono::steady_clock::now();
    auto r = eng::Web::Send(req);
    // The wait of 6 s is longer than the 3 s checked next, so a late ending and a missing one are
    // reported as different failures.
    ASSERT_TRUE(Finish(r, 6s)) << "never ended";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "ended well after its deadline of 1.5 s";
    EXPECT_TRUE(r->networkError);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << r->error;
  }
  EXPECT_LT(PeakRssMb() - before, 64.0) << "peak memory grew by more than 64 MB";
}

INSTANTIATE_TEST_SUITE_P(Servers, WebHostileAnswer, ::testing::ValuesIn(kHostilities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebHostile, ARequestWithoutBoundsGetsTheDefaultOnes) {
  test::HostileServer server(Mode::EndlessBody);
  eng::Web::Request req;
  req.url = server.url("/PlimVersion.txt");
  req.timeoutSeconds = 0;  // not a time-out: the default, never "wait for ever"
  req.maxBodyBytes = 0;    // no bound named: the default one
  auto r = eng::Web::Send(req);
  ASSERT_TRUE(Finish(r, 15s));
  EXPECT_TRUE(r->networkError);
  EXPECT_NE(r->error.find("longer than " + std::to_string(eng::Web::kDefaultMaxBodyBytes) + " bytes"), std::string::npos)
      << r->error;
}

TEST_F(WebHostile, RequestsPastTheInFlightLimitFailAtOnceAndTheOthersStillEnd) {
  test::HostileServer server(Mode::Silent);
  std::vector<std::shared_ptr<const eng::Web::Response>> all;
  // One-second time-outs keep the test short: the server never answers, so the accepted requests
  // can end only by their deadline.
  for (int i = 0; i < eng::Web::kMaxInFlight + 4; ++i) all.push_back(eng::Web::Get(server.url(), {}, {}, 1.f));
  eng::RunFrame(1.f / 60.f);
  int refused = 0;
  // One frame after sending, only the refused requests can be done, as the others still have most
  // of their second left.
  for (auto& r : all) refused += r->done && r->error.find("too many requests in flight") != std::string::npos;
  EXPECT_EQ(refused, 4);
  for (auto& r : all) ASSERT_TRUE(Finish(r, 5s));
  EXPECT_EQ(eng::Web::InFlight(), 0);
}

}  // namespace

// The game's client paces its requests: one of a kind in flight, a growing pause after failures,
// so a server that is down or slow is not hammered and callers still hear once each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "framework/web_client.h"
#include "support/fake_time_server.h"
#include "support/rewards_fixture.h"

namespace {
using test::FakeTimeServer;
constexpr const char* kApi = "/userapp/v1.Time/checkTime";

class WebClientPacing : public test::RewardsTest {
 protected:
  struct Heard {
    std::vector<std::string> answers;
    int failures = 0;
  };
  void Post(Heard& h) {
    WebClient::Instance()->PostRequest(
        kApi, nlohmann::ordered_json::object(), [&h](const std::string& text) { h.answers.push_back(text); },
        [&h] { ++h.failures; }, true);
  }
};

TEST_F(WebClientPacing, APostWhileTheSameIsOutTakesItsAnswer) {
  FakeTimeServer fake;
  UseServer(fake.url());
  Heard a, b, c;
  Post(a);
  Post(b);
  Post(c);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(fake.requests(), 1);
  for (Heard* h : {&a, &b, &c}) {
    ASSERT_EQ(h->answers.size(), 1u);
    EXPECT_EQ(h->answers[0], a.answers[0]);
    EXPECT_EQ(h->failures, 0);
  }
  Heard later;
  Post(later);  // once answered, the next one is sent
  ASSERT_TRUE(Settle());
  EXPECT_EQ(fake.requests(), 2);
}

TEST_F(WebClientPacing, FailuresPauseTheNextRequestsLongerEachTimeAndAnAnswerEndsThePause) {
  FakeTimeServer fake;
  fake.SetMode(FakeTimeServer::Mode::Status500);  // answers at once, as a failure
  UseServer(fake.url());
  // a caller that asks again as soon as it has heard, until five requests have been sent
  Heard h;
  std::vector<double> pauses;
  int asked = 0;
  while (h.answers.size() < 5 && asked < 100000) {
    const size_t answered = h.answers.size();
    Post(h);
    ++asked;
    ASSERT_TRUE(Settle());
    if (h.answers.size() > answered) pauses.push_back(WebClient::Instance()->RetryIn(kApi));
    Frames(1);
  }
  // each failure pauses the next request twice as long as the one before
  ASSERT_EQ(pauses.size(), 5u);
  for (size_t i = 0; i < pauses.size(); ++i) EXPECT_NEAR(pauses[i], double(1 << i), 0.05) << i;
  EXPECT_EQ(fake.requests(), 5) << "nothing was sent during a pause";
  EXPECT_EQ(h.failures, asked - 5) << "what was asked for during a pause failed without being sent";
  EXPECT_GT(h.failures, 100);
  EXPECT_EQ(WebClient::Instance()->FailuresInARow(kApi), 5);

  // the server mends: once the pause is over a good answer ends the pacing
  fake.SetMode(FakeTimeServer::Mode::Time);
  ASSERT_TRUE(WaitOutPause());
  Heard ok;
  Post(ok);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ok.answers.size(), 1u);
  EXPECT_EQ(WebClient::Instance()->FailuresInARow(kApi), 0);
  EXPECT_EQ(WebClient::Instance()->RetryIn(kApi), 0);
}

TEST_F(WebClientPacing, AServerThatIsDownIsAskedAFewTimesNotEveryFrameAndItsFailureIsOneErrorLine) {
  std::string dead;
  {
    FakeTimeServer gone;
    dead = gone.url();
  }
  UseServer(dead);
  Heard h;
  const double start = eng::Time::realtimeSinceStartup;
  for (int frame = 0; frame < 600; ++frame) {  // 10 s or more of a caller asking every frame
    if (WebClient::Instance()->pending() == 0) Post(h);
    Frames(1);
    Pump([] { return WebClient::Instance()->pending() == 0; }, 5);
  }
  // sent at about 0, 1, 3, 7, 15 … s
  const double elapsed = eng::Time::realtimeSinceStartup - start;
  // each real failure is logged, the first as the kind's error line and the same failure again
  // as debug lines (playing offline is normal: one error line, not one per attempt)
  int sent = 0;
  for (const eng::LogLine& line : eng::Log::Captured())
    sent += line.text.find("Http请求失败") != std::string::npos;
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_GE(sent, 3);
  EXPECT_LE(sent, int(std::log2(elapsed + 1)) + 1) << elapsed << " s";
  EXPECT_GT(h.failures, 100) << "every caller still hears of the failure";
  EXPECT_TRUE(h.answers.empty());
}

}  // namespace

// The timed gifts' clock: the 600 steps of the gold gift, the companion's countdown and text,
// the payouts (once each), and the streak's reset.
#include "rewards/new_gift_clock.h"

#include <climits>

#include "engine/storage.h"
#include "progression/player_profile.h"
#include "support/headless.h"

namespace {

// Each test starts from an empty in-memory store holding only the written defaults. The store has
// to be open before the defaults go in, and the payout test relies on them leaving the gold gift
// still counting.
class GiftClock : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    rewards::giftclock::WriteDefaults();
  }
};

TEST_F(GiftClock, TheGoldIsReadyAfter600StepsAndTheCompanionAfterAbout23Point98Hours) {
  int steps = 0;
  while (rewards::giftclock::Step(rewards::giftclock::kGoldMinutes) > 0) ++steps;
  // The loop ends on the step that returns 0 without counting it, hence the one added here and in
  // the hours below.
  EXPECT_EQ(steps + 1, 600);
  EXPECT_EQ(eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes), 0);
  steps = 0;
  while (rewards::giftclock::Step(rewards::giftclock::kHeroMinutes) > 0) ++steps;
  // One step stands for one second, so 23.98 hours is about 86,328 steps.
  const double hours = (steps + 1) / 3600.0;
  EXPECT_GT(hours, 23.97);
  EXPECT_LT(hours, 23.99);
}

TEST_F(GiftClock, CountdownTexts) {
  struct Case {
    float minutes;
    const char* gold;
    const char* hero;
  };
  // Seconds are padded to two digits and cut to whole ones, while hours and minutes are not
  // padded: 5.125 minutes past 23 hours is 5 minutes 7.5 seconds, shown as 23:5:07. A null gold
  // text skips that check.
  for (Case c : {Case{3.5f, "3:30", "0:3:30"}, Case{23 * 60 + 59.5f, nullptr, "23:59:30"}, Case{7, "7:00", "0:7:00"},
                 Case{23 * 60 + 5.125f, nullptr, "23:5:07"}}) {
    if (c.gold) {
      EXPECT_EQ(rewards::giftclock::GoldTimeText(c.minutes), c.gold) << c.minutes;
    }
    EXPECT_EQ(rewards::giftclock::HeroTimeText(c.minutes), c.hero) << c.minutes;
  }
}

TEST_F(GiftClock, EachGiftPaysOnceAtItsStageAndTheGoldStopsAtItsLimit) {
  eng::Prefs::SetInt("金币", 120);
  EXPECT_FALSE(rewards::giftclock::TakeGold());  // still counting
  // Stage 1 is gold ready and 3 companion ready; a payout moves the stage on by one, which is what
  // refuses a second take.
  eng::Prefs::SetInt(rewards::giftclock::kStage, 1);
  EXPECT_TRUE(rewards::giftclock::TakeGold());
  EXPECT_FALSE(rewards::giftclock::TakeGold());
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 3120);
  EXPECT_EQ(rewards::giftclock::Stage(), 2);
  EXPECT_FALSE(rewards::giftclock::TakeHero());
  eng::Prefs::SetInt(rewards::giftclock::kStage, 3);
  EXPECT_TRUE(rewards::giftclock::TakeHero());
  EXPECT_FALSE(rewards::giftclock::TakeHero());
  EXPECT_EQ(eng::Prefs::GetInt("红有"), 1);
  EXPECT_EQ(rewards::giftclock::Stage(), 4);
  eng::Prefs::SetInt(rewards::giftclock::kStage, 1);
  // Only 100 below the limit, the 3000 gold is cut to fit, yet the take still succeeds.
  eng::Prefs::SetInt("金币", INT32_MAX - 100);
  EXPECT_TRUE(rewards::giftclock::TakeGold());
  EXPECT_EQ(eng::Prefs::GetInt("金币"), INT32_MAX);
}

TEST_F(GiftClock, TheStreakStartsAgainAfterSevenEntriesOrAGapOfMoreThanADay) {
  const std::time_t now = 1'800'000'000;
  struct Case {
    int count;
    double daysAgo;
    bool kept;
  };
  // Seven entries reset even after one day, whereas nine with no gap stay. A gap of 1.5 days is
  // kept and one of 2 is not.
  for (Case c : {Case{7, 1, false}, Case{3, 2, false}, Case{3, 1, true}, Case{6, 1.5, true}, Case{9, 0, true}}) {
    eng::Prefs::SetInt(rewards::giftclock::kStreak, c.count);
    eng::Prefs::SetString(rewards::giftclock::kStreakDate, PlayerProfile::FormatDateTime(now - std::time_t(c.daysAgo * 86400)));
    rewards::giftclock::StreakHousekeeping(now);
    EXPECT_EQ(eng::Prefs::HasKey(rewards::giftclock::kStreak), c.kept) << c.count << " entries, " << c.daysAgo << " days ago";
  }
  // The last case keeps its nine entries, so they are cleared for the count to start at 1.
  eng::Prefs::DeleteKey(rewards::giftclock::kStreak);
  eng::Prefs::DeleteKey(rewards::giftclock::kStreakDate);
  rewards::giftclock::StreakHousekeeping(now);  // no record: nothing to reset
  EXPECT_EQ(rewards::giftclock::AddStreakEntry(now), 1);
  EXPECT_EQ(rewards::giftclock::AddStreakEntry(now), 2);
  std::time_t stored = 0;
  ASSERT_TRUE(PlayerProfile::ParseDateTime(eng::Prefs::GetString(rewards::giftclock::kStreakDate), stored));
  EXPECT_EQ(stored, now);
}

}  // namespace

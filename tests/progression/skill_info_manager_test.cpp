// The skill table and the player's skill levels: the shipped table's shape, levels and prices,
// the lookups, the stored levels across a restart, and upgrades paid in one transaction.
#include "progression/skill_info_manager.h"

#include <set>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

// Tests the skill table, the lookups and the purchases through the static interface of
// SkillInfoManager, with the currencies and the stored levels both kept in the in-memory Prefs.
// The manager's state outlives a test, so SetUp and TearDown reset it, and a Reset inside a test
// stands for a restart, after which the levels must come back from Prefs. A lookup by string id
// follows the player's current level, while one by main id, sub id and level names a fixed row.
// The captured error log is checked beside the return values, because some failed lookups log and
// others stay silent.
class Skills : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    SkillInfoManager::Reset();
  }
  void TearDown() override {
    // The broken-table test moves the data root, so the default goes back here, where it happens
    // even if an ASSERT ended that test early.
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    SkillInfoManager::Reset();
    Headless::TearDown();
  }
};

TEST_F(Skills, ShippedTableHasSixSkillsOfThreeSubSkillsWithGapFreeLevelsAndPrices) {
  const auto& mains = SkillInfoManager::GetAllMainSkillData();
  ASSERT_EQ(mains.size(), 6u);
  // The ids must be consecutive and in order, so six rows mean 1001 to 1006.
  int expectMain = 1001;
  for (const SkillData* m : mains) {
    EXPECT_EQ(m->mainId, expectMain++);
    // The main skill's own row has level 0; the levels that can be bought belong to its sub-skills
    // and start at 1.
    EXPECT_EQ(m->lv, 0);
    EXPECT_FALSE(m->name.empty());
    for (int sub = 1; sub <= 3; ++sub) {
      SCOPED_TRACE(m->ToString() + " sub " + std::to_string(sub));
      int lv = 1;
      const SkillData* row = nullptr;
      // The walk ends at the first missing level, so a gap shows up as a low last level: rows 1, 2
      // and 4 would stop at 2 and fail the check for 5 below.
      while (const SkillData* r = SkillInfoManager::GetSkillData(m->mainId, sub, lv)) {
        EXPECT_EQ(r->lv, lv);
        EXPECT_EQ(r->id, SkillInfoManager::SubSkillId(m->mainId, sub));
        EXPECT_TRUE(r->goldtype == 1 || r->goldtype == 2);
        if (row) {
          // A second value, where a row has one, may make up for a lower first one: 9 with a
          // second value of 1 still passes after a 10.
          EXPECT_GE(r->Number() + (r->Numbers().size() > 1 ? r->Numbers()[1] : 0), row->Number());
        }
        row = r;
        ++lv;
      }
      // Still null if even level 1 is missing; the lines below dereference it.
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->lv, 5);
      EXPECT_EQ(row->gold, 0);  // nothing to buy after the last level
      EXPECT_GT(SkillInfoManager::GetSkillData(m->mainId, sub, 1)->gold, 0);
    }
  }
  // Six skills of three sub-skills, each counted at level 1.
  EXPECT_EQ(SkillInfoManager::TotalSubSkillLevels(), 18);  // all at level 1
  EXPECT_TRUE(eng::Log::Lines(eng::LogLevel::Error).empty());
}

TEST_F(Skills, LookupsReadTheCurrentLevelAndSplitValues) {
  struct Case {
    const char* id;
    int lv;
    float number;
  };
  // The store holds no levels yet, so each id resolves to its level 1 row. A Number() of 0 is a
  // valid result and not a failed lookup.
  for (const Case& c : {Case{"1004001", 1, 10}, Case{"1004002", 1, 0}, Case{"1001003", 1, 3}, Case{"1005002", 1, 0}}) {
    const SkillData* d = SkillInfoManager::GetSkillData(c.id);
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->lv, c.lv) << c.id;
    EXPECT_FLOAT_EQ(d->Number(), c.number) << c.id;
  }
  const SkillData* ice = SkillInfoManager::GetSkillData("1002003");
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->Numbers(), (std::vector<int>{30, 1}));
  // The currency key is the Prefs key of the balance itself; the upgrade test reads and writes the
  // same two keys.
  EXPECT_EQ(ice->CurrencyKey(), "钻石");
  EXPECT_EQ(SkillInfoManager::GetSkillData("1004001")->CurrencyKey(), "金币");
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 1, 0), nullptr);  // no level 0 of a sub-skill
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 1, 6), nullptr);
  // The log is checked between the two groups of lookups because a level out of range is a silent
  // null, which lets callers walk the levels upwards until null, while an unknown skill is an
  // error.
  EXPECT_TRUE(eng::Log::Lines(eng::LogLevel::Error).empty());
  EXPECT_EQ(SkillInfoManager::GetSkillData(1999, 1, 1), nullptr);
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 7, 1), nullptr);
  // The whole list is compared, so each failed lookup logs exactly one line, and an unknown main
  // id is reported without the sub id.
  EXPECT_EQ(eng::Log::Lines(eng::LogLevel::Error),
            (std::vector<std::string>{"not found data for mainId=1999", "not found data for mainId=1001 subId=7"}));
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 1, 2)->ToString(), "mainId=1001 subId=1 lv=2 name=火焰伤害");
}

TEST_F(Skills, UpgradesPayExactlyOnceAndTheLevelsSurviveARestart) {
  const SkillData* lv1 = SkillInfoManager::GetSkillData("1001001");
  ASSERT_NE(lv1, nullptr);
  // One coin short of the price: the refusal must leave the balance, the level and the store as
  // they were.
  eng::Prefs::SetInt("金币", lv1->gold - 1);
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*lv1), SkillInfoManager::Upgrade::NotEnough);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), lv1->gold - 1);
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001001"), 1);
  EXPECT_FALSE(eng::Prefs::HasKey(SkillInfoManager::kStoreKey));
  eng::Prefs::SetInt("金币", lv1->gold);  // exactly the price
  // The price is on the row of the level already held, so the level 1 row pays for the step to
  // level 2.
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*lv1), SkillInfoManager::Upgrade::Done);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 0);
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001001"), 2);
  // The arrays are parallel: the id at one index has the level at the same index. Sub-skills never
  // upgraded are not stored and read as level 1.
  EXPECT_EQ(eng::Prefs::GetString(SkillInfoManager::kStoreKey), R"({"keys":["1001001"],"values":[2]})");
  // diamonds pay for the third sub-skill
  const SkillData* ice = SkillInfoManager::GetSkillData("1002003");
  // The extra 7 must remain, which shows that the price is subtracted and the balance is not just
  // emptied.
  eng::Prefs::SetInt("钻石", ice->gold + 7);
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*ice), SkillInfoManager::Upgrade::Done);
  EXPECT_EQ(eng::Prefs::GetInt("钻石"), 7);
  // a restart reads the levels back
  SkillInfoManager::Reset();
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001001"), 2);
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1002003"), 2);
  EXPECT_EQ(SkillInfoManager::GetSkillData("1001001")->Number(), 20);
  // Sixteen sub-skills at level 1 and two at level 2 make 16 + 4 = 20.
  EXPECT_EQ(SkillInfoManager::TotalSubSkillLevels(), 20);
  // the last level buys nothing
  const SkillData* top = SkillInfoManager::GetSkillData(1004, 2, 5);
  eng::Prefs::SetInt("金币", 1'000'000);
  // The row passed in decides the outcome: this sub-skill was never upgraded in the store, yet its
  // level 5 row answers AtMax.
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*top), SkillInfoManager::Upgrade::AtMax);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 1'000'000);
}

TEST_F(Skills, BrokenStoredLevelsAndBrokenTablesAreLoggedAndLeftOut) {
  // A cut-off JSON text, written after SetUp's Reset and before the first lookup. It must cost the
  // player only the stored levels, with level 1 as the fallback.
  eng::Prefs::SetString(SkillInfoManager::kStoreKey, "[1,2");
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001001"), 1);
  EXPECT_FALSE(eng::Log::Lines(eng::LogLevel::Error).empty());
  // Without this the exact list of table errors below would also hold the error from the stored
  // levels.
  eng::Log::ClearCapture();

  eng::Resources::SetDataRoot(test::DataPath("skills"));
  SkillInfoManager::Reset();
  const auto& mains = SkillInfoManager::GetAllMainSkillData();
  // Skill 1003 has no main row, so it is logged and missing from this list, yet its sub-skill rows
  // can still be looked up below.
  ASSERT_EQ(mains.size(), 1u);
  EXPECT_EQ(mains[0]->mainId, 1001);
  EXPECT_EQ(eng::Log::Lines(eng::LogLevel::Error),
            (std::vector<std::string>{"jineng_lv配置表出错", "jineng_lv配置表缺少主技能配置  mainId=1003 subId=0 lv=0"}));
  // rows of one sub-skill are ordered by level whatever the file's order
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 1, 1)->name, "F1a");
  EXPECT_EQ(SkillInfoManager::GetSkillData(1001, 1, 2)->name, "F1b");
  // a currency other than gold or diamonds buys nothing
  eng::Prefs::SetInt("金币", 100);
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*SkillInfoManager::GetSkillData(1003, 1, 1)),
            SkillInfoManager::Upgrade::BadCurrency);
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*SkillInfoManager::GetSkillData(1003, 1, 2)),
            SkillInfoManager::Upgrade::AtMax);
  const SkillData* t2 = SkillInfoManager::GetSkillData(1003, 2, 1);
  EXPECT_EQ(SkillInfoManager::BuyNextLevel(*t2), SkillInfoManager::Upgrade::Done);
  // Only the last purchase was paid, at a price of 10; the two refused ones before it took nothing
  // from the 100.
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 90);
}

}  // namespace

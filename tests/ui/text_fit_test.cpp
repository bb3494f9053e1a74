// Descriptions of design data fit the rooms that show them, in either language: the album's card
// detail, the new-bug reward panel and the sign-in prize panel, for every shipped bug (a longer
// translation gets a smaller size, never lines beyond the room).
#include <gtest/gtest.h>

#include <string>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "rewards/daily_sign_info_manager.h"
#include "support/headless.h"
#include "ui/collection/bug_map.h"
#include "ui/collection/reward_panels.h"
#include "ui/rewards/daily_sign_controller.h"

namespace {

class TextFit : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    test::RegisterGameOnce();
    SnakeInfoManager::ResetInstance();
    DailySignInfoManager::ResetInstance();
    canvas = eng::Ui::CreateCanvas("Canvas-UIMain");
  }
  void TearDown() override {
    core::text::SetLanguage("zh");
    Headless::TearDown();
    SnakeInfoManager::ResetInstance();
    DailySignInfoManager::ResetInstance();
  }
  // The text is shown whole inside its label's rectangle.
  static void ExpectFits(const eng::Ref<eng::Text>& t, const std::string& where) {
    ASSERT_TRUE(t) << where;
    EXPECT_FALSE(t->text.empty()) << where;
    EXPECT_LE(t->preferredHeight(), t->rectTransform().rect().h + 0.5f)
        << where << ": \"" << t->text << "\" at size " << t->fontSize << " runs out of its room";
  }
  eng::Canvas* canvas = nullptr;
};

TEST_F(TextFit, EveryBugDescriptionFitsItsRoomsInBothLanguages) {
  const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
  ASSERT_GE(roles.size(), 15u);
  for (const char* language : {"zh", "en"}) {
    core::text::SetLanguage(language);
    for (const RoleUnlockData& role : roles) {
      const std::string where = std::string(language) + " bug " + std::to_string(role.id);
      eng::GameObject* detail = eng::Instantiate(kBugDetailTemplate, &canvas->transform());
      ASSERT_NE(detail, nullptr);
      auto* d = detail->GetComponent<BugDetailController>();
      d->SetData(role.id);
      ExpectFits(d->detailText, where + " album detail");
      eng::DestroyImmediate(detail);

      eng::GameObject* reward = eng::Instantiate(kRewardBugTemplate, &canvas->transform());
      ASSERT_NE(reward, nullptr);
      auto* r = reward->GetComponent<RewardBugController>();
      r->Init(role.id);  // the shipped reward pools 1..15 give bug 1..15
      ASSERT_EQ(r->rewardLvData.goods, role.id);
      ExpectFits(r->detailText, where + " reward panel");
      eng::DestroyImmediate(reward);
    }
    for (int day = 1; day <= 7; ++day) {
      eng::GameObject* prize = eng::Instantiate(kSignedRewardTemplate, &canvas->transform());
      ASSERT_NE(prize, nullptr);
      auto* p = prize->GetComponent<DailySignRewardController>();
      p->Init(day, 1);
      ExpectFits(p->detailText, std::string(language) + " sign-in day " + std::to_string(day));
      eng::DestroyImmediate(prize);
    }
  }
}

}  // namespace

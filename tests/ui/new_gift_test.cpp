// The gift panel: the countdown stores its minutes every second and resumes after a restart,
// the gold gift shows after ten minutes of the panel running and pays 3000 once, then the
// companion countdown starts.
#include "ui/endless/new_gift.h"

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "rewards/new_gift_clock.h"
#include "support/headless.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"

namespace {

class GiftPanel : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    ui::newgift::RegisterTemplate();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
    canvas = eng::Ui::CreateCanvas("c");
  }
  NewGift* Open() {
    eng::GameObject* g = eng::Instantiate(ui::newgift::kTemplate, &canvas->transform());
    return g ? g->GetComponent<NewGift>() : nullptr;
  }
  eng::Canvas* canvas = nullptr;
};

TEST_F(GiftPanel, CountsDownStoresEverySecondAndResumesAfterARestart) {
  eng::Prefs::SetFloat(rewards::giftclock::kGoldMinutes, 3.5f);
  NewGift* g = Open();
  ASSERT_NE(g, nullptr);
  Frames(1);
  EXPECT_EQ(g->mytimeText->text, "3:30");
  EXPECT_FALSE(g->getGoldbutton->gameObject().activeSelf());
  Seconds(10.01);
  EXPECT_NEAR(eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes), 3.5f - 10 * rewards::giftclock::kStep, 1e-4);
  // quit and start again: the countdown goes on from the stored minutes
  eng::Destroy(&g->gameObject());
  Frames(1);
  g = Open();
  Frames(1);
  EXPECT_EQ(g->mytimeText->text, "3:19");  // each step takes a little more than a second
  // hidden, it waits; shown again, it goes on
  g->gameObject().SetActive(false);
  Seconds(5);
  EXPECT_NEAR(eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes), 3.5f - 10 * rewards::giftclock::kStep, 1e-4);
  g->gameObject().SetActive(true);
  Seconds(2.01);
  EXPECT_NEAR(eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes), 3.5f - 12 * rewards::giftclock::kStep, 1e-4);
}

TEST_F(GiftPanel, AFreshInstallOffersTheGoldAfterTenMinutesThenTheCompanion) {
  NewGift* g = Open();
  Seconds(599.2);
  EXPECT_EQ(rewards::giftclock::Stage(), 0);
  EXPECT_FALSE(g->getGoldbutton->gameObject().activeSelf());
  Seconds(1.2);
  EXPECT_EQ(rewards::giftclock::Stage(), 1);
  ASSERT_TRUE(g->getGoldbutton->gameObject().activeInHierarchy());
  g->getGoldbutton->Press();
  g->TakeGold();  // a second press pays nothing
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 3000);
  EXPECT_EQ(rewards::giftclock::Stage(), 2);
  Seconds(1.1);
  EXPECT_FALSE(g->linGold->activeSelf());
  EXPECT_TRUE(g->linHeroT->activeSelf());
  Seconds(2);
  EXPECT_LT(eng::Prefs::GetFloat(rewards::giftclock::kHeroMinutes), 1440);
}

}  // namespace

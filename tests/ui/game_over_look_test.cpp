// The look that shows the game-over panel (--show autoplay_gameover): with the bot playing, the
// leader falls in the fight and the bot stays on the panel, first with its revive offer, or
// after one revive with only the restart.
#include <gtest/gtest.h>

#include <string>

#include "boot.h"
#include "core/run_options.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/screens/ui_main_normal.h"

namespace {

class GameOverLook : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    test::RegisterGameOnce();
    ui::rewardsui::dailySignOffered = true;
  }
  void TearDown() override {
    core::game::SetRunOptions({});
    eng::Time::timeScale = 1;
    Headless::TearDown();
    ui::rewardsui::dailySignOffered = false;
  }
  static bool Shown(eng::GameObject* panel, const char* path) {
    eng::Transform* t = panel->transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
};

TEST_F(GameOverLook, TheLeaderFallsAndTheBotStaysOnThePanel) {
  struct Case {
    const char* value;
    bool reviveOffered;
    const char* tipKey;
  } cases[] = {{"revive", true, "gameover.tip_revive"}, {"restart", false, "gameover.tip_restart"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    core::game::SetRunOptions({.autoplay = true, .show = {{"autoplay_gameover", c.value}}});
    NormalGameLevel::SetLevel(3);
    eng::SceneManager::LoadScene("FightNormal");
    UiMainNormal* main = UiMainNormal::_uiMain.get();
    ASSERT_NE(main, nullptr);
    // the bot starts the level; the leader falls (and, for "restart", falls again after a revive)
    eng::GameObject* panel = nullptr;
    for (double t = 0; t < 40 && !(panel && Shown(panel, "Card/Tip") && Shown(panel, "Card/guanggo_fuhuo") == c.reviveOffered); t += 0.25) {
      Seconds(0.25);
      eng::Transform* p = main->transform().Find("GameOver-Image(Clone)");
      panel = p ? &p->gameObject() : nullptr;
    }
    ASSERT_NE(panel, nullptr) << "the game-over panel shows";
    Seconds(15);  // the bot leaves it as it is
    ASSERT_EQ(main->CurrentScreen(), Screen::GameOver);
    ASSERT_EQ(main->transform().Find("GameOver-Image(Clone)"), &panel->transform());
    EXPECT_EQ(Shown(panel, "Card/guanggo_fuhuo"), c.reviveOffered);
    EXPECT_EQ(Shown(panel, "Card/again_gameMid"), !c.reviveOffered);
    const eng::Text* tip = panel->transform().Find("Card/Tip")->gameObject().GetComponent<eng::Text>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text, core::text::Get(c.tipKey));
    EXPECT_TRUE(PlayerHP::_playerHP->ImDead);
  }
}

}  // namespace

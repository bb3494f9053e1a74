// The main screen as a player sees it: the companions' chain hangs from the leader into the start
// sheet, so no companion shows through the hint or the start button, while the head of the chain
// stays in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "fight/hero_system.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/screens/ui_main_normal.h"

namespace {

class MainScreen : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    test::RegisterGameOnce();
    SnakeInfoManager::ResetInstance();
    ui::rewardsui::dailySignOffered = true;  // no calendar over the screen
  }
  void TearDown() override {
    Headless::TearDown();
    SnakeInfoManager::ResetInstance();
    ui::rewardsui::dailySignOffered = false;
  }
  static eng::RectTransform* Part(const std::string& path) {
    eng::GameObject* logo = UiMainNormal::_uiMain ? UiMainNormal::_uiMain->UI_logo_Image.get() : nullptr;
    eng::Transform* t = logo ? logo->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  }
};

// A full queue at the first level (no button bar) and at a later one: every companion drawn where
// the hint or the start button is lies under the opaque sheet beneath them; the first companion
// is seen above it.
TEST_F(MainScreen, TheChainNeverShowsThroughTheHintOrTheStartButton) {
  std::string queue = "[";
  for (int i = 0; i < 12; ++i) queue += std::string(i ? "," : "") + R"({"id":)" + std::to_string(1 + i % 6) + R"(,"grade":)" + std::to_string(1 + i % 3) + "}";
  queue += "]";
  for (int level : {1, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    eng::Prefs::SetString("BUG_DATA_LIST", queue);
    SnakeInfoManager::ResetInstance();
    NormalGameLevel::SetLevel(level);
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(2.5);  // the chain has risen into place
    ASSERT_EQ(UiMainNormal::_uiMain->CurrentScreen(), Screen::Main);
    eng::RectTransform* hint = Part("Hint");
    eng::RectTransform* button = Part("startButton");
    eng::RectTransform* sheet = Part("StartSheet");
    ASSERT_TRUE(hint && button && sheet);
    const eng::Image* sheetLook = sheet->gameObject().GetComponent<eng::Image>();
    ASSERT_NE(sheetLook, nullptr);
    EXPECT_EQ(sheetLook->color.a, 1.f) << "the sheet hides what lies under it";
    EXPECT_LT(sheet->transform().GetSiblingIndex(), hint->transform().GetSiblingIndex()) << "drawn before the hint";
    EXPECT_LT(sheet->transform().GetSiblingIndex(), button->transform().GetSiblingIndex()) << "drawn before the button";

    const eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    const HeroSystem* chain = HeroSystem::_me.get();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->bugsList.size(), 12u);
    // the companions' bodies touch, so the chain is drawn along the line through their centres:
    // every point of it that is where the hint or the button is must be under the sheet
    std::vector<eng::Vec2> centres;
    for (const eng::Ref<eng::GameObject>& bug : chain->bugsList) {
      ASSERT_TRUE(bug);
      centres.push_back(camera->WorldToScreenPoint(bug->transform().position()));
    }
    int seen = 0, underHintOrButton = 0, throughs = 0;
    for (const eng::Vec2& c : centres) seen += eng::RectTransformUtility::RectangleContainsScreenPoint(*sheet, c) ? 0 : 1;
    for (size_t i = 0; i + 1 < centres.size(); ++i)
      for (int k = 0; k < 16; ++k) {
        const eng::Vec2 at = centres[i] + (centres[i + 1] - centres[i]) * (float(k) / 16);
        if (!eng::RectTransformUtility::RectangleContainsScreenPoint(*hint, at) &&
            !eng::RectTransformUtility::RectangleContainsScreenPoint(*button, at))
          continue;
        ++underHintOrButton;
        if (!eng::RectTransformUtility::RectangleContainsScreenPoint(*sheet, at) && throughs++ == 0)
          ADD_FAILURE() << "the chain shows through the hint or the button at (" << at.x << ", " << at.y << ")";
      }
    EXPECT_GE(seen, 1) << "the head of the chain is in view";
    EXPECT_GE(underHintOrButton, 1) << "a long chain reaches the button (the case looked at)";
  }
}

}  // namespace

// Every screen has a way back: the normal mode's screens played through the input layer (mouse
// clicks on the real widgets, the Esc key) as a desktop player does: the collection map and its
// card detail, the button bar's tabs, the daily sign-in's calendar button, the end-run
// confirmation over the pause menu, and the settings' close.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "boot.h"
#include "core/texts.h"
#include "collection/snake_info_manager.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "levels/normal_game_level.h"
#include "rewards/daily_sign_info_manager.h"
#include "rewards/server_time_manager.h"
#include "support/headless.h"
#include "ui/collection/bug_map.h"
#include "ui/kit/back_key.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/ui_style.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/screens/ui_main_normal.h"

namespace {

using eng::Input;
using eng::Vec2;

class Navigation : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Input::Reset();
    test::RegisterGameOnce();
    ServerTimeManager::ResetInstance();
    DailySignInfoManager::ResetInstance();
    SnakeInfoManager::ResetInstance();
    ui::rewardsui::dailySignOffered = true;  // no calendar offered by itself in the way
  }
  void TearDown() override {
    eng::EventSystem::CancelAll();
    Input::Reset();
    eng::Time::timeScale = 1;
    Headless::TearDown();
    ServerTimeManager::ResetInstance();
    DailySignInfoManager::ResetInstance();
    SnakeInfoManager::ResetInstance();
    ui::rewardsui::dailySignOffered = false;
  }
  // The fight scene on the main screen of `level` (the button bar shows from level 2).
  void Load(int level) {
    NormalGameLevel::SetLevel(level);
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
  }
  UiMainNormal& Main() { return *UiMainNormal::_uiMain.get(); }
  Screen Now() { return Main().CurrentScreen(); }
  static eng::GameObject* Find(eng::GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    eng::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  static eng::Button* ButtonAt(eng::GameObject* root, const std::string& path) {
    eng::GameObject* g = Find(root, path);
    return g ? g->GetComponent<eng::Button>() : nullptr;
  }
  eng::GameObject* Bar() { return Find(&Main().gameObject(), "UI4button50C/5button(Clone)"); }
  // A plain mouse click: press and release between two frames, as the window delivers it.
  void Click(Vec2 at) {
    Input::InjectMouseButton(0, true, at);
    Input::InjectMouseButton(0, false, at);
    Frames(1);
  }
  void Click(eng::Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name;
    ASSERT_EQ(eng::EventSystem::RaycastTop(b->transform().position()), &b->gameObject())
        << b->gameObject().name << " is covered";
    Click(b->transform().position());
  }
  void Key(const char* name) {
    Input::InjectKeyDown(name);
    Input::InjectKeyUp(name);
    Frames(1);
  }
  static eng::GameObject* Map() { return eng::Find("bugMap"); }
  static eng::GameObject* AnyDetail() {
    for (BugDetailController* d : eng::FindObjectsOfType<BugDetailController>())
      if (!d->gameObject().destroyPending()) return &d->gameObject();
    return nullptr;
  }
  // The main screen as it was before anything opened: no map, no detail, the tab highlight parked.
  void ExpectBareMainScreen() {
    EXPECT_EQ(Now(), Screen::Main);
    EXPECT_EQ(Map(), nullptr);
    EXPECT_EQ(AnyDetail(), nullptr);
    EXPECT_FALSE(BackKey::AnyOpen()) << "no panel left open";
    auto* bar = Bar()->GetComponent<MainButtonBar>();
    EXPECT_EQ(bar->backBotton->transform().position(), bar->outP->transform().position()) << "no tab highlighted";
    EXPECT_NE(Main().UI_logo_Image.get(), nullptr);
  }
  eng::Button* FirstUnlockedCard() {
    for (BugCardItemController* c : Map()->GetComponentsInChildren<BugCardItemController>())
      if (!c->locked()) return c->cardBtn.get();
    return nullptr;
  }
};

// main screen → map → card detail → Esc → Esc → main screen; the map's × and its tab close it too.
TEST_F(Navigation, TheMapAndItsCardDetailCloseByEscOneAtATime) {
  Load(5);
  ASSERT_NE(Bar(), nullptr);
  Click(ButtonAt(Bar(), "b2"));
  Frames(30);  // the cards come one a frame
  ASSERT_NE(Map(), nullptr);
  eng::Button* card = FirstUnlockedCard();
  ASSERT_NE(card, nullptr);
  Click(card);
  ASSERT_NE(AnyDetail(), nullptr) << "an unlocked card opens its detail";
  Key("escape");
  Frames(1);
  EXPECT_EQ(AnyDetail(), nullptr) << "Esc closes the detail";
  EXPECT_NE(Map(), nullptr) << "and only the detail";
  Key("escape");
  Frames(1);
  ExpectBareMainScreen();

  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const Way ways[] = {
      {"the map's close button", [&] { Click(ButtonAt(Map(), "Panel/Header/closeBtn")); }},
      {"the highlighted 图鉴 tab", [&] { Click(ButtonAt(Bar(), "b2")); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Click(ButtonAt(Bar(), "b2"));
    Frames(3);
    ASSERT_NE(Map(), nullptr);
    w.close();
    Frames(1);
    ExpectBareMainScreen();
  }
  // the highlight's rim round the tab is no button of its own: a click there closes nothing
  Click(ButtonAt(Bar(), "b2"));
  Frames(3);
  auto* bar = Bar()->GetComponent<MainButtonBar>();
  const Vec2 rim = bar->b2->transform().position() + Vec2{0, -96};
  EXPECT_NE(eng::EventSystem::RaycastTop(rim), &bar->backBotton->gameObject());
  Click(rim);
  Frames(1);
  EXPECT_NE(Map(), nullptr);
  // the map's close sits top right, where the lucky screen has its close
  eng::Button* close = ButtonAt(Map(), "Panel/Header/closeBtn");
  ASSERT_NE(close, nullptr);
  EXPECT_GT(close->transform().position().x, 900);
  EXPECT_GT(close->transform().position().y, 1600);
}

// main screen → calendar button → calendar → Esc; the button's red dot shows while a day is open.
TEST_F(Navigation, TheCalendarButtonReopensTheSignInAndEscClosesIt) {
  ServerTimeManager::Instance().OnServerTime(1'736'337'600);  // 2025-01-08 12:00 UTC
  Load(3);
  eng::Button* sign = ButtonAt(Main().UI_logo_Image.get(), "signButton");
  ASSERT_NE(sign, nullptr) << "the main screen offers the calendar";
  Seconds(1);
  auto* b = sign->GetComponent<DailySignButton>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->dot->activeSelf()) << "today's day is open";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Click(sign);
    Frames(2);
    auto* cal = eng::FindObjectOfType<DailySignController>();
    ASSERT_NE(cal, nullptr) << "the button opens the calendar whenever asked";
    EXPECT_TRUE(cal->frameObj->activeInHierarchy());
    EXPECT_NE(eng::EventSystem::RaycastTop(sign->transform().position()), &sign->gameObject())
        << "the calendar's shade covers the button";
    Click(sign->transform().position());  // so a click there opens no second calendar
    Frames(1);
    EXPECT_EQ(eng::FindObjectsOfType<DailySignController>().size(), 1u);
    Key("escape");
    Frames(1);
    EXPECT_EQ(eng::FindObjectOfType<DailySignController>(), nullptr) << "Esc closes the calendar";
    EXPECT_EQ(Now(), Screen::Main);
    EXPECT_FALSE(BackKey::AnyOpen());
  }
  // taking today's day puts the dot out
  Click(sign);
  Frames(2);
  auto* cal = eng::FindObjectOfType<DailySignController>();
  ASSERT_NE(cal, nullptr);
  Click(cal->take1Btn.get());
  Frames(2);
  Key("escape");  // the reward panel on top closes first
  Seconds(1.5);
  EXPECT_NE(eng::FindObjectOfType<DailySignController>(), nullptr);
  Key("escape");
  Seconds(1);
  EXPECT_EQ(eng::FindObjectOfType<DailySignController>(), nullptr);
  EXPECT_FALSE(b->dot->activeSelf()) << "nothing left to take today";
}

// 取消 on "确定结束本局吗？" (and Esc over it) goes back to the pause menu, the fight still paused.
TEST_F(Navigation, CancellingTheEndOfARunReturnsToThePauseMenu) {
  Load(1);
  Click(ButtonAt(Main().UI_logo_Image.get(), "startButton"));
  Seconds(3.5);
  ASSERT_EQ(Now(), Screen::Fight);
  for (const char* how : {"取消", "escape"}) {
    SCOPED_TRACE(how);
    Key("escape");
    Frames(1);
    ASSERT_EQ(Now(), Screen::Paused);
    eng::GameObject* pause = Main().UIPause_Panel.get();
    Click(ButtonAt(pause, "Card/endGameButton"));
    ASSERT_TRUE(Find(pause, "querenUI")->activeSelf());
    if (std::string(how) == "escape")
      Key("escape");
    else
      Click(ButtonAt(pause, "querenUI/Card/no_button"));
    Seconds(0.5);
    EXPECT_EQ(Main().UIPause_Panel.get(), pause) << "the pause menu stays";
    EXPECT_FALSE(Find(pause, "querenUI")->activeSelf());
    EXPECT_EQ(Now(), Screen::Paused);
    EXPECT_EQ(eng::Time::timeScale, 0) << "the fight is still paused";
    EXPECT_FALSE(Main().UI_Joy->activeSelf()) << "the stick stays hidden under the menu";
    Key("escape");  // and the menu's own way back resumes
    Frames(1);
    EXPECT_EQ(Now(), Screen::Fight);
    EXPECT_EQ(eng::Time::timeScale, 1);
  }
}

// The settings opened from the main screen close with 关闭 (there is no game to continue).
TEST_F(Navigation, TheMainScreensSettingsCloseWithClose) {
  Load(2);
  Click(ButtonAt(Bar(), "b5"));
  Frames(1);
  eng::GameObject* settings = Find(&Main().gameObject(), "Pause_Panel(Clone)");
  ASSERT_NE(settings, nullptr);
  eng::Button* close = ButtonAt(settings, "Card/backToGameButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(ui::uistyle::ButtonLabel(close)->text, "关闭");
  Click(close);
  Frames(1);
  EXPECT_EQ(Find(&Main().gameObject(), "Pause_Panel(Clone)"), nullptr);
  // in a fight the same button goes back to the game
  Load(1);
  Click(ButtonAt(Main().UI_logo_Image.get(), "startButton"));
  Seconds(3.5);
  Key("escape");
  EXPECT_EQ(ui::uistyle::ButtonLabel(ButtonAt(Main().UIPause_Panel.get(), "Card/backToGameButton"))->text, core::text::Get("pause.resume"));
}

// At level 1 the locked chips of the coming tabs answer a tap: they say when they open.
TEST_F(Navigation, TheLockedChipsOfTheFirstLevelSayWhenTheyOpen) {
  Load(1);
  const char* tabs[] = {"main.button_map", "main.button_draw", "main.button_settings"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    eng::Button* chip = ButtonAt(Main().UI_logo_Image.get(), "NextUnlock/chip" + std::to_string(i + 1));
    ASSERT_NE(chip, nullptr) << "a chip answers taps";
    EXPECT_NE(chip->transform().Find("lock"), nullptr) << "drawn locked";
    Click(chip);
    ASSERT_TRUE(BannerTips::instance);
    EXPECT_TRUE(BannerTips::instance->playing());
    EXPECT_EQ(BannerTips::instance->tipsText->text,
              BannerTips::NoBreak(core::text::Format("main.unlock_at_level2", {core::text::Get(tabs[i])})));
    EXPECT_EQ(Now(), Screen::Main) << "and open nothing";
    EXPECT_FALSE(BackKey::AnyOpen());
  }
  EXPECT_EQ(core::text::Format("main.unlock_at_level2", {"图鉴"}), "图鉴在第2关解锁");
}

}  // namespace

// The collection map: its cards' lock states, a locked card's notice, the detail panel and its
// battle preview.
#include "ui/collection/bug_map.h"

#include <string>
#include <vector>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "engine/animation.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/mini_fight.h"
#include "ui/screens/ui_main_normal.h"

namespace {

// Both fixtures call this from SetUp. The static flag lets the first call do the registering and
// turns later ones into no-ops, so one test program registers its templates a single time.
void RegisterOnce() {
  static bool done = false;
  if (!done) {
    game::RegisterAll();
    done = true;
  }
}

// The map over tests/data/rewards: kinds unlocking at levels 1, 1, 3, 8, 12, and a sixth kind
// (unlocked at 1) without animations.
class BugMap : public test::Headless {
 protected:
  // The data root is switched before the manager is dropped, so the instance built by the next
  // access finds the test tables. Level 5 lies between the unlock levels 3 and 8, which gives the
  // tests both open and locked kinds.
  void SetUp() override {
    Headless::SetUp();
    RegisterOnce();
    eng::Resources::SetDataRoot(test::DataPath("rewards"));
    SnakeInfoManager::ResetInstance();
    eng::Prefs::SetInt("普通过关", 5);
  }
  // The default root goes back and the manager is dropped again, so that a later test in the same
  // program does not go on reading the rewards tables.
  void TearDown() override {
    Headless::TearDown();
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
  }
  // Opens the map and lets ten frames pass, enough for six cards that arrive one a frame. ASSERT
  // macros need a function returning void, so callers check the number of cards themselves.
  std::vector<BugCardItemController*> OpenMap() {
    map = eng::Instantiate(kBugMapTemplate);
    EXPECT_NE(map, nullptr);
    Frames(10);
    std::vector<BugCardItemController*> cards = map->GetComponentsInChildren<BugCardItemController>();
    return cards;
  }
  // Looks at the whole chain of parents, so an object under a hidden parent counts as hidden. An
  // empty reference counts as hidden too.
  static bool Shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
  eng::GameObject* map = nullptr;
};

TEST_F(BugMap, CardsComeOneAFrameInTableOrder) {
  map = eng::Instantiate(kBugMapTemplate);
  EXPECT_EQ(map->name, "bugMap");
  auto* c = map->GetComponent<BugMapController>();
  Frames(1);  // started: the first card comes at the next frame
  // The count is read, not assumed to be zero, so the test holds only the growth of one card per
  // frame and not how many the first frame made.
  const int first = c->cardCount();
  Frames(1);
  EXPECT_EQ(c->cardCount(), first + 1);
  Frames(10);
  EXPECT_EQ(c->cardCount(), 6);
  const auto cards = map->GetComponentsInChildren<BugCardItemController>();
  ASSERT_EQ(cards.size(), 6u);
  // Children come in creation order, so index i must hold id i + 1: index 0 is kind 1 and index 5
  // is kind 6.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cards[size_t(i)]->roleUnlockData.id, i + 1);
}

TEST_F(BugMap, LockStatesAtLevelFive) {
  const auto cards = OpenMap();
  ASSERT_EQ(cards.size(), 6u);
  // `next` marks the locked kind whose unlock level is shown. At level 5, kind 4 (level 8) is
  // locked right after the open kind 3, so it is the next. Kind 5 (level 12) is locked as well,
  // but so is the one before it, and it shows no level.
  struct Expect {
    bool locked, next;
    float alpha;
  };
  // unlock levels 1, 1, 3, 8, 12, 1 at level 5
  const Expect want[] = {{false, false, 1}, {false, false, 1}, {false, false, 1},
                         {true, true, 0.5f}, {true, false, 0.5f}, {false, false, 1}};
  for (size_t i = 0; i < cards.size(); ++i) {
    const BugCardItemController* c = cards[i];
    SCOPED_TRACE("kind " + std::to_string(i + 1));
    EXPECT_EQ(c->locked(), want[i].locked);
    EXPECT_EQ(Shown(c->lockObj), want[i].locked);
    EXPECT_EQ(Shown(c->unlockObj), want[i].next);
    EXPECT_EQ(c->nameText->text, c->roleUnlockData.name);
    // The sixth kind has no animations, so the checks on the figure stop at index 4. Its missing
    // figure is checked after the loop.
    if (i < 5) {
      ASSERT_TRUE(Shown(&c->bugSkeleton->gameObject()));
      EXPECT_EQ(c->bugSkeleton->AnimationName(), c->roleUnlockData.anim_name + "_idle");
      EXPECT_FLOAT_EQ(c->bugSkeleton->color.a, want[i].alpha);
    }
  }
  EXPECT_EQ(cards[3]->unlockText->text, "第8关解锁");
  EXPECT_FALSE(Shown(&cards[5]->bugSkeleton->gameObject())) << "a kind without animations shows no figure";
}

TEST_F(BugMap, TheFirstKindLockedIsTheNextEvenWithoutAPrevious) {
  // Replaces the 5 stored by SetUp. It has to happen before OpenMap, while there are no cards that
  // could have taken their lock state from the old level.
  eng::Prefs::SetInt("普通过关", 0);
  const auto cards = OpenMap();
  // at level 0 nothing is open: kind 1 is the next, kind 2 (previous locked) is not
  EXPECT_TRUE(cards[0]->locked());
  EXPECT_TRUE(Shown(cards[0]->unlockObj));
  EXPECT_FALSE(Shown(cards[1]->unlockObj));
}

TEST_F(BugMap, ALockedCardTellsItsLevelAndOpensNothing) {
  const auto cards = OpenMap();
  // Index 3 is kind 4, which needs level 8 while the player is at 5. The press must end in the
  // banner alone.
  cards[3]->cardBtn->Press();
  Frames(1);
  ASSERT_TRUE(BannerTips::instance);
  // The banner keeps its text with no-break spaces, so the expected line goes through the same
  // conversion before the two are compared.
  EXPECT_EQ(BannerTips::instance->tipsText->text, BannerTips::NoBreak("第8关解锁"));
  EXPECT_EQ(map->transform().Find("bugDetail(Clone)"), nullptr);
}

// The detail panel in the real scene (shipped tables), where the preview has its canvas.
class BugDetail : public test::Headless {
 protected:
  // The level is stored before the scene loads, so whatever reads it at start-up sees 5. The 1.5
  // seconds let the scene build the canvas that the preview needs.
  void SetUp() override {
    Headless::SetUp();
    RegisterOnce();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    SnakeInfoManager::ResetInstance();
    eng::Prefs::SetInt("普通过关", 5);
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
  }
  // The preview keeps its state in statics that outlive a test. It is closed first, while the
  // world holding its objects still exists.
  void TearDown() override {
    MiniFightControl::CloseBattle();
    Headless::TearDown();
    SnakeInfoManager::ResetInstance();
  }
};

TEST_F(BugDetail, AnUnlockedCardOpensTheLiveBattleAndClosingThePanelEndsIt) {
  eng::GameObject* map = eng::Instantiate(kBugMapTemplate);
  Frames(20);
  BugCardItemController* card = nullptr;
  // The card is searched by id because the shipped table, unlike the test table, is not pinned to
  // a fixed order here. The assertion after it makes sure that this kind is open at level 5.
  for (auto* c : map->GetComponentsInChildren<BugCardItemController>())
    if (c->roleUnlockData.id == 3) card = c;
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(card->locked());
  card->cardBtn->Press();
  // No frame runs between the press and this search, so the panel has to be created inside the
  // press itself.
  eng::Transform* t = map->transform().Find("bugDetail(Clone)");
  ASSERT_NE(t, nullptr);
  auto* d = t->gameObject().GetComponent<BugDetailController>();
  EXPECT_EQ(d->nameText->text, SnakeInfoManager::Instance().GetRoleUnlockData(3)->name);
  EXPECT_TRUE(MiniFightControl::onYanshi);
  EXPECT_TRUE(MiniFightControl::theBattleCamera);
  EXPECT_TRUE(MiniFightControl::theBattleRawImage);
  Frames(30);
  d->bgBtn->Press();
  // The panel and the preview are looked for one frame after the press, which gives destroyed
  // objects time to leave the hierarchy.
  Frames(1);
  EXPECT_EQ(map->transform().Find("bugDetail(Clone)"), nullptr);
  EXPECT_FALSE(MiniFightControl::onYanshi);
  EXPECT_FALSE(MiniFightControl::theBattleCamera);
  EXPECT_FALSE(MiniFightControl::theBattleRawImage);

  // the map going away with the panel open ends the preview too
  card->cardBtn->Press();
  EXPECT_TRUE(MiniFightControl::theBattleCamera);
  // Only the map is destroyed here and nobody presses close, so the panel's own end has to shut
  // the preview down.
  eng::Destroy(map);
  Frames(1);
  EXPECT_FALSE(MiniFightControl::onYanshi);
  EXPECT_FALSE(MiniFightControl::theBattleCamera);
}

TEST_F(BugDetail, TheButtonBarOpensTheMap) {
  eng::Transform* t = UiMainNormal::_uiMain->transform().Find("UI4button50C/5button(Clone)");
  ASSERT_NE(t, nullptr) << "the bar shows from level 2";
  t->gameObject().GetComponent<MainButtonBar>()->b2->Press();
  // Cards arrive one a frame, so these twenty frames must cover the whole shipped table. A table
  // with more kinds needs a longer wait, or the count below falls short.
  Frames(20);
  eng::GameObject* map = eng::Find("bugMap");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetComponentsInChildren<BugCardItemController>().size(),
            SnakeInfoManager::Instance().GetRoleUnlockDatas().size());
}

}  // namespace

// The companion chain: layout (places, scales, draw orders), the seeded path, the rise into
// view, the head colours, and the followers' list, blink and shield looks.
#include <gtest/gtest.h>

#include <string>

#include "collection/snake_info_manager.h"
#include "core/containers.h"
#include "core/registry.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "fight/companion_pickup.h"
#include "fight/companion_template.h"
#include "fight/follow_player.h"
#include "fight/follow_target.h"
#include "fight/hero_controller.h"
#include "fight/hero_system.h"
#include "fight/leader_rig.h"
#include "support/headless.h"
#include "ui/hud/joystick.h"

namespace {

using eng::Vec2;

// A chain of n companions, all of kind 1 and one grade, for tests where only the length matters.
std::vector<ChainEntry> Queue(size_t n, int grade = 1) { return std::vector<ChainEntry>(n, {1, grade}); }

TEST(ChainLayout, ScalesByPlaceAndGrade) {
  struct Case {
    std::vector<ChainEntry> queue;
    std::vector<float> scales;
  };
  // The factors for grades 1, 2 and 3 are 1, 1.15 and 1.38, and only the first place is multiplied
  // by a further 1.2. The kind has no influence: a head of grade 2 gets 1.2 x 1.15 = 1.38,
  // whatever its id.
  const Case cases[] = {
      {{{4, 1}}, {1.2f}},                          // a single bug: the head's 1.2
      {{{4, 3}}, {1.2f * 1.38f}},                  // times its grade's factor
      {{{2, 2}, {5, 1}, {7, 3}}, {1.2f * 1.15f, 1.f, 1.38f}},
      {{{1, 1}, {1, 2}}, {1.2f, 1.15f}},
  };
  for (const Case& c : cases) {
    const auto places = fight::herochain::LayOut(c.queue);
    ASSERT_EQ(places.size(), c.scales.size());
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_NEAR(places[i].scale, c.scales[i], 1e-5) << i;
      EXPECT_TRUE(places[i].gradeKnown);
    }
  }
  // Grade 4 has no factor. Such an entry keeps its place in the result but is marked, so that the
  // caller can tell a real scale of 1 from an unknown one.
  const auto bad = fight::herochain::LayOut({{1, 1}, {3, 4}});
  EXPECT_FALSE(bad[1].gradeKnown);
  EXPECT_EQ(bad[1].scale, 1.f);  // the template's scale stays
}

TEST(ChainLayout, SortingOrdersRunDownTo18) {
  const auto places = fight::herochain::LayOut(Queue(25));
  ASSERT_EQ(places.size(), 25u);
  // The head is drawn on top with 39, and each place behind it is one lower until place 21 reaches
  // 39 - 21 = 18. Longer chains share that value instead of going below it.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(places[size_t(i)].sortingOrder, 39 - i) << i;
  for (int i = 21; i < 25; ++i) EXPECT_EQ(places[size_t(i)].sortingOrder, 18) << i;  // the last four
}

TEST(ChainLayout, PlacesStartBelowTheScreenAndStepByGrade) {
  const auto places = fight::herochain::LayOut({{1, 1}, {2, 3}, {3, 2}, {4, 1}});
  // The step down depends on the grade of the companion ahead: 0.518 after grade 1, 0.654 after
  // grade 3 and 0.586 after grade 2. So -6 leads to -6.518, -7.172 and -7.758, and the last
  // companion's own grade moves nobody.
  const float ys[] = {-6.f, -6.518f, -7.172f, -7.758f};  // steps of grade x 0.068 + 0.45
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(places[i].position.x, 0);
    EXPECT_NEAR(places[i].position.y, ys[i], 1e-4) << i;
  }
}

TEST(ChainLayout, SeededPathAndRise) {
  // The path has 50 points per companion, 0.05 apart, which is about 2.5 units of trail for each.
  // Three companions give 150 points, the last at -0.05 x 149 = -7.45.
  const auto track = fight::herochain::SeedTrack(3);
  ASSERT_EQ(track.size(), 150u);
  EXPECT_EQ(track.front(), Vec2(0, 0));
  EXPECT_NEAR(track[1].y, -0.05f, 1e-6);
  EXPECT_NEAR(track.back().y, -0.05f * 149, 1e-4);
  for (const Vec2& p : track) EXPECT_EQ(p.x, 0);
  EXPECT_TRUE(fight::herochain::SeedTrack(0).empty());

  // The passes speed up, but together they must cover exactly the 6 units by which the chain
  // starts too low; otherwise the head would not end at y = 0.
  float total = 0;
  for (int pass = 1; pass <= fight::herochain::kRisePasses; ++pass) total += fight::herochain::RiseStep(pass);
  EXPECT_NEAR(total, 6.f, 1e-4);
  EXPECT_EQ(fight::herochain::RiseStep(10), 0.05f);
  EXPECT_EQ(fight::herochain::RiseStep(11), 0.12f);
  EXPECT_EQ(fight::herochain::RiseStep(30), 0.18f);
  EXPECT_EQ(fight::herochain::RiseStep(40), 0.25f);
}

TEST(ChainLayout, HeadColourTables) {
  struct Case {
    int id;
    uint32_t snake;     // ChangeSnakeColor, by the first queue entry
    // A signed 64-bit field holds every 32-bit colour value and still leaves -1 free as the mark
    // for "no change".
    int64_t endless;    // SetHeadColor; -1: unchanged
  };
  const Case cases[] = {
      {1, 0xFFD100, 0xFFD100}, {2, 0x1DBDF3, 0x1DBDF3}, {3, 0x25D12B, 0xC05DF5},
      {4, 0xC05DF5, 0xFC2500}, {5, 0xFC2500, 0x25D12B}, {6, 0xFFD100, -1},
      {15, 0xFFD100, -1},      {0, 0xFFD100, -1},
  };
  // The two tables agree for kinds 1 and 2 and give kinds 3 to 5 different colours. For an id
  // outside 1 to 5 the first falls back to kind 1's colour, while the second returns nothing, so
  // that the head keeps the colour it has.
  for (const Case& c : cases) {
    EXPECT_EQ(fight::herochain::SnakeColorFor(c.id), eng::Color::Hex(c.snake)) << c.id;
    const auto head = fight::herochain::HeadColorFor(c.id);
    if (c.endless < 0) {
      EXPECT_FALSE(head.has_value()) << c.id;
    } else {
      ASSERT_TRUE(head.has_value()) << c.id;
      EXPECT_EQ(*head, eng::Color::Hex(uint32_t(c.endless))) << c.id;
    }
  }
}

// A companion joining the chain later gets the draw order and scale the build gives its place.
TEST(ChainLayout, APlaceInTheChainLooksTheSameWhetherBuiltOrJoined) {
  // Twenty-six entries go past place 21, where the draw orders stop falling, and the repeating
  // grades 0 to 3 put an unknown one on the head as well.
  std::vector<ChainEntry> queue;
  for (int i = 0; i < 26; ++i) queue.push_back({1, i % 4});  // grade 0 is unknown
  const auto places = fight::herochain::LayOut(queue);
  for (size_t i = 0; i < queue.size(); ++i) {
    EXPECT_EQ(fight::herochain::ChainSortingOrder(i), places[i].sortingOrder) << i;
    EXPECT_NEAR(fight::herochain::ChainScale(i, queue[i].grade), places[i].scale, 1e-6) << i;
  }
}

TEST(ChainLayout, LargestGapBetweenNeighboursLeaderIncluded) {
  struct Case {
    const char* what;
    Vec2 leader;
    std::vector<Vec2> chain;
    float gap;
  };
  // The leader counts as the one in front of the head. The widest case is the step from (0, -0.5)
  // to (3, -4.5), 3 across and 4 down, so 5. In the last case both ends lie at the same point, yet
  // the result is 0.5, because only neighbours are compared.
  const Case cases[] = {
      {"no companions", {3, 4}, {}, 0},
      {"the head on the leader", {1, 1}, {{1, 1}}, 0},
      {"leader to head", {0, 0}, {{0, -2}, {0, -2.5f}}, 2},
      {"the widest pair at the tail", {0, 0}, {{0, 0}, {0, -0.5f}, {3, -4.5f}}, 5},
      {"neighbours only, not the ends", {0, 0}, {{0, 0.5f}, {0, 0}, {0, 0.5f}}, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(fight::herochain::LargestGap(c.leader, c.chain), c.gap, 1e-5) << c.what;
}

TEST(FollowSpeed, ByDistanceToTheGap) {
  // The wanted gap and the base speed. Beyond the gap the factor rises in steps up to 1.4, which
  // gives 6.72 at a distance of 1. Closer in it falls, but it is still 0.05 at 0.01, so the
  // follower slows down without stopping.
  const float T = 0.6f, s = 4.8f;
  struct Case {
    float d, factor;
  };
  const Case cases[] = {
      {1.0f, 1.4f},  {0.8f, 1.3f},      {0.75f, 1.2f},      {0.7f, 1.1f},       {0.6f, 1.f},
      {0.65f, 1.f},  {0.5f, 0.5f},      {0.25f, 1 / 3.f},   {0.15f, 0.25f},     {0.11f, 0.2f},
      {0.095f, 1 / 6.f}, {0.08f, 1 / 7.f}, {0.07f, 0.125f}, {0.062f, 1 / 9.f}, {0.055f, 0.1f},
      {0.01f, 0.05f},
  };
  for (const Case& c : cases) EXPECT_NEAR(fight::followmath::FollowSpeed(c.d, T, s), s * c.factor, 1e-4) << c.d;
}

// ---- the chain in a scene -------------------------------------------------------------------
// A fight's containers, the leader and the chain builder over the game's own tables, with the
// queue stored as `queue` (JSON) before the store is first read.
class Chain : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // With 50 frames a second the counts below turn into whole times: 40 frames are 0.8 s and 5
    // frames are 0.1 s.
    frameTime = 0.02f;
    core::fightreg::RestoreDefaults();
    HeroSystem::_me.reset();
    // The store is kept in memory, so a test neither reads nor changes saved data on disk. It has
    // to be open before Build writes the queue to it.
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    // The manager is a singleton, so one left by an earlier test could still hold that test's
    // queue. It is dropped again in TearDown for the same reason.
    SnakeInfoManager::ResetInstance();
    fight::leaderrig::RegisterTemplates();
    fight::companions::RegisterTemplate(fight::leaderrig::kEffectTemplate);
  }
  void TearDown() override {
    SnakeInfoManager::ResetInstance();
    core::fightreg::RestoreDefaults();
    Headless::TearDown();
  }
  // The queue is stored before the HeroSystem exists, and the container and the leader are made
  // before it too, so all of them are there when the delayed build runs.
  void Build(const std::string& queue) {
    eng::Prefs::SetInt("BUG_CAPACITY", 30);
    eng::Prefs::SetString("BUG_DATA_LIST", queue);
    eng::CreateGameObject("AllHeroS")->AddComponent<CompanionContainer>();
    leader = fight::leaderrig::BuildLeaderRig();
    hs = eng::CreateGameObject("HeroSystem")->AddComponent<HeroSystem>();
    hs->heroTemplate = fight::companions::kHeroTemplate;
    FightRegistry::PlayerAllSpeed = 0;  // frozen, as before a level's monsters start
  }
  static std::string QueueOf(const std::vector<ChainEntry>& q) {
    std::string s = "[";
    // The text starts with "[", so its length exceeds 1 only after the first entry, which puts
    // commas between the entries and none in front: [{"id":3,"grade":3},{"id":5,"grade":1}].
    for (const ChainEntry& e : q)
      s += (s.size() > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(e.id) + ",\"grade\":" +
           std::to_string(e.grade) + "}";
    return s + "]";
  }
  eng::Color Tint() const { return leader->GetComponent<eng::SpriteRenderer>()->color; }
  // at() throws for an index past the end, so a chain that is too short fails the test instead of
  // reading foreign memory.
  CompanionController* Hero(size_t i) const { return hs->bugsList.at(i)->GetComponent<CompanionController>(); }
  eng::GameObject* leader = nullptr;
  HeroSystem* hs = nullptr;
};

TEST_F(Chain, BuildsFromTheQueueAndRisesSixUnitsInPointEightSeconds) {
  Build(QueueOf({{3, 3}, {5, 1}, {2, 2}}));
  Frames(1);
  EXPECT_EQ(HeroSystem::_me.get(), hs);
  EXPECT_EQ(Tint(), eng::Color::Clear());  // hidden until the chain is up
  int waited = 1;
  // Counts the frames until the build, starting at 1 for the frame already run. The bound of 30
  // frames, 0.6 s, ends the loop if no chain ever appears.
  while (hs->bugsList.empty() && waited < 30) {
    Frames(1);
    ++waited;
  }
  EXPECT_GE(waited * 0.02f, 0.3f - 1e-4f);  // the build waits 0.3 s (to the next frame)
  EXPECT_LE(waited * 0.02f, 0.36f + 1e-4f);
  ASSERT_EQ(hs->bugsList.size(), 3u);
  EXPECT_EQ(hs->movingTrack.size(), 150u);
  const auto places = fight::herochain::LayOut({{3, 3}, {5, 1}, {2, 2}});
  const float start0 = hs->bugsList[0]->transform().position().y;
  // The head was placed at -6 and has already taken the first step of 0.05, so it is seen at
  // -5.95.
  EXPECT_NEAR(start0, -6 + 0.05f, 1e-4);  // the first pass runs at once
  const int kinds[] = {3, 5, 2};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Hero(i)->heroID, kinds[i]);
    EXPECT_EQ(Hero(i)->SortingOrder(), places[i].sortingOrder);
    EXPECT_NEAR(hs->bugsList[i]->transform().localScale().x, places[i].scale, 1e-5);
    EXPECT_EQ(hs->bugsList[i]->transform().parent(), &FightRegistry::AllHeroS_Object->transform());
  }
  // Each companion has now risen by the full 6 units, so the spacing of the layout is kept: the
  // head is at 0, the second at -0.654 and the third at -1.172.
  Frames(40);  // 0.8 s of rising
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(hs->bugsList[i]->transform().position().y, places[i].position.y + 6, 1e-3) << i;
  EXPECT_EQ(Tint(), eng::Color::Hex(0x25D12B));  // the head is kind 3
  EXPECT_EQ(FightRegistry::heroTranS.size(), 3u);
  EXPECT_EQ(FightRegistry::heroTranS[0], hs->bugsList[0]);
}

TEST_F(Chain, RebuildingWhileRisingStartsAgainFromBelow) {
  Build(QueueOf({{1, 1}, {4, 2}}));
  // After 0.6 s the 0.3 s wait is over, and about 0.3 s of the 0.8 s rise have run.
  Frames(30);  // mid-rise
  ASSERT_EQ(hs->bugsList.size(), 2u);
  const eng::Ref<eng::GameObject> old = hs->bugsList[0];
  eng::Prefs::SetString("BUG_DATA_LIST", QueueOf({{6, 1}}));
  // Without this the manager would go on with the queue it has already read and the rebuild would
  // make the old chain again.
  SnakeInfoManager::ResetInstance();
  hs->ToMakebugS(0.1f);
  // Checked before another frame runs: the lists are emptied and the tint hidden by the call
  // itself, and not only when the new chain is built 0.1 s later.
  EXPECT_TRUE(hs->bugsList.empty());
  EXPECT_TRUE(FightRegistry::heroTranS.empty());
  EXPECT_EQ(Tint(), eng::Color::Clear());
  Frames(6);
  EXPECT_FALSE(old);  // the old chain is gone
  ASSERT_EQ(hs->bugsList.size(), 1u);
  EXPECT_EQ(Hero(0)->heroID, 6);
  // The new head has made only its first small steps from -6. A rise still running for the old
  // chain would have carried it higher.
  EXPECT_LT(hs->bugsList[0]->transform().position().y, -5.5f);
  EXPECT_EQ(hs->movingTrack.size(), 50u);
  Frames(45);
  EXPECT_NEAR(hs->bugsList[0]->transform().position().y, 0, 1e-3);
  EXPECT_EQ(Tint(), eng::Color::Hex(0xFFD100));  // kind 6 uses the default tint
}

TEST_F(Chain, TheTrailTakesOverOnceTheFightRuns) {
  Build(QueueOf({{1, 1}, {2, 1}, {3, 1}}));
  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  // These 1.2 s cover the wait of 0.3 s and the rise of 0.8 s, so the trail takes over from a
  // chain that is already in place.
  Frames(60);
  FightRegistry::PlayerAllSpeed = 1;
  JoyStick::h = 1;
  JoyStick::v = 0;
  // The angle has to agree with the axes: -90 is the heading to the right, the same way as h = 1.
  JoyStick::angle = -90;
  Frames(100);
  JoyStick::h = JoyStick::angle = 0;
  // everyone is on the path behind the leader, half a unit apart along it
  const Vec2 head = hs->bugsList[0]->transform().position();
  EXPECT_NEAR(head.x, FightRegistry::playerPos.x, 0.25f);
  for (size_t i = 1; i < 3; ++i)
    EXPECT_NEAR(Vec2::Distance(hs->bugsList[i - 1]->transform().position(), hs->bugsList[i]->transform().position()),
                0.5f, 0.02f);
}

TEST_F(Chain, FollowersLinkUpInChainOrder) {
  Build(QueueOf({{1, 1}, {2, 1}, {3, 1}}));
  Frames(20);
  ASSERT_EQ(FightRegistry::heroTranS.size(), 3u);
  auto fp = [&](size_t i) { return hs->bugsList[i]->GetComponent<FollowPlayer>(); };
  // The head has its own following switched off. The second companion follows the leader's follow
  // point, and from the third on each follows the one ahead, with a distance of its own kind.
  EXPECT_TRUE(fp(0)->stopmove);
  EXPECT_FALSE(fp(1)->stopmove);
  EXPECT_EQ(fp(1)->tofollowtarget, FightRegistry::playerFollowpos);
  EXPECT_EQ(fp(1)->thisDistance, FightRegistry::toPlayerDistance);
  EXPECT_EQ(fp(2)->tofollowtarget, hs->bugsList[1]);
  EXPECT_EQ(fp(2)->thisDistance, FightRegistry::toHeroDistance);
  // a companion that is removed leaves the follower list
  Hero(1)->heroDead();
  Frames(1);
  EXPECT_EQ(FightRegistry::heroTranS.size(), 2u);
}

TEST_F(Chain, BlinkThenOpaque) {
  Build(QueueOf({{1, 1}}));
  Frames(20);
  CompanionController* h = Hero(0);
  h->NowInvincible02();
  // the alphas it shows, one value per 0.1 s wait (waits end on a frame boundary)
  std::vector<float> alphas;
  // The 75 frames are 1.5 s, longer than the nine steps of about 0.1 s need. Only changes are
  // recorded, so the list doesn't depend on how many frames each step lasted.
  for (int frame = 0; frame < 75; ++frame) {
    const float a = h->SkeletonColor().a;
    if (alphas.empty() || alphas.back() != a) alphas.push_back(a);
    Frames(1);
  }
  // Three rounds of the same three alphas and then full opacity, which must come last or the
  // companion would stay see-through.
  const std::vector<float> want = {0.05f, 0.25f, 0.42f, 0.05f, 0.25f, 0.42f, 0.05f, 0.25f, 0.42f, 1.f};
  ASSERT_EQ(alphas.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(alphas[i], want[i], 1e-5) << i;
  EXPECT_EQ(h->SkeletonColor(), eng::Color::White());
}

TEST_F(Chain, FollowerShieldAndChargeLooks) {
  Build(QueueOf({{1, 1}}));
  Frames(20);
  auto* f = hs->bugsList[0]->GetComponent<FollowPlayer>();
  auto* hit = f->myhitMon->GetComponent<eng::Collider2D>();
  auto effects = [] { return eng::FindObjectsOfType<StickToTarget>().size(); };

  f->NowInvincible();
  // The hit collider is off for as long as the shield lasts, and this is what keeps hits away.
  EXPECT_FALSE(hit->enabled());
  EXPECT_EQ(f->wudiTime, 150);
  Frames(1);
  EXPECT_EQ(effects(), 2u);
  EXPECT_EQ(f->mywudi_chong_effect01->transform().localScale(), Vec2(1, 1));  // the template's scale
  Frames(60);
  // Called while the first shield still runs. Starting it anew would add a second pair of effects,
  // so the count must stay at 2.
  f->NowInvincible();  // renewal: the clock only
  Frames(1);
  EXPECT_EQ(effects(), 2u);

  f->Nowcharge();  // ends the invincibility, shows the streak and glow
  EXPECT_FALSE(f->imWUDI);
  EXPECT_EQ(f->imCharge, 1);
  EXPECT_EQ(f->chargeTime, 165);
  // The charge takes over from the shield without turning the collider on in between. It comes
  // back only when the charge has run out.
  EXPECT_FALSE(hit->enabled());
  Frames(1);
  EXPECT_EQ(effects(), 2u);
  EXPECT_EQ(f->mywudi_chong_effect01->transform().parent(), &hs->bugsList[0]->transform());
  // The clock of 165 drops by one per frame, so it reaches 0 here. The effects are counted one
  // frame later, when their removal has taken place.
  Frames(165);
  EXPECT_EQ(f->imCharge, 0);
  EXPECT_TRUE(hit->enabled());
  Frames(1);
  EXPECT_EQ(effects(), 0u);
}

TEST_F(Chain, PickupAddsACompanionUnlessTheChainIsFull) {
  Build(QueueOf({{1, 1}, {2, 1}, {3, 1}}));
  fight::companions::RegisterPickupTemplate();
  int onField = 0;
  CompanionPickup::fieldCount = [&](int d) { onField += d; };
  Frames(70);  // the chain is up
  ASSERT_EQ(FightRegistry::heroTranS.size(), 3u);

  eng::GameObject* pick = eng::Instantiate(fight::companions::kPickupTemplate, {3, 3});
  EXPECT_FALSE(pick->transform().Find("mySP")->gameObject().activeSelf());  // hidden at first
  Frames(8);
  EXPECT_EQ(onField, 1);
  EXPECT_TRUE(pick->transform().Find("mySP")->gameObject().activeSelf());
  // the leader touches it: a companion joins at the tail of the follower list
  leader->transform().parent()->SetPosition({3, 3});
  Frames(3);
  EXPECT_EQ(FightRegistry::heroTranS.size(), 4u);
  EXPECT_EQ(onField, 0);
  ASSERT_EQ(hs->bugsList.size(), 4u);  // the picked-up companion joins the trail at the tail
  EXPECT_EQ(hs->bugsList[3], FightRegistry::heroTranS[3]);

  EndlessRegistry::maxGethero = 4;  // now the list is full: a touched pick-up stays
  // The leader still stands at (3, 3), so this pick-up is touched as soon as it appears and only
  // the full list keeps it on the field.
  eng::GameObject* second = eng::Instantiate(fight::companions::kPickupTemplate, {3, 3});
  Frames(10);
  EXPECT_EQ(FightRegistry::heroTranS.size(), 4u);
  EXPECT_TRUE(eng::Ref<eng::GameObject>(second));
  EXPECT_EQ(onField, 1);
  CompanionPickup::fieldCount = nullptr;
}

// The endless chain starts empty: companions made during the fight join it in the order they
// start, the trail lays them behind the leader half a unit apart, and one that goes leaves no
// hole (the new head takes the head's place, order and size).
TEST_F(Chain, CompanionsMadeInTheFightJoinTheTrailInOrderAndCloseUpWhenOneGoes) {
  eng::CreateGameObject("AllHeroS")->AddComponent<CompanionContainer>();
  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  leader = fight::leaderrig::BuildLeaderRig();
  hs = eng::CreateGameObject("HeroSystem")->AddComponent<HeroSystem>();
  hs->heroTemplate = fight::companions::kHeroTemplate;
  hs->buildFromQueue = false;
  eng::Prefs::SetString("BUG_DATA_LIST", QueueOf({{2, 1}, {3, 1}}));  // not built from
  Frames(30);
  EXPECT_TRUE(hs->bugsList.empty());
  EXPECT_EQ(hs->ChainGap(), 0);

  eng::Transform* heroes = &FightRegistry::AllHeroS_Object->transform();
  std::vector<eng::GameObject*> made;
  // One companion per frame makes the order of starting the same as the order of making, which the
  // checks below rely on. The second gets grade 3, so its scale shows both its place now and its
  // later move to the head.
  for (int i = 0; i < 5; ++i) {
    // made where a pick-up was touched, far from the leader
    eng::GameObject* c = eng::Instantiate(fight::companions::kHeroTemplate, Vec2{4, float(i)}, 0, heroes);
    c->GetComponent<CompanionController>()->heroLv = i == 1 ? 3 : 1;
    made.push_back(c);
    Frames(1);
  }
  ASSERT_EQ(hs->bugsList.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(hs->bugsList[i].get(), made[i]) << "joining order";
    EXPECT_EQ(FightRegistry::heroTranS[i].get(), made[i]);
    EXPECT_EQ(Hero(i)->SortingOrder(), fight::herochain::ChainSortingOrder(i));
  }
  EXPECT_NEAR(made[0]->transform().localScale().x, 1.2f, 1e-5);
  EXPECT_NEAR(made[1]->transform().localScale().x, 1.38f, 1e-5);

  FightRegistry::PlayerAllSpeed = 1;
  JoyStick::h = 1;
  JoyStick::v = 0;
  JoyStick::angle = -90;
  Frames(120);
  // Returns the distances along the chain: entry 0 from the leader to the head, entry i from
  // companion i - 1 to companion i. It reads the current list, so it also fits after some have
  // gone.
  auto neighbours = [&] {
    std::vector<float> d;
    Vec2 ahead = leader->transform().position();
    for (const auto& b : hs->bugsList) {
      d.push_back(Vec2::Distance(ahead, b->transform().position()));
      ahead = b->transform().position();
    }
    return d;
  };
  auto d = neighbours();
  EXPECT_LT(d[0], 0.25f) << "the head sits on the leader (one step behind)";
  for (size_t i = 1; i < d.size(); ++i) EXPECT_NEAR(d[i], 0.5f, 0.03f) << i;
  EXPECT_NEAR(hs->ChainGap(), 0.5f, 0.03f);

  // the head and a middle companion go: the rest close up behind the leader
  made[0]->GetComponent<CompanionController>()->heroDead();
  made[2]->GetComponent<CompanionController>()->heroDead();
  // Two frames are enough for the list to close up to the second, fourth and fifth companion and
  // for the trail to lay them without the gaps.
  Frames(2);
  ASSERT_EQ(hs->bugsList.size(), 3u);
  EXPECT_EQ(hs->bugsList[0].get(), made[1]);
  EXPECT_EQ(FightRegistry::heroTranS.front().get(), made[1]) << "the new head fires the head's skills";
  EXPECT_EQ(Hero(0)->SortingOrder(), 39);
  // As a follower this companion had 1.38. In the head's place the factor 1.2 comes on top, giving
  // 1.656.
  EXPECT_NEAR(made[1]->transform().localScale().x, 1.2f * 1.38f, 1e-5);
  d = neighbours();
  EXPECT_LT(d[0], 0.25f);
  for (size_t i = 1; i < d.size(); ++i) EXPECT_NEAR(d[i], 0.5f, 0.03f) << i;
  JoyStick::h = JoyStick::angle = 0;

  // leaving the run clears the field and the trail
  const eng::Ref<eng::GameObject> pick = eng::CreateGameObject("leftover pick-up", heroes);
  hs->ClearField();
  Frames(1);
  EXPECT_TRUE(hs->bugsList.empty());
  EXPECT_TRUE(hs->movingTrack.empty());
  EXPECT_TRUE(FightRegistry::heroTranS.empty());
  EXPECT_FALSE(pick);
}

TEST_F(Chain, PickupTurnsBackAtTheBoundary) {
  eng::CreateGameObject("AllHeroS")->AddComponent<CompanionContainer>();
  fight::companions::RegisterPickupTemplate();
  eng::GameObject* wall = eng::CreateGameObject("buffwall");
  wall->tag = "buffwall";
  wall->AddComponent<eng::BoxCollider2D>()->size = {1, 10};
  wall->transform().SetPosition({6, 4});
  // The wall's near face is at x = 6 - 0.5 = 5.5, so the pick-up starts 0.1 away from it and makes
  // contact within the first frames.
  eng::GameObject* pick = eng::Instantiate(fight::companions::kPickupTemplate, {5.4f, 4});
  Frames(3);
  const float heading = pick->transform().rotation();
  // The new heading points from the pick-up's starting place to the origin. DeltaAngle compares
  // the angles around the circle, so 359 and -1 count as equal.
  EXPECT_NEAR(eng::Mathf::DeltaAngle(heading, eng::DirToHeading({-5.4f, -4})), 0, 1e-3);
  // Only the body turns with the heading; the picture on the child stays upright.
  EXPECT_EQ(pick->transform().Find("mySP")->rotation(), 0);
}

}  // namespace

// [SECTION] maths   [SECTION] HeroSystem   [SECTION] platform glue
#include "fight/hero_system.h"

#include <algorithm>

#include "core/registry.h"
#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "fight/hero_controller.h"
#include "fight/leader_tint.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths
// ---------------------------------------------------------------------------------------------
namespace fight::herochain {

// Lines the queue up straight down from (0, -6). The gap to the next place depends on the grade of
// the companion just placed, 0.45 + 0.068 * grade: after a grade 1 at the front the next stands at
// y = -6.518, after a grade 3 at -6.654.
std::vector<Placement> LayOut(const std::vector<ChainEntry>& queue) {
  std::vector<Placement> out;
  out.reserve(queue.size());
  eng::Vec2 p{0, -6};
  int n = 39;
  for (const ChainEntry& e : queue) {
    Placement pl;
    pl.position = p;
    pl.sortingOrder = n;
    // The value 39 occurs only for the front companion, which makes it the test for the extra 1.2
    // scale. After it the order falls by one per companion and stays at 18.
    if (n == 39) {
      pl.scale *= 1.2f;
      n = 38;
    } else if (n > 18) {
      --n;
    }
    switch (e.grade) {
      case 3: pl.scale *= 1.38f; break;
      case 2: pl.scale *= 1.15f; break;
      case 1: break;
      // An unknown grade still gets its place, without a grade factor; MakeHero01 reads the flag
      // and logs it.
      default: pl.gradeKnown = false; break;
    }
    out.push_back(pl);
    p = p - eng::Vec2{0, float(e.grade) * 0.068f + 0.45f};
  }
  return out;
}

// Lays 50 points per companion, 0.05 apart, downwards from the origin. Two companions give 100
// points, from y = 0 to y = -4.95; none gives an empty track.
std::deque<eng::Vec2> SeedTrack(size_t companions) {
  std::deque<eng::Vec2> track;
  const size_t n = 50 * companions;
  for (size_t i = 0; i < n; ++i) track.push_back({0, -0.05f * float(i)});
  return track;
}

// The chain rises faster as it goes: passes 1 to 10 add 0.5 units together, 11 to 20 add 1.2, 21
// to 30 add 1.8, and later ones 0.25 each.
float RiseStep(int pass) {
  if (pass <= 10) return 0.05f;
  if (pass <= 20) return 0.12f;
  if (pass <= 30) return 0.18f;
  return 0.25f;
}

// Must give the same sequence as LayOut: index 1 gets 38, index 5 gets 34, and from index 21 on it
// stays at 18.
int ChainSortingOrder(size_t index) { return index == 0 ? 39 : std::max(18, 39 - int(index)); }

// Position and grade factors multiply: a front companion of grade 3 gets 1.2 * 1.38 = 1.656.
// Grades other than 2 and 3 add no factor.
float ChainScale(size_t index, int grade) {
  float s = index == 0 ? 1.2f : 1.f;
  if (grade == 3) s *= 1.38f;
  if (grade == 2) s *= 1.15f;
  return s;
}

// Measures from the leader to the first companion, then from each to the next. A leader at y = 0
// with companions at -1 and -3 gives 2; an empty chain gives 0.
float LargestGap(eng::Vec2 leader, const std::vector<eng::Vec2>& chain) {
  float gap = 0;
  eng::Vec2 ahead = leader;
  for (const eng::Vec2& p : chain) {
    gap = std::max(gap, eng::Vec2::Distance(ahead, p));
    ahead = p;
  }
  return gap;
}

}  // namespace fight::herochain

// ---------------------------------------------------------------------------------------------
// [SECTION] HeroSystem
// ---------------------------------------------------------------------------------------------
void HeroSystem::Start() {
  if (_me && _me.get() != this) {
    // a scene holds one chain builder: the first one keeps the chain
    eng::Log::Warning("HeroSystem: a second chain builder removed itself");
    eng::Destroy(this);
    return;
  }
  _me = this;
  // Without buildFromQueue the chain stays empty until companions call Join or ToMakebugS is
  // called.
  if (buildFromQueue) StartCoroutine(MakeHero01(0.3f));
}

void HeroSystem::Join(eng::GameObject& companion) {
  // No object is listed twice, so a companion that MakeHero01 has already entered keeps its order
  // and scale.
  for (const auto& b : bugsList)
    if (b.get() == &companion) return;
  // The size before the push is the newcomer's index: the third companion gets 2, and so order 37.
  const size_t at = bugsList.size();
  const auto* hc = companion.GetComponent<CompanionController>();
  if (auto* c = companion.GetComponent<CompanionController>()) c->SetSortingOrder(fight::herochain::ChainSortingOrder(at));
  companion.transform().SetLocalScale(fight::herochain::ChainScale(at, hc ? hc->heroLv : 1));
  bugsList.push_back(&companion);
}

bool HeroSystem::CloseGaps() {
  const size_t before = bugsList.size();
  // Empty references go first, which is why the loop below can use each entry without a null
  // check.
  std::erase_if(bugsList, [](const eng::Ref<eng::GameObject>& b) { return !b; });
  if (bugsList.size() == before) return false;
  // Everyone is numbered again from the front, so a companion that moves up to index 0 takes over
  // the front's order and larger scale.
  for (size_t i = 0; i < bugsList.size(); ++i)
    if (auto* hc = bugsList[i]->GetComponent<CompanionController>()) {
      hc->SetSortingOrder(fight::herochain::ChainSortingOrder(i));
      bugsList[i]->transform().SetLocalScale(fight::herochain::ChainScale(i, hc->heroLv));
    }
  return true;
}

float HeroSystem::ChainGap() const {
  std::vector<eng::Vec2> chain;
  for (const auto& b : bugsList)
    if (const eng::GameObject* g = b.get()) chain.push_back(g->transform().position());
  const eng::GameObject* leader = FightRegistry::playercq.get();
  if (chain.empty() || !leader) return 0;
  return fight::herochain::LargestGap(leader->transform().position(), chain);
}

void HeroSystem::ToMakebugS(float t) {
  // Stops a build that is still waiting or rising; otherwise both would go on adding companions to
  // the same list.
  StopAllCoroutines();
  StartCoroutine(MakeHero01(t));
}

void HeroSystem::CleanBugS() {
  if (!bugsList.empty()) ClearField();
  fight::herochain::SetLeaderTint(eng::Color::Clear());
}

void HeroSystem::ClearField() {
  // The container also holds companions added by pick-ups, so they go along with the built ones.
  if (eng::GameObject* heroes = FightRegistry::AllHeroS_Object.get())
    for (eng::Transform* child : heroes->transform().children()) eng::Destroy(child->gameObject());
  // Emptied at once, without waiting for each companion's OnDestroy, so the next chain counts from
  // index 0 again.
  FightRegistry::heroTranS.clear();
  bugsList = {};
  movingTrack.clear();
  fight::herochain::SetLeaderTint(eng::Color::Clear());
}

void HeroSystem::ChangeSnakeColor() {
  const auto queue = fight::herochain::StoredQueue();
  // With no stored companions the leader keeps its current tint.
  if (queue.empty()) return;
  fight::herochain::SetLeaderTint(fight::herochain::SnakeColorFor(queue.front().id));
}

eng::Routine HeroSystem::MakeHero01(float t) {
  CleanBugS();
  if (t > 0) co_await eng::WaitForSeconds(t);  // at once otherwise: no frame without the chain

  // Read after the wait, so changes made to the queue in the meantime still count. LayOut returns
  // one place per entry, so both lists share the index i.
  const auto queue = fight::herochain::StoredQueue();
  const auto places = fight::herochain::LayOut(queue);
  eng::GameObject* container = FightRegistry::AllHeroS_Object.get();
  for (size_t i = 0; i < queue.size(); ++i) {
    eng::GameObject* bug =
        eng::Instantiate(heroTemplate, places[i].position, 0, container ? &container->transform() : nullptr);
    if (!bug) continue;
    if (auto* hc = bug->GetComponent<CompanionController>()) {
      // Kind and grade must be in place before the companion's Start, which copies them to the
      // look.
      hc->heroID = queue[i].id;
      hc->heroLv = queue[i].grade;
      hc->SetSortingOrder(places[i].sortingOrder);
    }
    // Multiplies the template's own scale, so a size set there is kept.
    bug->transform().SetLocalScale(bug->transform().localScale() * places[i].scale);
    if (!places[i].gradeKnown) eng::Log::Error("bb等级超出,请修改");
    bugsList.push_back(bug);
  }
  // Sized by the companions really created, which can be fewer than the queue's entries.
  movingTrack = fight::herochain::SeedTrack(bugsList.size());

  for (int pass = 1; pass <= fight::herochain::kRisePasses; ++pass) {
    const float dy = fight::herochain::RiseStep(pass);
    // Companions can vanish during the waits between passes, so each reference is checked again.
    for (auto& b : bugsList)
      if (eng::GameObject* g = b.get()) g->transform().Translate({0, dy}, false);
    // No wait follows the last pass, so the leader is tinted as soon as the chain has arrived.
    if (pass < fight::herochain::kRisePasses) co_await eng::WaitForSeconds(fight::herochain::kRiseInterval);
  }
  ChangeSnakeColor();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] platform glue
// ---------------------------------------------------------------------------------------------
namespace fight::herochain {

// Keeps the stored order, which makes the first entry the front companion and the source of the
// leader's tint.
std::vector<ChainEntry> StoredQueue() {
  std::vector<ChainEntry> out;
  for (const BugData& b : SnakeInfoManager::Instance().GetBugDatas()) out.push_back({b.id, b.grade});
  return out;
}


}  // namespace fight::herochain

// The companion chain's builder (`HeroSystem`): one companion per queue entry, laid out below
// the screen, the leader's path seeded straight down from the origin, the chain risen into
// view over 0.8 s, and the head tinted by the first entry's kind. From then on the trail of
// the leader's movement keeps every companion of `bugsList` on the recorded path. A companion
// made during the fight (the endless mode's start companion and pick-ups) joins the tail of
// the chain when it starts, so the trail lays it in joining order; one that goes leaves the
// chain and the ones behind close up.
//
// [SECTION] maths   [SECTION] HeroSystem
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "fight/leader_tint.h"

// One queue entry as the chain reads it: its kind and its grade (1 to 3).
struct ChainEntry {
  int id = 1;
  int grade = 1;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] maths (pure, shared by the component and the tests)
// ---------------------------------------------------------------------------------------------
namespace fight::herochain {

// Where the build creates each companion, how it is drawn and scaled.
struct Placement {
  eng::Vec2 position;
  int sortingOrder = 0;
  float scale = 1;         // factor on the template's scale
  bool gradeKnown = true;  // false: the grade is outside 1..3 and the scale was left alone
};
std::vector<Placement> LayOut(const std::vector<ChainEntry>& queue);
// The seeded path for `companions` companions: 50 points each, from the origin down in 0.05 steps.
std::deque<eng::Vec2> SeedTrack(size_t companions);
// Rise passes: how far every companion moves up in pass 1..40 (6 units in all).
constexpr int kRisePasses = 40;
constexpr float kRiseInterval = 0.02f;
float RiseStep(int pass);
// The draw order and the scale factor of the companion at `index` of the chain (the head is
// drawn on top and 1.2 times larger; grades 2 and 3 are larger again; an unknown grade is 1).
int ChainSortingOrder(size_t index);
float ChainScale(size_t index, int grade);
// The largest distance between two neighbours of the chain, the leader ahead of the first
// companion (0 with no companions).
float LargestGap(eng::Vec2 leader, const std::vector<eng::Vec2>& chain);

}  // namespace fight::herochain

// ---------------------------------------------------------------------------------------------
// [SECTION] HeroSystem
// ---------------------------------------------------------------------------------------------
class HeroSystem : public eng::Component {
 public:
  // the chain builder of the running fight scene
  static inline eng::Ref<HeroSystem> _me;

  // template path of a companion
  std::string heroTemplate;
  // The normal mode builds the chain from the stored queue when the scene starts; the endless
  // mode's chain starts empty and grows as companions join.
  bool buildFromQueue = true;
  // the companions built from the queue, head first; the trail places exactly these
  std::vector<eng::Ref<eng::GameObject>> bugsList;
  // the leader's recorded path, newest point first
  std::deque<eng::Vec2> movingTrack;

  void Start() override;
  // Stops a running build and builds the chain again after `t` seconds.
  void ToMakebugS(float t);
  // Tears the chain down (if there is one) and hides the leader's tint.
  void CleanBugS();
  // Removes everything under the companion container (companions and pick-ups), forgets the
  // chain and its trail and hides the leader's tint (a run is left).
  void ClearField();
  // Tints the leader by the first queue entry's kind.
  void ChangeSnakeColor();
  // A companion joins the tail of the chain (the trail places it from the next step) with the
  // draw order and scale of its place; one already in the chain stays where it is.
  void Join(eng::GameObject& companion);
  // Drops the companions that are gone, so the ones behind close up (the new head takes the
  // head's order and size); true when any went.
  bool CloseGaps();
  // The largest distance between neighbours of the chain, the leader included (0 without
  // companions).
  float ChainGap() const;

 private:
  eng::Routine MakeHero01(float t);
};

namespace fight::herochain {
// The queue the chain is built from, head first (the collection store's queue).
std::vector<ChainEntry> StoredQueue();
}  // namespace fight::herochain

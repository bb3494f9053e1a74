// The companion chain's builder (`HeroSystem`): one companion per queue entry, laid out below
// the screen, the leader's path seeded straight down from the origin, the chain risen into
// view over 0.8 s, and the head tinted by the first entry's kind. From then on the trail of
// the leader's movement keeps every companion of `bugsList` on the recorded path.
//
// [SECTION] maths   [SECTION] HeroSystem
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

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
// Head colours: by the first queue entry's kind (chain build) and by a kind (endless start;
// nothing for kinds outside 1..5).
eng::Color SnakeColorFor(int id);
std::optional<eng::Color> HeadColorFor(int heroID);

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
  // the companions built from the queue, head first; the trail places exactly these
  std::vector<eng::Ref<eng::GameObject>> bugsList;
  // the leader's recorded path, newest point first
  std::deque<eng::Vec2> movingTrack;

  void Start() override;
  // Stops a running build and builds the chain again after `t` seconds.
  void ToMakebugS(float t);
  // Tears the chain down (if there is one) and hides the leader's tint.
  void CleanBugS();
  // Tints the leader by the first queue entry's kind.
  void ChangeSnakeColor();

 private:
  eng::Routine MakeHero01(float t);
};

namespace fight::herochain {
// The queue the chain is built from, head first (the collection store's queue).
std::vector<ChainEntry> StoredQueue();
// Sets the leader's tint (its sprite colour), if there is a leader.
void SetLeaderTint(eng::Color c);
}  // namespace fight::herochain

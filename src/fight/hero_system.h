// The companion chain's builder and keeper: the companions built from the queue (head first)
// and the leader's recorded path (newest point first) that the trail lays them along.
#pragma once
#include <deque>
#include <vector>

#include "engine/object.h"

class HeroSystem : public eng::Component {
 public:
  // the chain builder of the running fight scene
  static inline eng::Ref<HeroSystem> _me;

  // the companions built from the queue, head first; the trail places exactly these
  std::vector<eng::Ref<eng::GameObject>> bugsList;
  // the leader's recorded path, newest point first
  std::deque<eng::Vec2> movingTrack;

  void Start() override;
};

// The fight's health bar: up to five hearts at the top of the fight screen (three, and the
// endless mode's bought ones), refreshed from the leader's health after every hit and every 0.1 s.
#pragma once
#include <array>

#include "engine/object.h"
#include "engine/ui.h"

class HeartsBar : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/HPImage";
  static inline eng::Ref<HeartsBar> _me;

  static constexpr int kMaxHearts = 5;
  eng::Ref<eng::GameObject> h1, h2, h3, h4, h5;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Shows one heart per hit point (0 to 5); any other health leaves the hearts as they are.
  void Update01();
  // Which hearts are shown (tests, tools).
  std::array<bool, kMaxHearts> shown() const;
};

namespace ui::hud {
void BuildHPImage(eng::GameObject& root);
// The plate's width for that many heart slots.
float HeartPlateWidth(int hearts);
// The centre of heart i on a plate of that width.
float HeartX(float plateWidth, int i);
}

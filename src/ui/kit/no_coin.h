// Short notices for other screens: not enough money, not enough time. Each shows for half a
// second; while one is on screen a further request is ignored.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"

class NoCoin : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/NoCoin";
  static constexpr float kShowSeconds = 0.5f;
  static inline eng::Ref<NoCoin> _noCoin;

  eng::Ref<eng::GameObject> gobShow;     // the not-enough-money notice
  eng::Ref<eng::GameObject> noTimeShow;  // the not-enough-time notice
  bool imshow = false;

  void Awake() override;
  void OnDestroy() override;
  void ShowMeNoMoney();
  void ShowMeNoTime();

 private:
  void ShowFor(const eng::Ref<eng::GameObject>& notice);
  eng::Routine Hide(eng::Ref<eng::GameObject> notice);
};

namespace ui::hud {
void BuildNoCoin(eng::GameObject& root);
}

// Short notices for other screens: not enough money, not enough time. Each shows for the
// notices' time (framework::notice::kMinSeconds); asked for again while one shows, the new one
// shows from the start (one notice at a time, never stacked).
#pragma once
#include "engine/object.h"
#include "engine/routine.h"
#include "framework/notice.h"

class NoCoin : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/NoCoin";
  static constexpr float kShowSeconds = framework::notice::kMinSeconds;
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
  eng::RoutineHandle hide_;
};

namespace ui::hud {
void BuildNoCoin(eng::GameObject& root);
}

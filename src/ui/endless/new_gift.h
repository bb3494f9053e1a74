// NewGift: the gift panel on the endless start screen's money tab: 3000 gold after ten minutes
// with the panel running, then the red companion after 24 hours, and the small streak record.
// The clock and the payouts are giftclock's (rewards/new_gift_clock.h). It sits on the money
// tab's board: the countdown runs while the board is shown and goes on from the stored minutes.
#pragma once
#include <ctime>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class NewGift : public eng::Component {
 public:
  static inline eng::Ref<NewGift> _newGift;
  eng::Ref<eng::GameObject> linGold, linHeroT;
  eng::Ref<eng::Text> mytimeText, mytimeHeroText;
  eng::Ref<eng::Button> getGoldbutton, getHeroTbutton, notime01, notime02;
  eng::Ref<eng::GameObject> goldTakenAnim, heroTakenAnim;  // the bursts played when a gift is taken
  eng::Ref<eng::GameObject> text_Getcoin;
  int signNum = 0;
  std::time_t today = 0, signData = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnBtnGetRewordClick();
  void TakeGold();
  void TakeHero();

 private:
  eng::Routine GoldCountdown();
  eng::Routine HeroCountdown();
  eng::Routine AfterGold();
  eng::Routine AfterHero();
  void Show(const eng::Ref<eng::GameObject>& g, bool on);
  void Show(const eng::Ref<eng::Button>& b, bool on);
  void ShowText(const eng::Ref<eng::Text>& t, bool on);
  void ShowStage(bool first);
  bool started_ = false;
};

namespace ui::newgift {
inline constexpr const char* kTemplate = "Prefab/ui/NewGift";
void RegisterTemplate();
}

#include "fight/player_hp_links.h"

#include "engine/audio.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "monsters/monster_status.h"

namespace fight::playerhp_links {

bool IsFrozen(eng::GameObject& monster) {
  auto* s = monster.GetComponentInParent<MonsterStatus>();
  return s && s->imINfreeze;
}
void RefreshHearts() {
  if (Screens::refreshHearts) Screens::refreshHearts();
}
bool OutOfFight() { return Screens::outOfFight && Screens::outOfFight(); }
bool VibrationAllowed() { return eng::Prefs::GetInt("震动") == 1; }
void VibrateOnce() { eng::Device::Vibrate(); }
eng::Transform* MainScreen() { return Screens::mainScreen ? Screens::mainScreen() : nullptr; }
bool EndlessGameOver() { return Screens::endlessGameOver && Screens::endlessGameOver(); }
void BindButton(AttackSpeedButton& b) {
  eng::GameObject& g = b.gameObject();
  b.MyButton = g.GetComponent<eng::Button>();
  for (eng::Transform* child : g.transform().children())
    if (auto* image = child->gameObject().GetComponentInChildren<eng::Image>(true)) {
      b.chidImage = image;
      break;
    }
  eng::Ref<AttackSpeedButton> self = &b;
  if (eng::Button* button = b.MyButton.get())
    button->onClick.AddListener([self] {
      if (AttackSpeedButton* s = self.get()) s->OnMybutton();
    });
}

void ShowFill(AttackSpeedButton& b) {
  if (eng::Image* image = b.chidImage.get()) image->SetFill(b.fill);
}

}  // namespace fight::playerhp_links

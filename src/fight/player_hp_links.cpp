#include "fight/player_hp_links.h"

#include "ui/game_over.h"
#include "ui/hp_bar.h"
#include "ui/ui_main_normal.h"

#include "fight/player_hp.h"
#include "engine/audio.h"
#include "engine/storage.h"
#include "monsters/monster_status.h"

namespace playerhp_links {

bool IsFrozen(eng::GameObject& monster) {
  auto* s = monster.GetComponentInParent<MonsterSdebuff>();
  return s && s->imINfreeze;
}
void RefreshHearts() {
  if (UIHP_image* hearts = UIHP_image::_me.get()) hearts->Update01();
}
bool OutOfFight() {
  const UiMainNormal* m = UiMainNormal::_uiMain.get();
  if (!m) return false;
  const Screen s = m->CurrentScreen();
  return s == Screen::Settlement || s == Screen::Main;
}
bool VibrationAllowed() { return eng::Prefs::GetInt("震动") == 1; }
void VibrateOnce() { eng::Device::Vibrate(); }
eng::Transform* MainScreen() {
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  return m ? &m->transform() : nullptr;
}
bool EndlessGameOver() {
  UIGameOver* p = UIGameOver::_UIGameOver.get();
  if (!p) return false;
  p->UiGameOver();
  return true;
}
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

}  // namespace playerhp_links

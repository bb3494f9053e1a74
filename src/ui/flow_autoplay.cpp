/*
 * Plays through the screens without a hand on them: it times how long the current screen has been
 * up and then presses the button that leads on. Update reads the screen from UiMainNormal and does
 * nothing without it.
 */
#include "ui/flow_autoplay.h"

#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "ui/game_over.h"
#include "ui/settlement.h"
#include "ui/ui_main_normal.h"

namespace {
void PressIfShown(const eng::Ref<eng::Button>& b) {
  if (b && b->gameObject().activeInHierarchy()) b->Press();
}
}  // namespace

void FlowAutoplay::Start() { pauseAfter = eng::Prefs::GetFloat("autoplay_pause"); }

void FlowAutoplay::Update() {
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  if (!m) return;
  const float dt = eng::Time::unscaledDeltaTime;
  const Screen s = m->CurrentScreen();
  // Leaving a screen sets its timer back to 0, so the waits below count from the latest arrival.
  onMain_ = s == Screen::Main ? onMain_ + dt : 0;
  onSettlement_ = s == Screen::Settlement ? onSettlement_ + dt : 0;
  onGameOver_ = s == Screen::GameOver ? onGameOver_ + dt : 0;
  switch (s) {
    case Screen::Main:
      if (onMain_ >= mainScreenWait && m->UI_logo_Image)
        if (auto* logo = m->UI_logo_Image->GetComponent<UI_logo_start>()) PressIfShown(logo->startButton);
      break;
    case Screen::Settlement:
      if (m->UISettlement)
        if (auto* st = m->UISettlement->GetComponent<UI_Settlement>())
          if (st->passBound && onSettlement_ > 0.5f) PressIfShown(st->passLevel);
      break;
    case Screen::GameOver:
      if (onGameOver_ > 1.f)
        if (eng::Transform* t = m->transform().Find("GameOver-Image(Clone)"))
          if (auto* gg = t->gameObject().GetComponent<UIGG>()) {
            // revive while one is offered, then restart; wait out a running advert
            if (gg->guanggo_fuhuo && gg->guanggo_fuhuo->gameObject().activeInHierarchy()) {
              // Pressed only from just after 1 s to 1.2 s: at 1.1 s it is pressed, at 1.3 s the
              // branch merely waits.
              if (onGameOver_ < 1.2f) gg->guanggo_fuhuo->Press();
            } else {
              PressIfShown(gg->again_gameMid);
            }
            if (onGameOver_ > 12.f) PressIfShown(gg->again_DI);
          }
      break;
    case Screen::Fight:
      inFight_ += dt;
      // inFight_ adds up over several fights, unlike the timers above; a pauseAfter of 0 turns the
      // pause off.
      if (pauseAfter > 0 && !pausedOnce_ && inFight_ >= pauseAfter) {
        pausedOnce_ = true;
        m->PauseButton();
      }
      break;
    case Screen::Paused: break;
  }
}

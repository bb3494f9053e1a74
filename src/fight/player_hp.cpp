/*
 * Turns contacts into lost hit points and ends the fight when none are left. Trigger entries go
 * through OnContact, which checks immunity, takes the hit and, at zero, calls HandOver; Fall
 * reaches the same hand-over without a contact. ResetHP makes the leader alive again. The button
 * at the end raises a boost in SkillRegistry on a click, and its Update takes it back after a
 * count of frames.
 */
#include "fight/player_hp.h"

#include "core/registry.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/player_hp_links.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] PlayerHP
// ---------------------------------------------------------------------------------------------
void PlayerHP::Awake() {
  // The first component keeps the shared reference; a second one destroys itself here.
  if (_playerHP && _playerHP.get() != this) {
    eng::Destroy(this);
    return;
  }
  _playerHP = this;
  myNowMeHP = FightRegistry::playerhp;
}

void PlayerHP::OnDestroy() {
  // A duplicate destroyed by Awake also passes through here, so only the holder may clear the
  // reference.
  if (_playerHP.get() == this) _playerHP.reset();
}

void PlayerHP::OnTriggerEnter2D(eng::Collider2D& other) { OnContact(other.gameObject()); }

void PlayerHP::OnContact(eng::GameObject& other) {
  // a dead leader takes no more hits: its hit points stay at zero until a revive; once the
  // level is passed nothing left in the field can hurt it
  if (!wudi && !ImDead && !fight::playerhp_links::OutOfFight()) {
    if (other.CompareTag("Monster")) {
      // Immunity starts before the freeze check: touching a frozen monster costs no hit point, yet
      // still opens the immune second.
      StartImmune();
      if (!fight::playerhp_links::IsFrozen(other)) {
        myNowMeHP -= 1;
        Vibrate();
      }
    } else if (other.CompareTag("MonRay") || other.CompareTag("MonBullet")) {
      StartImmune();
      myNowMeHP -= 1;
      Vibrate();
    }
  }
  if (myNowMeHP <= 0 && !ImDead) {
    myNowMeHP = 0;
    // Set before HandOver, so later contacts cannot hand the fight over again.
    ImDead = true;
    HandOver();
  }
  fight::playerhp_links::RefreshHearts();
}

void PlayerHP::StartImmune() {
  wudi = true;
  StartCoroutine(Immune());
}

eng::Routine PlayerHP::Immune() {
  for (const auto& follower : FightRegistry::heroTranS)
    if (eng::GameObject* f = follower.get()) f->SendMessage("NowInvincible02");
  co_await eng::WaitForSeconds(1.f);
  wudi = false;
}

void PlayerHP::Vibrate() {
  if (!fight::playerhp_links::VibrationAllowed()) return;
  ++vibrations;
  fight::playerhp_links::VibrateOnce();
}

void PlayerHP::HandOver() {
  const std::string& scene = eng::SceneManager::ActiveSceneName();
  bool shown = false;
  if (scene == "FightNormal") {
    eng::Transform* parent = fight::playerhp_links::MainScreen();
    shown = eng::Instantiate(gameOverPanel, parent) != nullptr;
  } else if (scene == "FightEndless") {
    shown = fight::playerhp_links::EndlessGameOver();
  } else {
    eng::Log::Error("场景错误,无法触发死亡效果");
  }
  if (!shown) {
    // nobody took the fight over: it stands still rather than running on without a leader
    deathUnhandled = true;
    FightRegistry::PlayerAllSpeed = 0;
    eng::Time::timeScale = 0;
  }
}

void PlayerHP::Fall() {
  if (ImDead) return;
  myNowMeHP = 0;
  ImDead = true;
  HandOver();
  fight::playerhp_links::RefreshHearts();
}

int PlayerHP::FullHP() const { return FightRegistry::playerhp + extraHP; }

void PlayerHP::ResetHP() {
  myNowMeHP = FullHP();
  ImDead = false;
  deathUnhandled = false;
  fight::playerhp_links::RefreshHearts();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] AttackSpeedButton
// ---------------------------------------------------------------------------------------------
void AttackSpeedButton::Awake() {
  MyButton = gameObject().GetComponent<eng::Button>();
  for (eng::Transform* child : transform().children())
    if (auto* image = child->gameObject().GetComponentInChildren<eng::Image>(true)) {
      chidImage = image;
      break;
    }
  // The listener holds a reference instead of a bare this, so a click after the component is gone
  // does nothing.
  eng::Ref<AttackSpeedButton> self = this;
  if (eng::Button* button = MyButton.get())
    button->onClick.AddListener([self] {
      if (AttackSpeedButton* s = self.get()) s->OnMybutton();
    });
}

void AttackSpeedButton::OnMybutton() {
  if (Onskill) return;
  Onskill = true;
  // Update undoes both changes with the same registry values, so those must stay unchanged while
  // the boost runs.
  SkillRegistry::playershootSpeed -= SkillRegistry::playershootSkill01;
  SkillRegistry::playerbulletSpeed += SkillRegistry::playerbulletSpeedSkill01;
}

void AttackSpeedButton::Update() {
  if (!Onskill) return;
  if (CDtime01 < CDtime) {
    CDtime01 += 1;
    // This match needs skilltime to be a whole number from 1 to CDtime; otherwise the boost is
    // never taken back. With 2000 and 2200, the boost ends at frame 2000 with fill near 0.91, fill
    // reaches 1 at frame 2200, and the next frame frees the button.
    if (CDtime01 == skilltime) {
      SkillRegistry::playershootSpeed += SkillRegistry::playershootSkill01;
      SkillRegistry::playerbulletSpeed -= SkillRegistry::playerbulletSpeedSkill01;
    }
    fill = CDtime01 / CDtime;
  } else {
    CDtime01 = 0;
    fill = 1;
    Onskill = false;
  }
  ShowFill();
}

void AttackSpeedButton::ShowFill() {
  if (eng::Image* image = chidImage.get()) image->SetFill(fill);
}

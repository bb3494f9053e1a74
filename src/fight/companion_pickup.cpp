/*
 * Steers a pick-up over the field on random headings and turns a touch by the player into a new
 * companion. Awake hides the picture; Start schedules the moment it shows and is counted, the
 * changes of heading and the end of its life. The triggers can end it sooner or turn it back.
 */
#include "fight/companion_pickup.h"

#include "core/registry.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"

void CompanionPickup::Awake() {
  if (eng::GameObject* p = mySP.get()) p->SetActive(false);
  Expose("NewHeading", [this] { NewHeading(); });
  Expose("ShowOnField", [this] {
    counted_ = true;
    if (fieldCount) fieldCount(+1);
    if (eng::GameObject* p = mySP.get()) p->SetActive(true);
  });
}

void CompanionPickup::Start() {
  Invoke("ShowOnField", 0.1f);
  InvokeRepeating("NewHeading", 1.5f, 4);
  eng::Destroy(gameObject(), FightRegistry::buffdestroyTime);
}

void CompanionPickup::OnDestroy() {
  // only a pick-up that was counted onto the field is counted off it
  if (counted_ && fieldCount) fieldCount(-1);
  counted_ = false;
}

void CompanionPickup::NewHeading() {
  IcanMove = true;
  transform().SetRotation(float(eng::Random::Range(0, 360)));
  KeepPictureUpright();
}

// The root turns to steer, so the picture has to be set back to 0 after each change of heading.
void CompanionPickup::KeepPictureUpright() {
  if (eng::GameObject* p = mySP.get()) p->transform().SetRotation(0);
}

void CompanionPickup::Update() {
  if (IcanMove) transform().Translate({0, FightRegistry::buffMoveSpeed * eng::Time::deltaTime});
}

void CompanionPickup::OnTriggerEnter2D(eng::Collider2D& other) {
  if (taken_) return;
  eng::GameObject& o = other.gameObject();
  if (o.CompareTag("Player")) {
    auto& list = FightRegistry::heroTranS;
    if (int(list.size()) >= EndlessRegistry::maxGethero) return;  // the chain is full: stays on the field
    eng::Vec2 at = transform().position();
    // From three entries on, the newcomer starts at the last one's position; with fewer it starts
    // where the pick-up lies.
    if (list.size() >= 3)
      if (eng::GameObject* last = list.back().get()) at = last->transform().position();
    eng::GameObject* heroes = FightRegistry::AllHeroS_Object.get();
    eng::Instantiate(heroTemplate, at, 0, heroes ? &heroes->transform() : nullptr);
    // Keeps a further touch from adding a second companion, should one arrive before the object is
    // gone.
    taken_ = true;
    eng::Destroy(gameObject());
  } else if (o.CompareTag("buffwall")) {
    // The middle is the world origin, so the negated position points at it; exactly there no
    // direction exists and the heading stays.
    const eng::Vec2 toMiddle = -transform().position();
    if (toMiddle.sqrMagnitude() > 0) transform().SetRotation(eng::DirToHeading(toMiddle));
    KeepPictureUpright();
  } else if (o.CompareTag("KillBuffS")) {
    eng::Destroy(gameObject());
  }
}

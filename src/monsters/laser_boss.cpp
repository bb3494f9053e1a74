/*
 * Two repeating timers begun in Start drive the boss: one fires the normal attack, the other
 * counts down to the laser and the bullet ring. Starting a laser sets imInRay, which holds back
 * normal attacks until the RaySequence coroutine clears it. The warning line and the beam copy the
 * boss's position and rotation every frame, while bullets fly on by themselves once their delay is
 * over.
 */
#include "monsters/laser_boss.h"

#include "core/registry.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "monsters/monster_body.h"
#include "monsters/monster_movement.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] LaserBoss
// ---------------------------------------------------------------------------------------------
void LaserBoss::Awake() {
  // InvokeRepeating in Start finds the methods by these names, so they have to be exposed first.
  Expose("Update02", [this] { Update02(); });
  Expose("NormalAttack", [this] { NormalAttack(); });
}

void LaserBoss::Start() {
  InvokeRepeating("NormalAttack", 0.5f, 4.5f);
  InvokeRepeating("Update02", 0.1f, 1.f);
}

eng::GameObject* LaserBoss::Fire(const std::string& path) {
  eng::GameObject* container = FightRegistry::allbulletS_Object.get();
  return eng::Instantiate(path, transform().position(), transform().rotation(),
                          container ? &container->transform() : nullptr);
}

// Ticks once a second, so both countdowns are in seconds: rayTimeCD starts at 16 and reaches 0 on
// the 16th tick, 0.1 + 15 = 15.1 s after Start.
void LaserBoss::Update02() {
  if (!rayIScd) {
    if (rayTimeCD > 0) rayTimeCD -= 1;
    if (QuanBullet > 0) QuanBullet -= 1;
  }
  if (!imInRay && rayTimeCD <= 0) {
    // Reset as the sequence begins, so the 18 s run from warning to warning and include the 6 s of
    // the sequence.
    rayTimeCD = 18;
    imInRay = true;
    if (auto* move = GetComponent<MonsterMovement>()) move->boosRotation = 0.04f;
    monsters::SetAnimTrigger(bodyAnim, "Ray");
    if (eng::GameObject* line = Fire(kWarningLine)) {
      warningLine = line;
      if (auto* r = line->GetComponent<BossRay>()) {
        r->baba = &gameObject();
        r->deadTime = 4.5f;
      }
    }
    StartCoroutine(RaySequence());
  }
  if (QuanBullet <= 0) {
    QuanBullet = 22;
    Fire(myBulletQuan);
  }
}

eng::Routine LaserBoss::RaySequence() {
  co_await eng::WaitForSeconds(4.2f);
  if (auto* move = GetComponent<MonsterMovement>()) move->canRotationBoss = false;
  co_await eng::WaitForSeconds(0.3f);
  if (eng::GameObject* beam = Fire(kRay)) {
    ray = beam;
    if (auto* r = beam->GetComponent<BossRay>()) {
      r->baba = &gameObject();
      r->deadTime = 1.35f;
    }
  }
  // Longer than the beam's 1.35 s, so the boss turns again only once the beam is gone.
  co_await eng::WaitForSeconds(1.5f);
  if (auto* move = GetComponent<MonsterMovement>()) {
    move->canRotationBoss = true;
    move->boosRotation = 0.05f;
  }
  imInRay = false;
}

void LaserBoss::NormalAttack() {
  // A shot that falls due during the sequence is lost, not put off; the timer keeps its 4.5 s
  // rhythm.
  if (imInRay) return;
  Fire(lightningNodes);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] BossRay
// ---------------------------------------------------------------------------------------------
void BossRay::Start() { eng::Destroy(gameObject(), deadTime); }

void BossRay::Update() {
  if (eng::GameObject* b = baba.get()) {
    transform().SetPosition(b->transform().position());
    transform().SetRotation(b->transform().rotation());
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] BossBullet
// ---------------------------------------------------------------------------------------------
void BossBullet::Awake() {
  Expose("StartFly", [this] { canFly = true; });
  // The delay is read here, so changing dengdai after Awake has no effect on it.
  Invoke("StartFly", dengdai);
  eng::Destroy(gameObject(), 7.f);
}

void BossBullet::Start() { monsters::SetAlpha(gameObject(), canFly ? 1.f : 0.f); }

void BossBullet::Update() {
  monsters::SetAlpha(gameObject(), canFly ? 1.f : 0.f);
  if (canFly) transform().SetPosition(transform().position() + transform().up() * (speed * eng::Time::deltaTime));
}


void BossBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  if (monsters::OwnerOf(other).CompareTag("Player")) TouchPlayer();
}

void BossBullet::TouchPlayer() {
  if (hit_) return;
  hit_ = true;
  eng::Destroy(gameObject(), 0.01f);
}

void BossBulletGroup::Start() { eng::Destroy(gameObject(), lifeTime); }

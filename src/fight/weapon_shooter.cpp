/*
 * Gives a companion its weapon: it finds a monster, turns to it and fires the kind named by gunID.
 * FixedUpdate steps attProcess through 1 search, 2 turn, 3 fire and 4 check the target again, then
 * back to 2 or 1. Firing starts a routine that usually lowers canshoot, spawns and sets up a
 * projectile, and ends in Finish, which raises canshoot and moves to 4. The trigger callback fills
 * traget, the link between searching and firing. Two fight skills, a timed volley and a burst of
 * tornadoes, run beside this cycle with their own timing.
 */
#include "fight/weapon_shooter.h"

#include <cmath>

#include "core/layers.h"
#include "core/registry.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "core/fight_tables.h"
#include "fight/follow_player.h"
#include "fight/hero_controller.h"
#include "fight/player_bullets.h"
#include "fight/skill_values.h"
#include "fight/special_bullets.h"
#include "fight/field_skills.h"
#include "core/weapon_sound.h"

float LevelSizeFactor(int level) {
  if (level == 3) return 1.5f;
  if (level == 2) return 1.3f;
  // Any level other than 2 or 3 ends here, including 0 and values above 3.
  return 1.1f;
}

namespace {
// the weapon level is the companion's grade
int WeaponLevel(const WeaponShooter& s) {
  // Looked up at each call, so a raised grade counts from the next shot. Without a controller the
  // weapon works at level 1.
  const CompanionController* hc = s.gameObject().GetComponent<CompanionController>();
  return hc ? hc->heroLv : 1;
}
eng::Animator* BodyAnimator(eng::GameObject& g) { return g.GetComponentInChildren<eng::Animator>(); }
}  // namespace

WeaponShooter* WeaponShooter::AttachTo(eng::GameObject& c) {
  auto* s = c.AddComponent<WeaponShooter>();
  auto* circle = c.AddComponent<eng::CircleCollider2D>();
  // The circle only detects monsters; as a trigger it does not push them.
  circle->isTrigger = true;
  circle->radius = FightRegistry::MinSeekEnemy;
  s->myCircleCollider2D = circle;
  // the gun and its muzzles: the template's own when it has them, else pos1 ahead and pos3, pos5
  // to either side
  eng::Transform* gunT = c.transform().Find("myGun");
  eng::GameObject* gun = gunT ? &gunT->gameObject() : eng::CreateGameObject("myGun", &c.transform());
  s->myGun = gun;
  const eng::Vec2 at[6] = {{0, 0.35f}, {0, 0.3f}, {-0.22f, 0.28f}, {-0.2f, 0.25f}, {0.22f, 0.28f}, {0.2f, 0.25f}};
  // The order must match the offsets above: index 2 is pos3, on the left at -0.22, and index 4 is
  // pos5, on the right at 0.22.
  eng::Ref<eng::GameObject>* slots[6] = {&s->pos1, &s->pos2, &s->pos3, &s->pos4, &s->pos5, &s->pos6};
  for (int i = 0; i < 6; ++i) {
    const std::string name = "pos" + std::to_string(i + 1);
    eng::Transform* t = gun->transform().Find(name);
    eng::GameObject* p = t ? &t->gameObject() : eng::CreateGameObject(name, &gun->transform());
    // Only a muzzle created here is moved; one found in the template keeps its own place.
    if (!t) p->transform().SetLocalPosition(at[i]);
    *slots[i] = p;
  }
  return s;
}

void WeaponShooter::Start() {
  // The companion's id doubles as the weapon kind, used for the table row and for the choice in
  // Fire. Without a controller gunID stays as it was.
  if (const CompanionController* hc = GetComponent<CompanionController>()) gunID = hc->heroID;
  if (!myCircleCollider2D) myCircleCollider2D = GetComponent<eng::CircleCollider2D>();
  if (myCircleCollider2D) myCircleCollider2D->radius = FightRegistry::MinSeekEnemy;
}

void WeaponShooter::OnTriggerEnter2D(eng::Collider2D& other) {
  // The first monster to enter is kept; later ones are ignored until traget is dropped or its
  // object is gone.
  if (!other.CompareTag("Monster") || traget) return;
  // only what enters the search circle counts (not the companion's other colliders)
  if (myCircleCollider2D && !myCircleCollider2D->IsTouching(other)) return;
  traget = &other.gameObject();
}

void WeaponShooter::OnDestroy() {
  // The flame hangs in the shared bullet container rather than under the companion, so it has to
  // be removed here.
  if (myfirebullet) eng::Destroy(myfirebullet.get());
}

float WeaponShooter::GunRotation() const { return myGun ? myGun->transform().rotation() : transform().rotation(); }

eng::Vec2 WeaponShooter::Muzzle(int i) const {
  // Indexes other than 3 and 5 fall back to pos1, and a missing muzzle falls back to the
  // companion's own position.
  const eng::Ref<eng::GameObject>& p = i == 3 ? pos3 : i == 5 ? pos5 : pos1;
  return p ? p->transform().position() : transform().position();
}

eng::GameObject* WeaponShooter::Spawn(const std::string& tmpl, eng::Vec2 at, float rot) {
  // The shared container keeps projectiles from moving along with the companion; those that should
  // follow it are given a reference instead.
  eng::Transform* parent = FightRegistry::allbulletS_Object ? &FightRegistry::allbulletS_Object->transform() : nullptr;
  return eng::Instantiate(tmpl, at, rot, parent);
}

void WeaponShooter::FixedUpdate() {
  FollowPlayer* fp = GetComponent<FollowPlayer>();
  const bool head = fp && fp->stopmove;
  // Fires only for a companion whose FollowPlayer has stopmove set. SkillshootVoid lowers
  // skillshootwait at once, so the next volley starts after its wait.
  if (imNotYanshi && skillcanshoot && skillshootwait && head) StartCoroutine(SkillshootVoid());

  // Read on every step, so a change of level alters the search range immediately.
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, WeaponLevel(*this));
  switch (attProcess) {
    case 1:
      if (traget) {
        attProcess = 2;
        // Shrinks the circle again, so the next search starts with what is close.
        if (myCircleCollider2D) myCircleCollider2D->radius = FightRegistry::MinSeekEnemy;
      } else if (myCircleCollider2D && myCircleCollider2D->radius < w.shotRange) {
        // Grows by a whole shotRange while still below it. From 1 with a range of 4 it jumps to 5
        // and stops, so the final radius can exceed shotRange but stays under twice its value.
        myCircleCollider2D->radius += w.shotRange;
      }
      break;
    case 2: {
      // The target may have gone since the last step; state 4 handles the loss.
      if (!traget) { attProcess = 4; break; }
      const eng::Vec2 d = traget->transform().position() - transform().position();
      const float desired = eng::DirToHeading(d);
      const float current = eng::Mathf::WrapAngle(transform().rotation());
      // Angles are blended the short way round, so 350 to 10 is a turn of 20 and not 340.
      transform().SetRotation(eng::Mathf::LerpAngle(current, desired, FightRegistry::Attackrotation));
      // Tests the heading from before this step's turn. Once that is within Attackangle, the
      // companion snaps onto the target and may fire.
      if (std::fabs(eng::Mathf::DeltaAngle(current, desired)) < SkillRegistry::Attackangle) {
        transform().SetRotation(desired);
        attProcess = 3;
      }
      break;
    }
    case 3:
      // This state repeats on every fixed step until a firing routine's end moves it on; canshoot
      // keeps the repeats from starting more shots.
      Fire();
      if (traget) transform().SetRotation(eng::DirToHeading(traget->transform().position() - transform().position()));
      if (eng::Animator* a = BodyAnimator(gameObject())) a->SetTrigger("Att");
      break;
    case 4:
      // Only this state drops a target for distance, so one that moves away during a shot is kept
      // until the shot's wait is over.
      if (traget && eng::Vec2::Distance(traget->transform().position(), transform().position()) > FightRegistry::MaxSeekEnemy)
        traget.reset();
      if (traget) {
        attProcess = 2;
      } else {
        // the target is gone or out of reach: search again; the flame and the lightning let go
        attProcess = 1;
        // With traget empty this passes an empty target on to the flame.
        if (gunID == 5) UpdateFlame();
        // The first node then goes idle and clears its son's target, which shuts down the rest of
        // the chain.
        if (gunID == 4 && myLightNode)
          if (auto* n = myLightNode->GetComponent<LightningNode>()) n->target.reset();
      }
      break;
    default: break;
  }
  if (imNotYanshi) TurnWhenIdle(fp);
}

void WeaponShooter::TurnWhenIdle(FollowPlayer* fp) {
  if (traget) {
    // While aiming, FollowPlayer must not turn the companion as well, or the two would fight over
    // its rotation.
    if (fp) fp->canRotatToFollower = false;
    return;
  }
  if (fp && fp->stopmove) {
    if (FightRegistry::PlayerAllSpeed != 0) {
      float lead = FightRegistry::playercq ? FightRegistry::playercq->transform().rotation() : 0.f;
      // Without a target it drifts to the lead's heading at a fifth of the aiming rate; with
      // Attackrotation at 0.5 that is 0.1 of the gap per step.
      transform().SetRotation(eng::Mathf::LerpAngle(transform().rotation(), lead, FightRegistry::Attackrotation / 5));
    } else {
      // While the player's speed is zero the companion faces heading 0.
      transform().SetRotation(0);
    }
  } else if (fp) {
    fp->canRotatToFollower = true;
  }
}

void WeaponShooter::Fire() {
  // Comes before the canshoot test so that the flame gets the current target on each step, even
  // during the wait between hits.
  if (gunID == 5) UpdateFlame();
  if (!canshoot) return;
  switch (gunID) {
    case 0: eng::Log::Info("武器异常了" + gameObject().name); return;
    case 1: StartCoroutine(shootVoid()); break;
    case 2: StartCoroutine(shoot02IceVoid()); break;
    case 3: StartCoroutine(shoot05PoisonVoid()); break;
    case 4: StartCoroutine(shoot03LinghtVoid()); break;
    case 5: StartCoroutine(shoot04FrieVoid()); break;
    case 6: case 7: case 15: StartCoroutine(shoot6715Void()); break;
    case 8: StartCoroutine(shoot08Tornado()); break;
    case 9:
      // This kind leaves canshoot alone, so im09bb is what keeps it to one start.
      if (!im09bb) StartCoroutine(Shoot09xuanzhuan());
      break;
    case 10: StartCoroutine(Shoot10baozha()); break;
    case 11: StartCoroutine(shoot11RayVoid()); break;
    case 12: StartCoroutine(shoot12Void()); break;
    case 13: StartCoroutine(shoot13shenbo()); break;
    case 14: StartCoroutine(shoot14()); break;
    default: eng::Log::Error("小弟id出错" + gameObject().name); return;
  }
}

void WeaponShooter::UpdateFlame() {
  // One flame is made and kept. Its size is set from the level at that moment, while the target is
  // handed over on each call.
  if (!myfirebullet) {
    eng::GameObject* f = Spawn(flameTemplate, transform().position(), 0);
    if (!f) return;
    f->transform().SetLocalScale(f->transform().localScale() * LevelSizeFactor(WeaponLevel(*this)));
    if (auto* b = f->GetComponent<FlameBeam>()) b->Myshooter = &gameObject();
    myfirebullet = f;
  }
  if (auto* b = myfirebullet->GetComponent<FlameBeam>()) b->target = traget;
}

void WeaponShooter::PlayMp3BulletS() { core::weaponsound::Play(gameObject(), gunID); }

eng::Routine WeaponShooter::Finish(float wait) {
  co_await eng::WaitForSeconds(wait);
  // State 4 makes the shooter check its target before the next shot. A routine that lowers
  // canshoot has to raise it again, here or by itself, or the weapon stays silent in state 3.
  attProcess = 4;
  canshoot = true;
}

// ---- the kinds' firing routines --------------------------------------------------------------
eng::Routine WeaponShooter::shootVoid() {
  canshoot = false;
  // Read once, so size, damage level and wait belong to the same level even if the grade changes
  // during the shot.
  const int lv = WeaponLevel(*this);
  if (eng::GameObject* b = Spawn(bullet01, Muzzle(1), GunRotation())) {
    b->transform().SetLocalScale(b->transform().localScale() * LevelSizeFactor(lv));
    if (auto* p = b->GetComponent<StraightBullet>()) p->myLevel = lv;
  }
  PlayMp3BulletS();
  co_await Finish(FightTables::GetBBAttack(gunID, lv).attSpeed);
}

eng::Routine WeaponShooter::shoot02IceVoid() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  if (eng::GameObject* b = Spawn(bulletIce02, Muzzle(1), GunRotation())) {
    b->transform().SetLocalScale(b->transform().localScale() * LevelSizeFactor(lv));
    if (auto* p = b->GetComponent<IceBullet>()) {
      p->myLevel = lv;
      p->sizeIce = LevelSizeFactor(lv);
    }
  }
  PlayMp3BulletS();
  co_await Finish(FightTables::GetBBAttack(gunID, lv).attSpeed);
}

eng::Routine WeaponShooter::shoot05PoisonVoid() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  if (eng::GameObject* b = Spawn(poisonTemplate, Muzzle(1), GunRotation())) {
    b->transform().SetLocalScale(b->transform().localScale() * LevelSizeFactor(lv));
    // The poison bullet receives the damage itself instead of a level to look it up with.
    if (auto* p = b->GetComponent<PoisonBullet>()) p->damage = w.attPoint;
  }
  PlayMp3BulletS();
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::shoot03LinghtVoid() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  // The chain's first node is built once and kept between shots; later calls just give it a target
  // and leave to strike.
  if (!myLightNode) {
    if (eng::GameObject* n = Spawn(lightningNode, transform().position(), 0)) {
      if (auto* node = n->GetComponent<LightningNode>()) {
        node->imFirst = true;
        node->myLevel = lv;
        // The companion is the far end of the first bolt, and the chain dissolves when the
        // companion is gone.
        node->myFather = &gameObject();
      }
      myLightNode = n;
    }
  }
  if (traget && myLightNode)
    if (auto* node = myLightNode->GetComponent<LightningNode>()) {
      node->target = traget;
      node->imCanAtt = true;
    }
  // This wait sets how often the target is checked again, while the pace of the damage comes from
  // attSpeed in the node's own Strike.
  co_await Finish(SkillRegistry::playershoot03LightSpeed + 0.01f);
}

eng::Routine WeaponShooter::shoot04FrieVoid() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  if (traget) {
    // The area is placed on the target rather than at a muzzle. If the target has gone, nothing is
    // spawned or played, but the wait still runs.
    if (eng::GameObject* h = eng::Instantiate(fireHitArea, traget->transform().position(), 0)) {
      h->transform().SetLocalScale(h->transform().localScale() * (w.aoe / 100.f));
      if (auto* c = h->GetComponent<FireArea>()) c->damage = w.attPoint;
    }
    PlayMp3BulletS();
  }
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::shoot6715Void() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  if (eng::GameObject* b = Spawn(bullet6715, Muzzle(1), GunRotation())) {
    // A quarter turn on top of the gun's heading, applied after spawning.
    b->transform().Rotate(90);
    b->transform().SetLocalScale(b->transform().localScale() * LevelSizeFactor(lv));
    if (auto* p = b->GetComponent<PiercingBullet>()) {
      // Kinds 6, 7 and 15 share this template, so the bullet needs the id to tell them apart.
      p->id = gunID;
      p->myLevel = lv;
    }
  }
  co_await Finish(FightTables::GetBBAttack(gunID, lv).attSpeed);
}

eng::Routine WeaponShooter::shoot08Tornado() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  // the candidates are pos1, pos3 and pos5, drawn among the first one only
  const int picks[3] = {1, 3, 5};
  const int n = 1;
  if (eng::GameObject* t = Spawn(TornadobulletSkill5, Muzzle(picks[eng::Random::Range(0, n)]), GunRotation())) {
    t->transform().SetLocalScale(t->transform().localScale() * (w.aoe / 100.f));
    if (auto* s = t->GetComponent<Tornado>()) s->mylevel = lv;
  }
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::Shoot09xuanzhuan() {
  // Raised before the wait, because Fire is called again on the following steps and would start
  // another ball.
  im09bb = true;
  const int lv = WeaponLevel(*this);
  co_await eng::WaitForSeconds(0.05f);
  // Each level has its own template; a level outside 1 to 3 is logged and spawns nothing.
  const std::string* tmpl = lv == 3 ? &bullet09lv3 : lv == 2 ? &bullet09lv2 : lv == 1 ? &bullet09lv1 : nullptr;
  if (!tmpl) {
    eng::Log::Error("闪电球子弹等级超上限,需要制作一个新等级的子弹!");
    co_return;
  }
  if (eng::GameObject* b = Spawn(*tmpl, transform().position(), 0))
    if (auto* p = b->GetComponent<BallBullet>()) {
      p->baba = &gameObject();
      p->babalevel = lv;
    }
}

eng::Routine WeaponShooter::Shoot10baozha() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  if (eng::GameObject* b = Spawn(bullet10baozha, transform().position(), 0)) {
    b->transform().SetLocalScale(b->transform().localScale() * (w.aoe / 100.f));
    if (auto* p = b->GetComponent<BurstBullet>()) {
      // The burst starts at the companion's centre and uses this reference to follow it.
      p->baba = &gameObject();
      p->myLevel = lv;
    }
  }
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::shoot11RayVoid() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  if (eng::GameObject* b = Spawn(bulletRay11, Muzzle(1), GunRotation())) {
    eng::Vec2 s = b->transform().localScale();
    // The aoe widens the ray and its length is doubled: scale 1 by 2 with an aoe of 150 becomes
    // 1.5 by 4.
    b->transform().SetLocalScale({s.x * w.aoe / 100.f, s.y * 2});
    if (auto* p = b->GetComponent<RayBullet>()) {
      p->fatherTran = &gameObject();
      p->level = lv;
    }
  }
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::shoot12Void() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  if (eng::GameObject* b = Spawn(bullet12, Muzzle(1), GunRotation())) {
    b->transform().SetLocalScale(b->transform().localScale() * LevelSizeFactor(lv));
    if (auto* p = b->GetComponent<MergeShot>()) {
      p->level = lv;
      // Travels through the shot to the merge area, which sets the merged monster's imYanshi to
      // its opposite.
      p->imNotYanshi = imNotYanshi;
    }
  }
  co_await Finish(FightTables::GetBBAttack(gunID, lv).attSpeed);
}

eng::Routine WeaponShooter::shoot13shenbo() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  const WeaponLevelStats w = FightTables::GetBBAttack(gunID, lv);
  if (eng::GameObject* b = Spawn(WaveBullet, Muzzle(1), GunRotation())) {
    eng::Vec2 s = b->transform().localScale();
    b->transform().SetLocalScale({s.x * w.aoe / 100.f, s.y});
    // The leading :: is needed because the template string member of the same name hides the class
    // here.
    if (auto* p = b->GetComponent<::WaveBullet>()) {
      p->fatherTran = &gameObject();
      p->level = lv;
    }
  }
  co_await Finish(w.attSpeed);
}

eng::Routine WeaponShooter::shoot14() {
  canshoot = false;
  const int lv = WeaponLevel(*this);
  if (eng::GameObject* b = Spawn(ZoneBullet, Muzzle(1), 0))
    if (auto* p = b->GetComponent<::ZoneBullet>()) {
      p->bb = &gameObject();
      p->level = lv;
    }
  co_await eng::WaitForSeconds(0.15f);
  // Returns straight to state 3 after a fixed 0.15 s, so the next zone follows without another
  // turn or range check, and attSpeed plays no part.
  attProcess = 3;
  canshoot = true;
}

// ---- fight skills --------------------------------------------------------------------------
eng::Routine WeaponShooter::SkillshootVoid() {
  skillshootwait = false;
  // Pairs with the muzzles below: the middle bullet gets the plain quarter turn, and the side ones
  // fan out 20 degrees to either side of it.
  const float turns[3] = {90, 110, 70};
  const int at[3] = {1, 3, 5};
  for (int i = 0; i < 3; ++i)
    if (eng::GameObject* b = Spawn(bulletSkill01, Muzzle(at[i]), GunRotation())) {
      if (auto* s = b->GetComponent<FieldSkill>()) s->ID = 1;
      b->transform().Rotate(turns[i]);
    }
  // The skill value shortens the wait by half a percent per point: 50 leaves three quarters of
  // Skill01AtttimeS and 200 leaves none.
  co_await eng::WaitForSeconds((1 - fight::fightskills::SkillNumber("1004003") / 200.f) * SkillRegistry::Skill01AtttimeS);
  skillshootwait = true;
}

void WeaponShooter::ShootTornado() { StartCoroutine(TornadoBurst()); }

eng::Routine WeaponShooter::TornadoBurst() {
  // The count is fixed at the start and loses its fraction, so 3.7 gives 3; zero or less gives no
  // tornado. SkillNumber's limits keep the conversion within int.
  int n = int(fight::fightskills::SkillNumber("1003003"));
  const int at[3] = {1, 3, 5};
  while (n > 0) {
    // The upper bound is exclusive, so each tornado leaves from one of the three muzzles at
    // random.
    if (eng::GameObject* t = Spawn(TornadobulletSkill5, Muzzle(at[eng::Random::Range(0, 3)]), GunRotation())) {
      t->transform().SetLocalScale(t->transform().localScale() *
                                   (SkillRegistry::Skillbullet05Size + fight::fightskills::SkillNumber("1003002") / 100.f));
      // Size and bonus are read for each tornado, so an upgrade during the burst applies to those
      // still to come. A size value of 50 adds 0.5 to the base factor.
      if (auto* tb = t->GetComponent<Tornado>()) tb->bonusPercent = int(fight::fightskills::SkillNumber("1003001"));
    }
    co_await eng::WaitForSeconds(SkillRegistry::Skillbullet05shotCD);
    --n;
  }
}

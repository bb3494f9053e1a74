/*
 * Runs the pick-ups that drift over the field, the six skills they grant, and a growing wave that
 * calls ImGOtoDead02 on the monsters it touches. A pick-up draws its kind in Start and, on
 * touching the collector, hands it to runBuff, which sets a shared flag, messages the heroes or
 * starts a coroutine that places skill objects. The controller and the wave each keep one instance
 * in a static reference, taken in Awake and given up in OnDestroy. RegisterTemplates has to run
 * before a pick-up is instantiated, because the icon, its base and its frame are all made by
 * template name.
 */
#include "fight/buff_controller.h"

#include <cmath>
#include <memory>

#include "core/layers.h"
#include "core/registry.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/field_skills.h"
#include "fight/player_bullets.h"
#include "fight/weapon_shooter.h"
#include "fight/skill_values.h"
#include "monsters/monster_health.h"

namespace {
eng::Transform* BulletContainer() { return fight::bullets::Container(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] BuffIcon
// ---------------------------------------------------------------------------------------------
eng::Color BuffIcon::KindColor(int kind) {
  switch (kind) {
    case 1: return eng::Color::Hex(0xFFC83D);  // skill shot: gold
    case 2: return eng::Color::Hex(0xFF6A2B);  // fire: orange
    case 3: return eng::Color::Hex(0x8E5CFF);  // black hole: violet
    case 4: return eng::Color::Hex(0x4FD8FF);  // ice: sky
    case 5: return eng::Color::Hex(0xB6E3F5);  // tornado: pale blue
    case 6: return eng::Color::Hex(0x3EDC6E);  // charge: green
    default: return eng::Color::White();
  }
}

void BuffIcon::Awake() {
  // The icon stays hidden until ShowIcon runs 0.1 s after Start.
  if (mySprite) mySprite->SetActive(false);
  // Start and ShowIcon schedule these by name, so the names here must match the strings given to
  // Invoke and InvokeRepeating.
  Expose("NewHeading", [this] { NewHeading(); });
  Expose("ShowIcon", [this] { ShowIcon(); });
  Expose("Swipe", [this] {
    if (mykuang)
      if (auto* a = mykuang->GetComponent<eng::Animator>()) a->SetTrigger("swipe");
  });
  Expose("Cangetbuff", [this] { Cangetbuff(); });
}

void BuffIcon::Start() {
  // Remembers that the +1 was sent, so OnDestroy sends its -1 only for a pick-up that was counted.
  // One destroyed before Start leaves the count alone.
  counted_ = true;
  if (fieldCount) fieldCount(+1);
  eng::Destroy(gameObject(), FightRegistry::buffdestroyTime);
  // The upper bound is excluded, so the kinds are 1 to 6 and myID - 1 stays within the six
  // pictures.
  myID = eng::Random::Range(1, 7);
  if (mySpriteRenderer) mySpriteRenderer->color = KindColor(myID);
  if (myGlyph) myGlyph->sprite = SPshootsprite[size_t(myID - 1)];
  StartCoroutine(Pop());
  // The pick-up stands still until the first call sets IcanMove at 1.5 s; new headings follow at
  // 5.5 s, 9.5 s and so on.
  InvokeRepeating("NewHeading", 1.5f, 4);
  Invoke("ShowIcon", 0.1f);
}

void BuffIcon::OnDestroy() {
  if (counted_ && fieldCount) fieldCount(-1);
  counted_ = false;
}

void BuffIcon::ShowIcon() {
  if (mySprite) mySprite->SetActive(true);
  if ((mydi = eng::Instantiate(di, &transform())))
    if (auto* a = mydi->GetComponent<eng::Animator>()) a->SetTrigger("frame");
  // No null test is needed here, since Swipe and KeepUpright both check mykuang before using it.
  mykuang = eng::Instantiate(kuang, &transform());
  InvokeRepeating("Swipe", kuangShow, kuangShow);
  KeepUpright();
}

// Eight steps up and eight equal steps down, so the scale ends where it began: from 1 it peaks at
// 1.96 and returns to 1 about 1.3 s after the start.
eng::Routine BuffIcon::Pop() {
  co_await eng::WaitForSeconds(0.08f);
  for (int i = 0; i < 16; ++i) {
    const float d = i < 8 ? 0.12f : -0.12f;
    transform().SetLocalScale(transform().localScale() + eng::Vec2{d, d});
    co_await eng::WaitForSeconds(0.08f);
  }
}

void BuffIcon::Cangetbuff() {
  if (auto* c = GetComponent<eng::CapsuleCollider2D>()) c->SetEnabled(true);
}

void BuffIcon::NewHeading() {
  IcanMove = true;
  // The root's rotation is the direction of travel, because Update moves it along its own y axis.
  transform().SetRotation(float(eng::Random::Range(0, 360)));
  KeepUpright();
}

// Undoes the root's rotation on the visible children so that the picture does not tilt with the
// heading. mydi and mykuang are empty until ShowIcon has run, hence the check.
void BuffIcon::KeepUpright() {
  for (const eng::Ref<eng::GameObject>& g : {mySprite, mydi, mykuang})
    if (g) g->transform().SetRotation(0);
}

void BuffIcon::Update() {
  if (IcanMove) transform().Translate({0, FightRegistry::buffMoveSpeed * eng::Time::deltaTime});
  KeepUpright();
}

void BuffIcon::OnTriggerEnter2D(eng::Collider2D& other) {
  if (taken_) return;
  eng::GameObject& o = other.gameObject();
  if (o.name == "Getbuff") {
    // Set before the callbacks, so a further contact while the object still exists cannot grant
    // the buff twice.
    taken_ = true;
    if (taken) taken(myID);
    // Without a controller no skill runs, but the pick-up has still been reported and is still
    // destroyed.
    if (BuffController* c = BuffController::_buffController.get()) c->runBuff(myID, &transform());
    eng::Destroy(gameObject());
  } else if (o.CompareTag("buffwall")) {
    // Turns the pick-up towards the world origin: at (3, 4) it heads along (-3, -4). Exactly at
    // the origin there is no direction to take, so the old heading stays.
    const eng::Vec2 toMiddle = -transform().position();
    if (toMiddle.sqrMagnitude() > 0) transform().SetRotation(eng::DirToHeading(toMiddle));
    KeepUpright();
  } else if (o.CompareTag("KillBuffS")) {
    eng::Destroy(gameObject());
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] BuffController
// ---------------------------------------------------------------------------------------------
void BuffController::Awake() {
  // A second controller removes only its own component and leaves the first one registered.
  if (_buffController && _buffController.get() != this) {
    eng::Destroy(this);
    return;
  }
  _buffController = this;
  Expose("shuaBUFFVoid", [this] { shuaBUFFVoid(); });
}

void BuffController::OnDestroy() {
  // Only the registered instance clears the reference, so the end of a duplicate does not
  // unregister the live one.
  if (_buffController.get() == this) _buffController.reset();
}

// Always gives a point, despite the name. Place asks for it at each placement, so the later
// objects of one skill follow the target as it moves.
eng::Vec2 BuffController::GetTargetOrNull() {
  if (SkillShot* s = SkillShot::_current.get())
    if (eng::GameObject* t = s->traget.get()) return t->transform().position();
  return FightRegistry::playerPos;
}

void BuffController::shuaBUFFVoid() {
  std::vector<eng::SpriteRenderer*> points;
  for (eng::SpriteRenderer* r : gameObject().GetComponentsInChildren<eng::SpriteRenderer>())
    if (&r->gameObject() != &gameObject()) points.push_back(r);
  if (points.empty()) return;
  eng::SpriteRenderer* at = points[size_t(eng::Random::Range(0, int(points.size())))];
  eng::Instantiate(buffTemplate, at->transform().position(), 0, nullptr);
}

void BuffController::runBuff(int myID, eng::Transform* /*from*/) {
  switch (myID) {
    case 1:
      // A repeat pick-up restarts the timer. If the skill lasts 10 s and a second one comes at 6
      // s, shooting ends at 16 s; without the stop, the first timer would end it at 10 s.
      StopCoroutine(buff01_);
      onBuffnow01 = true;
      WeaponShooter::skillcanshoot = true;
      buff01_ = StartCoroutine(Buff01End());
      break;
    // No handle is kept for the placed skills, so a second pick-up of the same kind runs alongside
    // the first.
    case 2: StartCoroutine(Fire()); break;
    case 3: StartCoroutine(BlackHoles()); break;
    case 4: StartCoroutine(IceFields()); break;
    case 5:
      // Only the first hero in the list fires the tornado, and only if it still exists and has a
      // shooter at or below it.
      if (!FightRegistry::heroTranS.empty())
        if (eng::GameObject* head = FightRegistry::heroTranS.front().get())
          if (WeaponShooter* s = head->GetComponentInChildren<WeaponShooter>()) s->ShootTornado();
      break;
    case 6:
      if (eng::GameObject* leader = FightRegistry::playercq.get()) leader->SendMessage("Nowcharge");
      for (const auto& h : FightRegistry::heroTranS)
        if (h) h->SendMessage("Nowcharge");
      break;
    default: break;
  }
}

eng::Routine BuffController::Buff01End() {
  // The duration is worked out once, when the wait begins, so a change of skill level during the
  // buff does not alter it.
  co_await eng::WaitForSeconds(SkillRegistry::Skill01timeS + fight::fightskills::SkillNumber("1004002"));
  WeaponShooter::skillcanshoot = false;
  onBuffnow01 = false;
}

// Creates a skill object at the current target. Scale and damage bonus are applied here only for a
// nonzero fireAndIceID, 2 for fire and 4 for ice. Black holes pass 0, which leaves `scale` unused,
// and BlackHoles sets their size and bonus itself.
eng::GameObject* BuffController::Place(const std::string& tmpl, float scale, int fireAndIceID) {
  eng::GameObject* g = eng::Instantiate(tmpl, GetTargetOrNull(), 0, BulletContainer());
  if (!g) return nullptr;
  if (fireAndIceID != 0) {
    g->transform().SetLocalScale(g->transform().localScale() * scale);
    if (auto* s = g->GetComponent<FieldSkill>()) {
      s->ID = fireAndIceID;
      // The conversion to int drops any fraction of the bonus.
      s->damageBonus = int(fight::fightskills::SkillNumber(fireAndIceID == 2 ? "1001001" : "1002001"));
    }
  }
  return g;
}

eng::Routine BuffController::Fire() {
  const int n = int(fight::fightskills::SkillNumber("1001003"));
  // The skill number is a percentage added to the base size: 20 adds 0.2.
  const float s = SkillRegistry::flameSize + fight::fightskills::SkillNumber("1001002") / 100;
  // With n = 3 the flames come at 0, 2 and 3 times flameCDtime, the first at full size and the
  // others at half. With n = 0 none is placed.
  for (int k = 1; k <= n; ++k) {
    if (k >= 2) co_await eng::WaitForSeconds(SkillRegistry::flameCDtime);
    if (k == 2) co_await eng::WaitForSeconds(SkillRegistry::flameCDtime);  // the second flame waits twice
    if (Place(fireAndIce, k == 1 ? s : s * 0.5f, 2)) ++flamesMade;
  }
}

eng::Routine BuffController::BlackHoles() {
  const float s = SkillRegistry::blackholeSize + fight::fightskills::SkillNumber("1006002") / 100;
  auto make = [this, s] {
    eng::GameObject* g = Place(heiGate, s, 0);
    if (!g) return;
    ++blackHolesMade;
    thisheiGate = g;
    // Place left the object unscaled, so the collider's radius is multiplied here and the visible
    // swirl is matched to it through effectScale.
    if (auto* c = g->GetComponent<eng::CircleCollider2D>()) c->radius *= s;
    if (auto* gate = g->GetComponent<BlackHole>()) {
      gate->damageBonus = int(fight::fightskills::SkillNumber("1006001"));
      gate->effectScale = s;  // the swirl grows with the hole
    }
  };
  make();
  co_await eng::WaitForSeconds(1);
  const fight::fightskills::ChanceTries ct = fight::fightskills::SkillChanceTries("1006003");
  for (int i = 0; i < ct.tries; ++i) {
    // Range draws 0 to 100, so a chance of 30 passes for 0 to 29 and a chance of 0 never passes.
    if (eng::Random::Range(0, 101) < ct.chance) {
      make();
      // Only a success waits; a failed try goes straight on to the next. Hit, miss, hit gives
      // extra holes at 1 s and 2 s after the first.
      co_await eng::WaitForSeconds(1);
    }
  }
}

eng::Routine BuffController::IceFields() {
  const float s = SkillRegistry::iceberg + fight::fightskills::SkillNumber("1002002") / 100;
  if (Place(fireAndIce, s, 4)) ++iceFieldsMade;
  co_await eng::WaitForSeconds(0.5f);
  // The extra tries work as in BlackHoles, but half a second apart, giving at most one field more
  // than the number of tries.
  const fight::fightskills::ChanceTries ct = fight::fightskills::SkillChanceTries("1002003");
  for (int i = 0; i < ct.tries; ++i) {
    if (eng::Random::Range(0, 101) < ct.chance) {
      if (Place(fireAndIce, s, 4)) ++iceFieldsMade;
      co_await eng::WaitForSeconds(0.5f);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] KillAllMonsters
// ---------------------------------------------------------------------------------------------
void KillAllMonsters::Awake() {
  if (_killAllmonster && _killAllmonster.get() != this) {
    eng::Destroy(this);
    return;
  }
  _killAllmonster = this;
  // BuildShockWave fills this field only after AddComponent has returned, so an Awake that runs
  // inside that call has to find the collider itself.
  if (!mycircleCollider2D) mycircleCollider2D = GetComponent<eng::CircleCollider2D>();
  if (mycircleCollider2D) {
    mycircleCollider2D->SetEnabled(false);
    // The starting radius is kept because Wave enlarges the collider and has to restore it.
    myrad = mycircleCollider2D->radius;
  }
  Expose("killallMonsStart", [this] { killallMonsStart(); });
}

void KillAllMonsters::OnDestroy() {
  if (_killAllmonster.get() == this) _killAllmonster.reset();
}

void KillAllMonsters::killallMonsStart() {
  // A wave still under way is dropped. Wave sets radius, scale and running_ afresh at its start,
  // so nothing carries over from the interrupted one.
  StopCoroutine(wave_);
  wave_ = StartCoroutine(Wave());
}

eng::Routine KillAllMonsters::Wave() {
  running_ = true;
  // The first child is taken as the picture, so any child added to this object must come after it.
  eng::Transform* sprite = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  if (mycircleCollider2D) {
    mycircleCollider2D->radius = myrad;
    mycircleCollider2D->SetEnabled(true);
  }
  if (sprite) sprite->SetLocalScale(0.01f);
  // grows every 0.03 s for 0.8 s (at any frame rate the same 27 steps)
  const int steps = int(std::ceil(0.8f / 0.03f));
  eng::StepClock clock(0.03f);
  // The first step is applied at once. After that, n is the number of steps Next reports as due,
  // so a long frame applies several, and the inner test on i stops them at the total.
  for (int i = 0, n = 1; i < steps; n = co_await clock.Next()) {
    for (; n > 0 && i < steps; --n, ++i) {
      // From the built radius of 0.5, 27 steps reach 14. The picture's scale goes from 0.01 to
      // 4.06, which makes its 6.6 units about 26.8 across, a radius of 13.4. Change one increment
      // and the other must follow, or the wave will hit where it is not seen.
      if (mycircleCollider2D) mycircleCollider2D->radius += 0.5f;
      if (sprite) sprite->SetLocalScale(sprite->localScale() + eng::Vec2{0.15f, 0.15f});
    }
  }
  co_await clock.Next();  // the full wave stands for one more step
  if (mycircleCollider2D) {
    mycircleCollider2D->radius = myrad;
    mycircleCollider2D->SetEnabled(false);
  }
  if (sprite) sprite->SetLocalScale(0.01f);
  running_ = false;
}

void KillAllMonsters::OnTriggerEnter2D(eng::Collider2D& other) {
  // Contacts count only while a wave is running.
  if (!running_) return;
  if (MonsterHealth* m = fight::bullets::MonsterOf(other)) m->ImGOtoDead02();
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace fight::buffs {
namespace {
eng::SpriteRenderer* Look(eng::GameObject& parent, const char* name, eng::Sprite sprite, eng::Vec2 size,
                          eng::Color color, int order) {
  eng::GameObject* g = eng::CreateGameObject(name, &parent.transform());
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// The pictures of the six kinds.
std::array<eng::Sprite, 6> Glyphs() {
  return {
      eng::Sprite::FreePolygon({{0, 0.5f}, {0.16f, 0.1f}, {0.5f, 0.05f}, {0.16f, -0.05f}, {0.3f, -0.5f}, {0, -0.2f},
                                {-0.3f, -0.5f}, {-0.16f, -0.05f}, {-0.5f, 0.05f}, {-0.16f, 0.1f}}),  // three-way burst
      eng::Sprite::FreePolygon({{0, 0.5f}, {0.3f, 0.05f}, {0.36f, -0.25f}, {0.15f, -0.5f}, {-0.15f, -0.5f},
                                {-0.36f, -0.25f}, {-0.3f, 0.05f}, {-0.1f, -0.05f}}),  // flame
      eng::Sprite::Ring(0.32f),                                                  // black hole
      eng::Sprite::Star(6, 0.28f),                                               // ice crystal
      eng::Sprite::Star(3, 0.55f),                                               // whirl
      eng::Sprite::FreePolygon({{0.1f, 0.5f}, {-0.35f, -0.05f}, {0.0f, -0.05f}, {-0.1f, -0.5f}, {0.35f, 0.08f},
                                {0.0f, 0.08f}}),  // bolt
  };
}
}  // namespace

// The pictures are built once, on the first call. A kind outside 1 to 6 gives a plain circle
// instead of reading past the array.
eng::Sprite Glyph(int kind) {
  static const std::array<eng::Sprite, 6> glyphs = Glyphs();
  return kind >= 1 && kind <= 6 ? glyphs[size_t(kind - 1)] : eng::Sprite::Circle();
}

void RegisterTemplates() {
  eng::Templates::Register(kBuffTemplate, [](eng::GameObject& root) {
    root.layer = core::layers::Pickup;
    auto* area = root.AddComponent<eng::CapsuleCollider2D>();
    area->isTrigger = true;
    area->size = {0.7f, 0.8f};
    eng::GameObject* icon = eng::CreateGameObject("mySprite", &root.transform());
    auto* badge = icon->AddComponent<eng::SpriteRenderer>();
    badge->sprite = eng::Sprite::RoundedBox(0.3f).WithOutline(0.07f, eng::Color::White());
    badge->size = {0.86f, 0.86f};
    // The parts stack by sorting order: glow 15, badge 16, glyph 17, ring 18, shine 19.
    badge->sortingOrder = 16;
    auto* glyph = Look(*icon, "glyph", eng::Sprite::Circle(), {0.54f, 0.54f}, eng::Color::White(), 17);
    auto* b = root.AddComponent<BuffIcon>();
    b->mySprite = icon;
    b->mySpriteRenderer = badge;
    b->myGlyph = glyph;
    b->SPshootsprite = Glyphs();
  });
  // the base: a soft glow under the icon that breathes once "frame" is set
  eng::Templates::Register(kBuffBaseTemplate, [](eng::GameObject& root) {
    auto* anim = root.AddComponent<eng::Animator>();
    auto* glow = Look(root, "glow", eng::Sprite::Glow(), {1.3f, 1.3f}, eng::Color(1, 1, 1, 0), 15);
    struct State { bool on = false; float t = 0; };
    // Made inside the builder, so each base has its own state, while copies of the callback share
    // it.
    auto st = std::make_shared<State>();
    eng::Ref<eng::SpriteRenderer> g(glow);
    anim->AddLook([st, g](eng::Animator& a, float dt) {
      if (a.ConsumeTrigger("frame")) st->on = true;
      st->t += dt;
      // Opacity swings between 0.2 and 0.5, one breath taking about 1.6 s. Before the trigger the
      // glow keeps its initial alpha of 0.
      if (g && st->on) g->color = eng::Color(1, 1, 0.85f, 0.35f + 0.15f * std::sin(st->t * 4));
    });
  });
  // the frame: a ring whose shine sweeps round at every "swipe"
  eng::Templates::Register(kBuffFrameTemplate, [](eng::GameObject& root) {
    auto* anim = root.AddComponent<eng::Animator>();
    Look(root, "ring", eng::Sprite::Ring(0.08f), {0.9f, 0.9f}, eng::Color(1, 1, 1, 0.55f), 18);
    auto* shine = Look(root, "shine", eng::Sprite::Glow(), {0.3f, 0.3f}, eng::Color(1, 1, 1, 0), 19);
    // Starts well past the 0.5 s sweep, so the shine stays hidden until the first "swipe" sets the
    // time to 0.
    struct State { float t = 9; };
    auto st = std::make_shared<State>();
    eng::Ref<eng::SpriteRenderer> s(shine);
    anim->AddLook([st, s](eng::Animator& a, float dt) {
      if (a.ConsumeTrigger("swipe")) st->t = 0;
      st->t += dt;
      if (!s) return;
      const float k = st->t / 0.5f;
      if (k > 1) {
        s->color.a = 0;
        return;
      }
      const float ang = k * 6.2832f;
      // Sine on x and cosine on y start the shine at the top and carry it clockwise. At k = 0.25
      // it is at (0.45, 0) with opacity 0.675. The 0.45 is half the ring's size, which keeps it on
      // the rim.
      s->transform().SetLocalPosition({0.45f * std::sin(ang), 0.45f * std::cos(ang)});
      s->color = eng::Color(1, 1, 1, 0.9f * (1 - k));
    });
  });
}

eng::GameObject* BuildShockWave(eng::Transform* parent) {
  eng::GameObject* g = eng::CreateGameObject("killAllmonster", parent);
  g->layer = core::layers::PlayerBullet;
  auto* c = g->AddComponent<eng::CircleCollider2D>();
  c->isTrigger = true;
  // Awake stores this as the radius that each wave starts from and returns to.
  c->radius = 0.5f;
  // the wave: a bright ring around a pale disc, 6.6 units across at scale 1
  eng::GameObject* look = eng::CreateGameObject("wave", &g->transform());
  // The same near-zero scale that Wave sets before and after a run, so the picture is practically
  // invisible until the first wave.
  look->transform().SetLocalScale(0.01f);
  auto* disc = look->AddComponent<eng::SpriteRenderer>();
  disc->sprite = eng::Sprite::RadialGradient(eng::Color(1, 1, 1, 0), eng::Color::Hex(0x9FE8FF, 0.55f));
  disc->size = {6.6f, 6.6f};
  disc->sortingOrder = 30;
  auto* ring = Look(*look, "ring", eng::Sprite::Ring(0.05f), {6.6f, 6.6f}, eng::Color::Hex(0xE9FBFF, 0.95f), 31);
  (void)ring;
  g->AddComponent<KillAllMonsters>()->mycircleCollider2D = c;
  return g;
}
}  // namespace fight::buffs

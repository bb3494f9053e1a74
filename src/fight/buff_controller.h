// The endless field's buff pick-ups (`BuffIcon`), the fight-skill controller that runs the six
// skills a pick-up grants (`BuffController`), and the shock wave that clears the field when an
// endless game goes on after an advert (`KillAllMonsters`).
//
// Skill strengths come from the player's skill levels, read afresh at every use.
//
// [SECTION] BuffIcon   [SECTION] BuffController   [SECTION] KillAllMonsters
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "fight/weapon_templates.h"

namespace eng {
class SpriteRenderer;
class CircleCollider2D;
class Collider2D;
}  // namespace eng

namespace fight::buffs {
inline constexpr const char* kBuffTemplate = "Prefab/skill/buff";
inline constexpr const char* kBuffBaseTemplate = "Prefab/skill/buffDi";
inline constexpr const char* kBuffFrameTemplate = "Prefab/skill/buffKuang";
}  // namespace fight::buffs

// ---------------------------------------------------------------------------------------------
// [SECTION] BuffIcon
// ---------------------------------------------------------------------------------------------
class BuffIcon : public eng::Component {
 public:
  int myID = 0;  // 1 skill shot, 2 fire, 3 black hole, 4 ice field, 5 tornado burst, 6 charge
  eng::Ref<eng::GameObject> mySprite;
  eng::Ref<eng::SpriteRenderer> mySpriteRenderer;  // the icon's badge
  eng::Ref<eng::SpriteRenderer> myGlyph;           // the icon's picture
  std::array<eng::Sprite, 6> SPshootsprite{};       // the picture of each kind
  bool IcanMove = false;
  float kuangShow = 2;
  std::string di = fight::buffs::kBuffBaseTemplate, kuang = fight::buffs::kBuffFrameTemplate;
  eng::Ref<eng::GameObject> mydi, mykuang;

  // Told +1 when a pick-up is created and -1 when it goes (the endless runner's `allbuffS`).
  static inline std::function<void(int)> fieldCount;
  // Told the kind of every buff picked up (the run report's count).
  static inline std::function<void(int)> taken;

  // The badge colour of a kind (1..6).
  static eng::Color KindColor(int kind);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void Cangetbuff();
  void NewHeading();

 private:
  void ShowIcon();
  void KeepUpright();
  eng::Routine Pop();
  bool counted_ = false;
  bool taken_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] BuffController
// ---------------------------------------------------------------------------------------------
class BuffController : public eng::Component {
 public:
  static inline eng::Ref<BuffController> _buffController;
  bool onBuffnow01 = false;
  std::string buffTemplate = fight::buffs::kBuffTemplate;
  std::string heiGate = fight::weapons::kHeiGateTemplate;
  std::string fireAndIce = core::templates::kFireAndIceTemplate;
  eng::Ref<eng::GameObject> thisheiGate;  // the last black hole made

  void Awake() override;
  void OnDestroy() override;
  // Runs buff `myID`; kinds outside 1..6 do nothing.
  void runBuff(int myID, eng::Transform* from = nullptr);
  // The target point of the placed skills: the leader's skill target, else the leader.
  static eng::Vec2 GetTargetOrNull();
  // A buff pick-up at one of the sprites among this object's children.
  void shuaBUFFVoid();
  // Skill objects made so far by kind (tests and the look).
  int blackHolesMade = 0, iceFieldsMade = 0, flamesMade = 0;

 private:
  eng::Routine Buff01End();
  eng::Routine Fire();
  eng::Routine BlackHoles();
  eng::Routine IceFields();
  eng::GameObject* Place(const std::string& tmpl, float scale, int fireAndIceID);
  eng::RoutineHandle buff01_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] KillAllMonsters
// ---------------------------------------------------------------------------------------------
class KillAllMonsters : public eng::Component {
 public:
  static inline eng::Ref<KillAllMonsters> _killAllmonster;
  eng::Ref<eng::CircleCollider2D> mycircleCollider2D;
  float myrad = 0;
  void Awake() override;
  void OnDestroy() override;
  void killallMonsStart();
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  bool running() const { return running_; }

 private:
  eng::Routine Wave();
  eng::RoutineHandle wave_;
  bool running_ = false;
};

namespace fight::buffs {
// The picture of a buff kind (1..6) on its badge (the pick-up and the skill panel's icons).
eng::Sprite Glyph(int kind);
// Registers the pick-up and its base and frame effects.
void RegisterTemplates();
// Builds the shock wave under `parent` (the leader), named "killAllmonster".
eng::GameObject* BuildShockWave(eng::Transform* parent);
}  // namespace fight::buffs

// The looks of monsters and of what they leave or fire, in one flat style: bold filled shapes
// with a dark outline, big eyes that follow the leader, and a kind recognisable by shape as
// well as colour:
//   1 blue twin-blob (it splits)       2 small green triangle     3 purple horned diamond
//   4 orange hexagon with a shield     5 pink healer with a cross  6 big red spiked boss eye
//   7 yellow star                      8 teal rounded square
// Each kind's shape, radius and colour are its row of the kind table (monster_kinds.h).
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Animator;
}

namespace monsters {

// Body radius of a kind in world units at scale 1.
float KindRadius(int kind);
eng::Color KindColor(int kind);

// The body's look under `body` (which carries the animator): shape, details and eyes; the
// look reads "x", "y", "Attack", "Hit", "freeze", "canAttack", "flash" (a hit: the body turns
// white for 0.1 s, at most every 0.3 s) and the boss's "Ray".
void BuildBodyLook(eng::GameObject& body, int kind, eng::Animator& anim);
// The HP text under the monster (sorting order 10).
void BuildHPText(eng::GameObject& text, float radius);
// Kind 4's shield ring and its two flash objects (inactive).
void BuildShieldLook(eng::GameObject& shield, eng::GameObject& flash01, eng::GameObject& flash02, float radius);
// Kind 5's healing aura.
void BuildAuraLook(eng::GameObject& aura, float radius);
// The death burst: a ring and shards in the colour its trigger names.
void BuildDeathEffectLook(eng::GameObject& root, eng::Animator& anim);
void BuildCoinLook(eng::GameObject& root);
// The boss's warning line and beam along its up axis, `length` long.
void BuildWarningLineLook(eng::GameObject& root, float length);
void BuildRayLook(eng::GameObject& root, float length, float width);
void BuildBulletLook(eng::GameObject& bullet, float radius);

}  // namespace monsters

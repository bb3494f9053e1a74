// The companion template.
//
// A companion ("hero(Clone)") is laid out as:
//   root        Rigidbody2D (kinematic; the trail places it), CompanionController, FollowPlayer
//   body        Animator (float "ID", trigger "Att"), SkeletonAnimation (its colour blinks),
//               CompanionLook (the drawn bug; its sorting order orders the chain)
//   myhitMon    trigger circle: the companion's hit area
//   myGun       the gun (its rotation is the firing direction), with muzzle points pos1..pos6
#pragma once
#include "engine/animation.h"
#include "engine/render.h"

class CompanionController;

namespace fight::companions {

inline constexpr const char* kHeroTemplate = "Prefab/Hero/hero";
constexpr float kHitRadius = 0.22f;

// the companion pick-up of the endless field
inline constexpr const char* kPickupTemplate = "Prefab/Hero/GetHeroS";

// The part of a companion the fight and the collection's preview share: the kinematic body
// that keeps its rotation, the drawn bug ("body") and the CompanionController wired to its looks.
CompanionController* AddCompanionBody(eng::GameObject& root);

// Registers the companion template (its effects use `effectTemplate`).
void RegisterTemplate(const char* effectTemplate);
// Registers the companion pick-up template.
void RegisterPickupTemplate();

}  // namespace fight::companions

// The template paths of the companions' weapons and the field skills: one constant each, named
// by the projectiles that spawn them and by the registration (weapon_templates.cpp).
#pragma once
#include "core/template_paths.h"  // the fire-and-ice, aoe blast and heal effect paths (monsters name them too)

namespace fight::weapons {
inline constexpr const char* kBullet01Template = "Prefab/bullet/bullet01";
inline constexpr const char* kBulletIce02Template = "Prefab/bullet/bulletIce02";
inline constexpr const char* kBulletPoison05Template = "Prefab/bullet/bulletPoison05";
inline constexpr const char* kBullet6715Template = "Prefab/bullet/bullet6715";
inline constexpr const char* kTornadoTemplate = "Prefab/bullet/Tornado";
inline constexpr const char* kFireHitTemplate = "Prefab/bullet/FireHit";
inline constexpr const char* kIceHitTemplate = "Prefab/bullet/IceHit";
inline constexpr const char* kFlame04Template = "Prefab/bullet/Flame04";
inline constexpr const char* kLightNodeTemplate = "Prefab/bullet/LightNode";
inline constexpr const char* kLightBoltTemplate = "Prefab/bullet/LightBolt";
inline constexpr const char* kBullet09lv1Template = "Prefab/bullet/bullet09lv1";
inline constexpr const char* kBullet09lv2Template = "Prefab/bullet/bullet09lv2";
inline constexpr const char* kBullet09lv3Template = "Prefab/bullet/bullet09lv3";
inline constexpr const char* kBullet10baozhaTemplate = "Prefab/bullet/bullet10baozha";
inline constexpr const char* kBulletRay11Template = "Prefab/bullet/bulletRay11";
inline constexpr const char* kBullet12Template = "Prefab/bullet/bullet12";
inline constexpr const char* kHit12Template = "Prefab/bullet/Hit12";
inline constexpr const char* kSuoding12Template = "Prefab/bullet/Suoding12";
inline constexpr const char* kBullet13Template = "Prefab/bullet/bullet13";
inline constexpr const char* kWave13HitTemplate = "Prefab/bullet/Wave13Hit";
inline constexpr const char* kBullet14Template = "Prefab/bullet/bullet14";
inline constexpr const char* kBulletSkill01Template = "Prefab/skill/bulletSkill01";
inline constexpr const char* kHeiGateTemplate = "Prefab/skill/HeiGate";
inline constexpr const char* kBlackHoleEffectTemplate = "Prefab/skill/BlackHoleEffect";
}  // namespace fight::weapons

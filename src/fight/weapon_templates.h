// The weapons' templates: every projectile, hit area, flame, blast, lightning node and bolt,
// ball, burst, ray, merge shot, wave, zone and field-skill object, with its collider and look.
//   "Prefab/bullet/..."  projectiles and their effects      "Prefab/skill/..."  field skill objects
#pragma once
#include "fight/weapon_paths.h"

namespace fight::weapons {
void RegisterWeaponTemplates();
}

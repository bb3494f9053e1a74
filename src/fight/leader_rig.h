// The leader's rig as the fight scene sets it up, the arena walls, and the shield and charge
// effect template.
#pragma once
#include "engine/object.h"

namespace fight::leaderrig {

// template of the leader's shield and charge effect
inline constexpr const char* kEffectTemplate = "Prefab/fight/wudi_chong_effect";
// the joystick canvas that the fight shows while a game runs

// Radius of the leader's hit area and of its attack area before charge bonuses.
constexpr float kHitRadius = 0.3f;
constexpr float kAttackRadius = 0.9f;
// Radius of the leader's solid body (what the walls stop).
constexpr float kBodyRadius = 0.28f;
constexpr float kWallThickness = 1;

// "PlayerRig" at the origin with the leader "Player" (tagged "Player", carrying `move`) and
// its children "followPos", "myhitMon" and "myAttMon". Returns the leader.
eng::GameObject* BuildLeaderRig();
// Four walls tagged "airwall" round the field (x in ±halfW, y in ±halfH) under the walls
// container, if there is one.
void BuildArenaWalls(float halfW, float halfH);
// Registers the effect template and the joystick canvas.
void RegisterTemplates();

}  // namespace fight::leaderrig

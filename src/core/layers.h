// The fight's collision layers. Player projectiles and hit areas meet only monsters: the
// matrix keeps them away from walls, companions, the leader and each other.
#pragma once

namespace core::layers {
constexpr int Player = 8;        // the leader and its hit areas
constexpr int Hero = 9;          // companions (their search circles and hit areas)
constexpr int PlayerBullet = 10; // player projectiles, hit areas and skill objects
constexpr int Monster = 0;       // monsters stay on the default layer
constexpr int MonsterArea = 11;  // the protector's shield and the healer's aura: they meet monsters only
constexpr int MonsterBullet = 12;// monster shots and rays
constexpr int Wall = 13;         // the arena's walls
constexpr int Pickup = 14;       // coins and field pick-ups

// Names the layers and sets the collision matrix (idempotent).
void Setup();
}  // namespace core::layers

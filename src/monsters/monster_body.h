// The engine-facing pieces of a monster's body that every monster behaviour shares: its
// colliders, animators, HP text, rigid body and hit sound.
#pragma once
#include <string>
#include <string_view>

#include "engine/object.h"

namespace eng {
class Animator;
class WorldText;
}  // namespace eng

namespace monsters {

// The first text among the monster's children (the HP text), or none.
eng::GameObject& OwnerOf(eng::Collider2D& c);
eng::WorldText* FindHPText(eng::GameObject& monster);
eng::GameObject* TextObject(eng::WorldText* t);
void SetText(eng::WorldText* t, const std::string& text);
void SetTextOrder(eng::WorldText* t, int order);
// Switches the monster's own circle and box colliders (not its children's) on or off.
void SetBodyColliders(eng::GameObject& monster, bool on);
// The rigid body becomes kinematic and stops.
void StopBody(eng::GameObject& monster);
void SetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name, bool v);
bool GetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name);
void SetAnimFloat(const eng::Ref<eng::Animator>& a, std::string_view name, float v);
void SetAnimTrigger(const eng::Ref<eng::Animator>& a, std::string_view name);
void PlayHitSound(eng::GameObject& monster);
// Alpha of every sprite and skeleton of the object and its children.
void SetAlpha(eng::GameObject& g, float alpha);

}  // namespace monsters

/*
 * Small helpers through which monster code reaches its text, colliders, rigid body, animators and
 * colours. The text and animator setters do nothing when their target is missing, so callers need
 * no check of their own.
 */
#include "monsters/monster_body.h"

#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "core/weapon_sound.h"

namespace monsters {

eng::WorldText* FindHPText(eng::GameObject& monster) { return monster.GetComponentInChildren<eng::WorldText>(); }
eng::GameObject* TextObject(eng::WorldText* t) { return t ? &t->gameObject() : nullptr; }
void SetText(eng::WorldText* t, const std::string& text) {
  if (t) t->text = text;
}
void SetTextOrder(eng::WorldText* t, int order) {
  if (t) t->sortingOrder = order;
}
// This is the object carrying the collider itself, not its parent, so tag tests such as "Player"
// look at that object.
eng::GameObject& OwnerOf(eng::Collider2D& c) { return c.gameObject(); }

void SetBodyColliders(eng::GameObject& monster, bool on) {
  for (auto* c : monster.GetComponents<eng::CircleCollider2D>()) c->SetEnabled(on);
  for (auto* c : monster.GetComponents<eng::BoxCollider2D>()) c->SetEnabled(on);
}

void StopBody(eng::GameObject& monster) {
  if (auto* rb = monster.GetComponent<eng::Rigidbody2D>()) {
    // Kinematic as well as stopped, so that forces do not set the body moving again.
    rb->SetKinematic(true);
    rb->SetVelocity({0, 0});
  }
}
void SetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name, bool v) {
  if (eng::Animator* anim = a.get()) anim->SetBool(name, v);
}
bool GetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name) {
  eng::Animator* anim = a.get();
  // A missing animator reads as false.
  return anim && anim->GetBool(name);
}
void SetAnimFloat(const eng::Ref<eng::Animator>& a, std::string_view name, float v) {
  if (eng::Animator* anim = a.get()) anim->SetFloat(name, v);
}
void SetAnimTrigger(const eng::Ref<eng::Animator>& a, std::string_view name) {
  if (eng::Animator* anim = a.get()) anim->SetTrigger(name);
}
void PlayHitSound(eng::GameObject& monster) {
  // sound 33 of the sound player: a monster hit (nothing while sound effects are off)
  core::weaponsound::Play(monster, 33);
}
void SetAlpha(eng::GameObject& g, float alpha) {
  // Sprites keep their own colour and change only in alpha; skeletons are reset to white, so a
  // tint on them is lost.
  for (auto* r : g.GetComponentsInChildren<eng::SpriteRenderer>(true)) r->color.a = alpha;
  for (auto* s : g.GetComponentsInChildren<eng::SkeletonAnimation>(true)) s->color = eng::Color(1, 1, 1, alpha);
}

}  // namespace monsters

// A companion of the chain: its kind and grade, its body look and draw order, the head tint
// for the endless start, and the blink after the leader is hit.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"

class CompanionLook;
namespace eng {
class Animator;
class SkeletonAnimation;
}  // namespace eng

class CompanionController : public eng::Component {
 public:
  // the body animation (float "ID", trigger "Att")
  eng::Ref<eng::Animator> myAnimator;
  // the body's skeleton (its colour) and the drawn look (its sorting order)
  eng::Ref<eng::SkeletonAnimation> skeleton;
  eng::Ref<CompanionLook> look;
  // the bug kind of its queue entry; also its weapon kind
  int heroID = 1;
  // grade 1 to 3; also its weapon level
  int heroLv = 1;

  void Awake() override;
  void Start() override;
  // Tints the leader by this kind (endless start); kinds outside 1..5 leave it unchanged.
  void SetHeadColor(int heroID);
  // Removes the companion.
  void heroDead();
  // The blink: see-through for 0.9 s, then opaque.
  void NowInvincible02();

  // Which companion is drawn on top (the body's sorting order).
  void SetSortingOrder(int order);
  int SortingOrder() const;
  // The skeleton's colour (white, with the blink's alpha).
  void SetSkeletonColor(eng::Color c);
  eng::Color SkeletonColor() const;

 private:
  eng::Routine Blink();
};

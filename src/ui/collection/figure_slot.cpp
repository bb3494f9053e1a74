/*
 * Fills a holder object with the figure of one kind and starts its looping idle animation, or
 * hides the holder and returns false when the kind has no role row or no anim_name. A holder can
 * be reused for another kind, as its old children are removed first.
 */
#include "ui/collection/figure_slot.h"

#include "collection/snake_info_manager.h"
#include "engine/animation.h"
#include "engine/ui.h"
#include "fight/companion_look.h"

namespace figureslot {

bool Show(eng::GameObject& holder, int kind, int grade, eng::Color tint) {
  const RoleUnlockData* role = SnakeInfoManager::Instance().GetRoleUnlockData(kind);
  if (!role || role->anim_name.empty()) {
    holder.SetActive(false);
    return false;
  }
  holder.SetActive(true);
  // TODO(i14): the shared animated figure replaces this stand-in
  eng::Transform* t = &holder.transform();
  while (t->childCount() > 0) {
    eng::GameObject& c = t->GetChild(0)->gameObject();
    // Detaching lowers childCount at once, so the loop ends even if Destroy removes the object
    // later.
    c.transform().SetParent(nullptr);
    eng::Destroy(&c);
  }
  auto* rt = holder.GetComponent<eng::RectTransform>();
  const eng::Vec2 size = rt ? rt->sizeDelta() : eng::Vec2{200, 200};
  eng::Image* body = eng::Ui::CreateImage("Figure", t, {}, size * 0.8f, bugs::KindColor(kind) * tint,
                                          eng::Sprite::Circle());
  body->raycastTarget = false;
  auto* sk = holder.GetComponent<eng::SkeletonAnimation>();
  if (!sk) sk = holder.AddComponent<eng::SkeletonAnimation>();
  const std::string idle = role->anim_name + "_idle";
  // The skeleton stays on the holder between calls, so an idle already defined there is reused.
  if (!sk->HasAnimation(idle)) sk->DefineAnimation(idle, 1.2f);
  sk->SetAnimation(0, idle, true);
  (void)grade;
  return true;
}

}  // namespace figureslot

/*
 * Draws a companion's fight look as part of an interface panel. SetBugData creates the look on
 * first use, hands it the kind and grade and starts the idle animation; after that Update advances
 * it and DrawUi paints it. CreateBugFigure builds the element with its skeleton and a badge that
 * stays hidden until SetBugData is called.
 */
#include "ui/rewards/reward_bug_figure.h"

#include "collection/snake_info_manager.h"
#include "engine/time.h"
#include "fight/companion_look.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

void RewardBugFigure::SetBugData(int id, int grade) {
  kind_ = id;
  grade_ = grade;
  if (!look_) {
    // the fight's look, drawn here by the panel's canvas rather than by the world camera
    animator_ = gameObject().GetComponent<eng::Animator>();
    if (!animator_) animator_ = gameObject().AddComponent<eng::Animator>();
    look_ = gameObject().AddComponent<CompanionLook>();
    // Disabled so that the component does not run by itself; Update and DrawUi below call it by
    // hand.
    look_->SetEnabled(false);
  }
  look_->kind = id;
  look_->grade = grade;
  look_->skeleton = skeleton;
  if (skeleton) {
    const RoleUnlockData* row = SnakeInfoManager::Instance().GetRoleUnlockData(id);
    // A row with anim_name "bee" gives "bee_idle"; a missing row or an empty name gives
    // "bug_idle". A name the skeleton lacks is defined below, one second long, before it is
    // played.
    const std::string anim = (row && !row->anim_name.empty() ? row->anim_name : "bug") + "_idle";
    if (!skeleton->HasAnimation(anim)) skeleton->DefineAnimation(anim, 1.f);
    skeleton->SetAnimation(0, anim, true);
  }
  if (badgeText) badgeText->SetText(std::to_string(grade));
  if (badge) badge->SetActive(true);
}

void RewardBugFigure::Update() {
  if (look_ && animator_) look_->Animate(*animator_, eng::Time::unscaledDeltaTime);
}

void RewardBugFigure::DrawUi(eng::UiDrawContext& ctx) {
  if (!look_ || kind_ <= 0) return;
  // the look is about three quarters of a unit across: draw it scaled to the figure's size
  eng::Transform& t = transform();
  const eng::Vec2 keep = t.localScale();
  // For a size of 120 the scale is multiplied by 150, so a look 0.75 units across comes out about
  // 112 pixels wide. The old scale is put back after drawing so that it does not grow every frame.
  t.SetLocalScale(keep * (size / 0.8f));
  look_->Draw(ctx.list);
  t.SetLocalScale(keep);
}

RewardBugFigure* ui::rewardsui::CreateBugFigure(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                                            float size) {
  auto* holder = eng::Ui::CreateElement(name, parent, pos, {size, size});
  // the figure sits on a child so its drawing scale never reaches the badge
  auto* body = eng::Ui::CreateElement("figure", &holder->transform(), {0, 0}, {size, size});
  auto* fig = body->gameObject().AddComponent<RewardBugFigure>();
  fig->size = size;
  fig->skeleton = body->gameObject().AddComponent<eng::SkeletonAnimation>();
  fig->skeleton->unscaledTime = true;
  auto* badge = eng::Ui::CreateImage("grade", &holder->transform(), {size * 0.36f, -size * 0.36f}, {size * 0.36f, size * 0.36f},
                                     kPurple, eng::Sprite::Star(5, 0.55f));
  badge->raycastTarget = false;
  fig->badge = &badge->gameObject();
  fig->badgeText = Label(&badge->transform(), "Text", {0, 0}, {size * 0.36f, size * 0.36f}, "1", size * 0.16f,
                         eng::Color::White());
  badge->gameObject().SetActive(false);
  // The returned component is on the inner "figure" element, so moving or hiding its object leaves
  // the badge behind; the holder is its parent.
  return fig;
}

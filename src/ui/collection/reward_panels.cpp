/*
 * Builds the level reward panels in code and drives them from opening to closing. The builders at
 * the end are registered as templates; they assemble each object tree and fill the controllers'
 * fields, which Awake then reads to hook up buttons and set the first visible state. Init takes a
 * draw from LevelRewards: the bug panel shows its first slot, while the box panel fills its items
 * while they are hidden and lets coroutines burst the boxes and reveal them. Poses, badges and
 * hints are separate small components that read the state the controllers set. Object names such
 * as "frame/title" and animation names such as "boom" link builders to controllers, so both sides
 * must change together.
 */
#include "ui/collection/reward_panels.h"

#include <cmath>
#include <string>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/ad_mediation_service.h"
#include "framework/vfx_util.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/bug_figure.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

using namespace eng;

// [SECTION] small looks   [SECTION] bug reward   [SECTION] reward box   [SECTION] templates

// ---------------------------------------------------------------------------------------------
// [SECTION] small looks
// ---------------------------------------------------------------------------------------------
namespace {

constexpr float kDetailSize = 38;  // a bug's description, smaller for a longer one

// Turns its object slowly (the light rays behind a reward), on real time.
class Spin : public Component {
 public:
  // At 18 degrees a second one full turn takes 20 seconds.
  float degreesPerSecond = 18;
  void Update() override { transform().Rotate(degreesPerSecond * Time::unscaledDeltaTime); }
};

// Breathes its graphic's alpha between lo and hi (the "tap to go on" hints).
class Pulse : public Component {
 public:
  float lo = 0.35f, hi = 1, period = 1.4f;
  // Starting from zero puts the cosine at 1, so a hint that is switched on appears at full alpha
  // and only then begins to fade.
  void OnEnable() override { t_ = 0; }
  void Update() override {
    t_ += Time::unscaledDeltaTime;
    // The cosine is mapped from -1..1 to 0..1 and then to lo..hi. With the defaults alpha is 1 at
    // the start, 0.35 after 0.7 s and 1 again after 1.4 s.
    if (auto* g = GetComponent<Graphic>())
      g->color.a = lo + (hi - lo) * (0.5f + 0.5f * std::cos(t_ * 6.2831853f / period));
  }

 private:
  float t_ = 0;
};

// Poses a reward box from its skeleton: still while its animation is frozen; "boom" swells and
// shakes it, throws the lid off and fades the box away in a flash.
class BoxBurstLook : public Component {
 public:
  // Both are required for a pose; group and flash are optional and checked one by one.
  Ref<GameObject> body, lid;
  Ref<CanvasGroup> group;
  Ref<Image> flash;
  // Computes the whole pose from the animation's name and time, keeping no state of its own.
  // Whatever else moves the body or lid is overwritten here on the next call.
  void LateUpdate() override {
    auto* sk = GetComponent<SkeletonAnimation>();
    if (!sk || !body || !lid) return;
    const std::string anim = sk->AnimationName();
    if (anim == "open") {
      // the settlement's box: the lid springs up and tips back, the box stays
      const float len = sk->AnimationLength("open");
      // Clamped so the pose holds at the end of the animation. A length of zero goes straight to
      // the open pose instead of dividing by zero.
      const float p = len > 0 ? std::min(1.f, sk->AnimationTime() / len) : 1.f;
      body->transform().SetLocalRotation(0);
      // The sine is 0 at both ends, so the body grows to 1.08 halfway through and is back at 1
      // when the lid is up. The lid ends 40 to the left and 70 above its rest height of 78.
      body->transform().SetLocalScale(1 + 0.08f * std::sin(p * 3.14159f));
      lid->transform().SetLocalPosition({-p * 40.f, 78 + p * 70.f});
      lid->transform().SetLocalRotation(p * 35.f);
      if (group) group->alpha = 1;
      if (flash) {
        flash->color.a = 0.8f * p;
        flash->transform().SetLocalScale(0.6f + p * 0.6f);
      }
      return;
    }
    const bool boom = anim == "boom";
    const float len = sk->AnimationLength("boom");
    // Any animation other than "boom" gives p = 0, and every formula below then yields the closed
    // box: no turn, scale 1, lid at 78, full alpha, no flash. That is why "idle" needs no branch.
    const float p = boom && len > 0 ? std::min(1.f, sk->AnimationTime() / len) : 0.f;
    // The first 45% of the burst is the build-up, in which swell runs from 0 to 1; after that it
    // stays at 1 while the lid flies.
    const float swell = p < 0.45f ? p / 0.45f : 1.f;
    // The sine takes radians: p * 90 reaches 40.5 at p = 0.45, about six and a half swings.
    // Multiplying by swell makes the shaking grow from nothing to about 7 degrees.
    const float shake = p < 0.45f ? std::sin(p * 90.f) * 7.f * swell : 0.f;
    body->transform().SetLocalRotation(shake);
    // Scale reaches 1.12 at the end of the build-up, then keeps growing to 1.45 at p = 1.
    body->transform().SetLocalScale(1 + 0.12f * swell + (p > 0.45f ? (p - 0.45f) * 0.6f : 0.f));
    const float fly = p > 0.45f ? (p - 0.45f) / 0.55f : 0.f;
    // Swell lifts the lid by 10 before it leaves; at p = 1 it is at x 60, y 348 (78 + 10 + 260),
    // turned by -80 degrees.
    lid->transform().SetLocalPosition({fly * 60.f, 78 + swell * 10 + fly * 260.f});
    lid->transform().SetLocalRotation(-fly * 80.f);
    // The box fades over the last 40%: alpha is 0.5 at p = 0.8 and 0 at the end, so a burst box
    // leaves nothing visible although its object stays active.
    if (group) group->alpha = p > 0.6f ? std::max(0.f, 1 - (p - 0.6f) / 0.4f) : 1.f;
    if (flash) {
      // A triangle peaking at p = 0.55, just after the lid lets go; it is zero up to p = 0.2 and
      // again from p = 0.9.
      flash->color.a = boom ? std::max(0.f, 1 - std::abs(p - 0.55f) / 0.35f) : 0.f;
      flash->transform().SetLocalScale(0.6f + p * 1.2f);
    }
  }
};

// The tick of a taken slot.
void Tick(Transform* parent, float size) {
  // Two rounded bars turned 45 degrees in opposite directions form the short and the long stroke.
  // Offsets and lengths are fractions of size, so the mark scales with its circle: at 84 the
  // strokes are about 27 and 47 long.
  Image* a = Ui::CreateImage("A", parent, {-size * 0.14f, -size * 0.05f}, {size * 0.32f, size * 0.13f},
                             Color::White(), Ui::RoundedSprite(0.5f));
  a->transform().SetLocalRotation(-45);
  a->raycastTarget = false;
  Image* b = Ui::CreateImage("B", parent, {size * 0.08f, size * 0.04f}, {size * 0.56f, size * 0.13f}, Color::White(),
                             Ui::RoundedSprite(0.5f));
  b->transform().SetLocalRotation(45);
  b->raycastTarget = false;
}

// The small scale is set at once so that the object is not seen at full size first; OutBack then
// carries it slightly past 1 before it settles.
void Pop(Transform& t) {
  t.SetLocalScale(0.55f);
  DOScale(t, 1.f, 0.35f).SetEase(Ease::OutBack);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] bug reward
// ---------------------------------------------------------------------------------------------
void RewardBugController::Awake() {
  // Made here, ahead of Init, because Init sets the grade on it. The badge is a child of the
  // skeleton, so its position and scale are relative to the figure.
  if (bugSkeleton && !bugGradeController) {
    bugGradeController = Bug::CreateBugGradeController(&bugSkeleton->transform());
    if (bugGradeController) {  // the badge sized for the big figure
      bugGradeController->transform().SetLocalPosition({120, 130});
      bugGradeController->transform().SetLocalScale(2.2f);
    }
  }
  // Published by name so that an opener can call it without knowing this class; the argument
  // arrives as std::any and is read as an int.
  Expose("Init", [this](const std::any& a) { Init(ArgInt(a)); });
  if (bgBtn) bgBtn->onClick.AddListener([this] { Close(); });
}

void RewardBugController::Start() {
  // The path is the one Frame builds. If either name changes, Find returns null and the ribbon is
  // silently left out.
  if (Transform* title = transform().Find("frame/title")) VFXUtil::PlayOnceVFX(kRibbonTemplate, title, 3, {0, -0.5f}, 1);
  AudioController::Button01();
}

void RewardBugController::Init(int rewardId) {
  const LevelRewardDraw d = LevelRewards::TakeForPanel(rewardId);
  if (d.slots.empty()) {
    Close();  // nothing was paid (the pool's error is logged)
    // The return is needed: slots.front() on an empty list is undefined behaviour.
    return;
  }
  rewardLvData = d.slots.front().rewardLvData;
  // For a bug reward, goods is the bug's id. The lookup may give null, in which case the name and
  // description below come from the reward row itself.
  const RoleUnlockData* role = SnakeInfoManager::Instance().GetRoleUnlockData(rewardLvData.goods);
  ui::bugfigure::PlayIdle(bugSkeleton.get(), rewardLvData.goods, 1);
  if (bugGradeController) bugGradeController->SetGrade(1);
  if (bugNameText) bugNameText->text = role ? ui::designtext::BugName(role->id, role->name) : rewardLvData.name;
  ui::uistyle::SetBlock(detailText.get(), role ? ui::designtext::BugAbout(role->id, role->miaoshu) : rewardLvData.miaoshu, kDetailSize);
}

void RewardBugController::Close() { Destroy(&gameObject()); }

// ---------------------------------------------------------------------------------------------
// [SECTION] reward box
// ---------------------------------------------------------------------------------------------
void RewardMoreBox::Awake() {
  if (!boxSkeleton) boxSkeleton = GetComponent<SkeletonAnimation>();
  if (boxSkeleton) {
    // The time scale of 0 below holds the box on this animation until Boom sets it back to 1, so
    // the look component keeps drawing the closed pose.
    boxSkeleton->SetAnimation(0, "idle", true);
    boxSkeleton->timeScale = 0;  // frozen until it bursts
  }
}

void RewardMoreBox::Boom() {
  if (!boxSkeleton) return;
  boxSkeleton->timeScale = 1;
  boxSkeleton->SetAnimation(0, "boom", false);
}

void RewardMoreItem::Awake() {
  if (bugSkeleton && !bugGradeController) {
    bugGradeController = Bug::CreateBugGradeController(&bugSkeleton->transform());
    if (bugGradeController) {
      // The badge goes to the upper left of the figure; the upper right corner of the slot holds
      // the tick.
      bugGradeController->transform().SetLocalPosition({-72, 72});
      bugGradeController->transform().SetLocalScale(1.3f);
    }
  }
  if (adBtn) adBtn->onClick.AddListener([this] { OnAdButton(); });
}

void RewardMoreItem::SetData(const RewardMoreItemData& d) {
  data = d;
  Redraw();
}

// Derives the whole slot from data, so it can be called again after any change; OnAdButton does
// this once the advert has paid.
void RewardMoreItem::Redraw() {
  const RewardLvData& r = data.rewardLvData;
  if (bugSkeleton) {
    // The row's type selects the picture: 1 is a bug, 2 the coin icon, 3 the diamond icon. Another
    // type shows neither icon and an empty name.
    if (r.type == 1) {
      ui::bugfigure::PlayIdle(bugSkeleton.get(), r.goods, 1);
      if (bugGradeController) bugGradeController->SetGrade(1);
    } else {
      bugSkeleton->gameObject().SetActive(false);
    }
  }
  if (goldIconObj) goldIconObj->SetActive(r.type == 2);
  if (gemIconObj) gemIconObj->SetActive(r.type == 3);
  if (rightObj) rightObj->SetActive(data.take_flag);
  if (takeTipsObj) takeTipsObj->SetActive(data.take_flag);
  // The button and the "taken" label share one place in the slot. With video_flag set, the button
  // shows until take_flag turns true, and then the label replaces it.
  if (adBtn) adBtn->gameObject().SetActive(data.video_flag && !data.take_flag);
  if (nameText) {
    if (r.type == 1)
      nameText->text = ui::designtext::BugName(r.goods, r.name);
    else if (r.type == 2 || r.type == 3)
      nameText->text = "x" + std::to_string(r.reward);
    else
      nameText->text.clear();
  }
}

void RewardMoreItem::OnAdButton() {
  if (!adBtn || !adBtn->interactable() || data.take_flag) return;
  adBtn->SetInteractable(false);  // one advert at a time for the slot
  AudioController::Button01();
  // Copied to a local so that the callback owns the row it pays and needs nothing from this slot,
  // which may be destroyed while the advert plays.
  const RewardLvData row = data.rewardLvData;
  // The callbacks test this reference before touching the slot; capturing a plain this would leave
  // them with a dangling pointer once the panel is closed.
  Ref<RewardMoreItem> self(this);
  AdMediationService::Instance()->ShowRewardedVideo(
      [row, self] {
        // the advert was watched: its slot pays even if the panel has gone meanwhile
        LevelRewards::PayRow(row);
        // Only the display depends on the slot still existing. Setting take_flag before Redraw
        // swaps the button for the tick, so the button need not be enabled again.
        if (RewardMoreItem* it = self.get()) {
          it->data.take_flag = true;
          it->Redraw();
          if (it->rightObj) Pop(it->rightObj->transform());
        }
      },
      [self] {
        // closed early (or no advert was ready): nothing paid, the slot keeps its offer
        RewardMoreItem* it = self.get();
        // A slot already paid must not get its button back, whatever order the callbacks come in.
        if (!it || it->data.take_flag || !it->adBtn) return;
        it->adBtn->SetInteractable(true);
        if (AdMediationService::Instance()->IsRewardedVideoReady())
          BannerTips::Show(core::text::Get("reward.advert_closed_early"));
      });
}

void RewardMoreController::Awake() {
  Expose("Init", [this](const std::any& a) { Init(ArgInt(a)); });
  if (boxsObj) boxsObj->SetActive(true);
  if (itemsObj) itemsObj->SetActive(true);
  if (touchTipsObj) touchTipsObj->SetActive(false);
  for (auto& b : rewardMoreBoxes)
    if (b) b->gameObject().SetActive(true);
  // Items stay hidden while Init fills them; OpenSlot switches each one on after its box has
  // burst.
  for (auto& it : rewardMoreItems)
    if (it) it->gameObject().SetActive(false);
  if (bgBtn) bgBtn->onClick.AddListener([this] { Close(); });
}

void RewardMoreController::Start() {
  if (Transform* title = transform().Find("frame/title")) VFXUtil::PlayOnceVFX(kRibbonTemplate, title, 3, {0, -0.5f}, 1);
}

void RewardMoreController::Init(int rewardId) {
  LevelRewardDraw d = LevelRewards::TakeForPanel(rewardId);
  if (d.slots.empty()) {
    // an empty pool paid nothing (logged): no boxes to open
    if (boxTouchTipsObj) boxTouchTipsObj->SetActive(false);
    // With no draw the hidden boxes leave only the frame. Turning on the tap hint below is also
    // what permits closing, since AllRevealed reads that object's active state; without it Close
    // would refuse every tap.
    if (boxsObj) boxsObj->SetActive(false);
    if (touchTipsObj) touchTipsObj->SetActive(true);
    return;
  }
  // Must be set before RevealFree starts, which uses it to choose the box to open first.
  freeIdx = d.freeIdx;
  // Stops at the shorter of the two lists, so a draw with fewer or more slots than the panel never
  // indexes out of range.
  for (size_t i = 0; i < rewardMoreItems.size() && i < d.slots.size(); ++i)
    if (rewardMoreItems[i]) rewardMoreItems[i]->SetData(d.slots[i]);
  StartCoroutine(RevealFree());
}

Routine RewardMoreController::RevealFree() {
  co_await WaitForSeconds(0.35f);
  if (boxTouchTipsObj) boxTouchTipsObj->SetActive(false);
  // Started as its own coroutine, so its 0.5 s wait runs inside the 1 s below: the free slot
  // appears about 0.85 s after Init and the other boxes burst at about 1.35 s. An index of -1
  // opens nothing here, and the loop below then opens every box.
  StartCoroutine(OpenSlot(freeIdx));
  co_await WaitForSeconds(1.f);
  if (touchTipsObj) touchTipsObj->SetActive(true);
  for (int i = 0; i < int(rewardMoreBoxes.size()); ++i)
    if (i != freeIdx) StartCoroutine(OpenSlot(i));
}

Routine RewardMoreController::OpenSlot(int i) {
  if (i < 0 || i >= int(rewardMoreBoxes.size())) co_return;
  if (rewardMoreBoxes[size_t(i)]) rewardMoreBoxes[size_t(i)]->Boom();
  // Equal to the length BuildBoxLook gives "boom", so the slot pops up as its box finishes fading.
  // Change the two together.
  co_await WaitForSeconds(0.5f);
  // Checked separately from the boxes, as the two lists are independent and either entry may be
  // empty.
  if (i < int(rewardMoreItems.size()) && rewardMoreItems[size_t(i)]) {
    GameObject& slot = rewardMoreItems[size_t(i)]->gameObject();
    slot.SetActive(true);
    Pop(slot.transform());
  }
}

bool RewardMoreController::AllRevealed() const { return touchTipsObj && touchTipsObj->activeSelf(); }

void RewardMoreController::Close() {
  if (!AllRevealed()) return;  // the boxes are still opening
  Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
namespace {
using namespace ui::uistyle;
namespace look = ui::hud::look;

// The dimmed backdrop of a reward panel: it takes every tap (the panel's bgBtn).
Button* Backdrop(GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<Image>();
  shade->color = Color(0.04f, 0.05f, 0.1f, 0.78f);
  auto* b = root.AddComponent<Button>();
  // A scale of 1 and a white tint cancel the press effect; otherwise the whole panel would shrink
  // or darken at every tap, since this button sits on its root.
  b->pressedScale = 1;
  b->pressedColor = Color::White();
  return b;
}

// The frame card with its title ribbon at "frame/title".
Transform* Frame(Transform* root, Vec2 pos, Vec2 size, const std::string& title) {
  Image* frame = look::Panel("frame", root, pos, size);
  frame->raycastTarget = false;  // taps anywhere reach the backdrop
  // The ribbon straddles the card's top edge: for a card 1060 high its centre is at y = 520, 10
  // below the edge. Its width is 72% of the card's.
  RectTransform* t = Ui::CreateElement("title", &frame->transform(), {0, size.y * 0.5f - 10}, {size.x * 0.72f, 118});
  look::Title(&t->transform(), title, size.x * 0.72f, 0);
  return &frame->transform();
}

Text* Hint(Transform* parent, const std::string& name, Vec2 pos, const std::string& text) {
  Text* t = Label(parent, name, pos, {800, 70}, text, 40, Color::Hex(0x8A7A63));
  t->gameObject().AddComponent<Pulse>();
  return t;
}

void Rays(Transform* parent, Vec2 pos, float size, Color c) {
  // The still glow and the turning star are separate images, so Spin turns only the rays. Neither
  // takes raycasts, which leaves taps to the backdrop.
  Image* glow = Ui::CreateImage("Glow", parent, pos, {size * 0.8f, size * 0.8f}, c.WithAlpha(0.55f), Sprite::Glow());
  glow->raycastTarget = false;
  Image* rays = Ui::CreateImage("Rays", parent, pos, {size, size}, c.WithAlpha(0.28f), Sprite::Star(14, 0.32f));
  rays->raycastTarget = false;
  rays->gameObject().AddComponent<Spin>();
}

void BuildRewardBug(GameObject& root) {
  Button* bg = Backdrop(root);
  auto* c = root.AddComponent<RewardBugController>();
  c->bgBtn = bg;
  Transform* f = Frame(&root.transform(), {0, 60}, {860, 1060}, core::text::Get("reward.new_companion"));
  Rays(f, {0, 170}, 640, look::kGold);
  c->bugSkeleton = ui::bugfigure::CreateSkeleton(f, "bugSkeleton", {0, 170}, {340, 340});
  Image* plate = Ui::CreateImage("NamePlate", f, {0, -100}, {560, 110}, look::kHeader, look::Rounded(0.5f));
  plate->raycastTarget = false;
  // Text starts empty here and below; Init fills it in from the draw.
  c->bugNameText = Label(&plate->transform(), "bugNameText", {0, 2}, {540, 100}, "", 60, Color::White());
  c->bugNameText->outlineWidth = 3;
  c->bugNameText->outlineColor = Color::Hex(0xB8501C);
  c->detailText = Label(f, "detailText", {0, -270}, {700, 190}, "", kDetailSize, look::kInk);
  c->detailText->lineSpacing = 1.15f;
  Hint(f, "touchTips", {0, -450}, core::text::Get("common.tap_to_continue"));
}

// A closed reward box drawn in flat shapes, posed by its skeleton: "idle" (still), "boom" (it
// bursts and goes), "open" (its lid springs open).
SkeletonAnimation* BuildBoxLook(GameObject& root) {
  // The root may already have a RectTransform, so one is added only if none is found. Callers rely
  // on it afterwards to place the box.
  RectTransform* rt = root.GetComponent<RectTransform>();
  if (!rt) rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({240, 240});
  auto* sk = root.AddComponent<SkeletonAnimation>();
  // These define only names and lengths; the visible movement comes from BoxBurstLook, which
  // compares the same strings.
  sk->DefineAnimation("idle", 1.f);
  sk->DefineAnimation("boom", 0.5f);
  sk->DefineAnimation("open", 0.4f);
  auto* group = root.AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // The local look does not hide the look:: alias used below, because C++ considers only
  // namespaces and types when it looks up a name before "::".
  auto* look = root.AddComponent<BoxBurstLook>();
  Image* flash = Ui::CreateImage("Flash", &root.transform(), {0, 10}, {300, 300}, Color::Hex(0xFFF3B0, 0), Sprite::Glow());
  flash->raycastTarget = false;
  RectTransform* body = Ui::CreateElement("Body", &root.transform(), {0, -20}, {200, 150});
  Image* shadow = Ui::CreateImage("Shadow", &body->transform(), {0, -84}, {190, 30}, Color(0, 0, 0, 0.22f), Sprite::Circle());
  shadow->raycastTarget = false;
  Image* base = Card(&body->transform(), "Base", {0, -6}, {200, 150}, Color::Hex(0xC96A12), 0.14f);
  base->raycastTarget = false;
  Image* face = Card(&body->transform(), "Face", {0, 0}, {200, 140}, look::kHeader, 0.14f);
  face->raycastTarget = false;
  Image* band = Ui::CreateImage("Band", &body->transform(), {0, 0}, {40, 146}, look::kGold);
  band->raycastTarget = false;
  // A sibling of the body rather than its child, so the body's shake and swell do not carry it
  // along. Its height of 78 is the rest height BoxBurstLook writes and must match it.
  RectTransform* lid = Ui::CreateElement("Lid", &root.transform(), {0, 78}, {224, 56});
  Image* lidBase = Card(&lid->transform(), "Base", {0, -5}, {224, 56}, Color::Hex(0xB85A0C), 0.3f);
  lidBase->raycastTarget = false;
  Image* lidFace = Card(&lid->transform(), "Face", {0, 0}, {224, 50}, Color::Hex(0xFF9D4D), 0.3f);
  lidFace->raycastTarget = false;
  Image* lidBand = Ui::CreateImage("Band", &lid->transform(), {0, -2}, {44, 56}, look::kGoldDark);
  lidBand->raycastTarget = false;
  Image* lock = Ui::CreateImage("Lock", &body->transform(), {0, 40}, {58, 58}, look::kGoldDark, Sprite::Circle());
  lock->raycastTarget = false;
  Image* hole = Ui::CreateImage("Hole", &lock->transform(), {0, 0}, {18, 26}, Color::Hex(0x6B3B07), look::Rounded(0.5f));
  hole->raycastTarget = false;
  look->body = &body->gameObject();
  look->lid = &lid->gameObject();
  look->group = group;
  look->flash = flash;
  return sk;
}

// The right side of an assignment is evaluated first (C++17), so the skeleton is already on the
// root when RewardMoreBox is added.
void BuildBox(GameObject& root) { root.AddComponent<RewardMoreBox>()->boxSkeleton = BuildBoxLook(root); }

void BuildItem(GameObject& root) {
  RectTransform* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({270, 430});
  auto* item = root.AddComponent<RewardMoreItem>();
  Transform* t = &root.transform();
  Image* edge = Card(t, "Edge", {0, 0}, {270, 430}, look::kPanelEdge, 0.1f);
  edge->raycastTarget = false;
  Image* face = Card(t, "Face", {0, 4}, {256, 414}, Color::Hex(0xFFFDF6), 0.1f);
  face->raycastTarget = false;
  Image* glow = Ui::CreateImage("Glow", t, {0, 80}, {240, 240}, look::kGold.WithAlpha(0.45f), Sprite::Glow());
  glow->raycastTarget = false;
  item->bugSkeleton = ui::bugfigure::CreateSkeleton(t, "bugSkeleton", {0, 80}, {190, 190});
  // Figure, coin and diamond share one spot; Redraw leaves the one that fits the row's type.
  item->goldIconObj = &look::CoinIcon("goldIcon", t, {0, 80}, 140)->gameObject();
  item->gemIconObj = &look::DiamondIcon("gemIcon", t, {0, 80}, 150)->gameObject();
  item->nameText = Label(t, "nameText", {0, -60}, {250, 70}, "", 44, look::kInk);
  Image* right = Ui::CreateImage("right", t, {100, 178}, {84, 84}, look::kGreen, Sprite::Circle());
  right->raycastTarget = false;
  Tick(&right->transform(), 84);
  item->rightObj = &right->gameObject();
  Image* take = Ui::CreateImage("takeTips", t, {0, -150}, {200, 74}, look::kGreen.WithAlpha(0.16f), look::Rounded(0.5f));
  take->raycastTarget = false;
  Label(&take->transform(), "Text", {0, 0}, {200, 70}, core::text::Get("common.taken"), 40, Color::Hex(0x2E8B4A));
  item->takeTipsObj = &take->gameObject();
  Button* ad = Btn(t, "adBtn", {0, -150}, {232, 96}, core::text::Get("reward.take_spaced"), look::kBlue, 42);
  if (Transform* f = ad->transform().Find("Face")) {
    Image* play = Ui::CreateImage("Play", f, {-62, 0}, {40, 40}, Color::White(),
                                  Sprite::FreePolygon({{-0.4f, 0.5f}, {0.5f, 0}, {-0.4f, -0.5f}}));
    play->raycastTarget = false;
  }
  item->adBtn = ad;
}

void BuildRewardMore(GameObject& root) {
  Button* bg = Backdrop(root);
  auto* c = root.AddComponent<RewardMoreController>();
  c->bgBtn = bg;
  Transform* f = Frame(&root.transform(), {0, 40}, {980, 1000}, core::text::Get("reward.box_title"));
  Rays(f, {0, 40}, 900, look::kGold);
  RectTransform* boxs = Ui::CreateElement("boxs", f, {0, 40}, {900, 460});
  RectTransform* items = Ui::CreateElement("items", f, {0, 40}, {900, 460});
  // Box and item are appended in the same pass, so index i means the same slot in both lists.
  // OpenSlot and freeIdx depend on that.
  for (int i = 0; i < kRewardMoreSlots; ++i) {
    // Centres the row on x = 0 with 300 between slots: three slots would land at -300, 0 and 300.
    // Items are 270 wide, which leaves a gap of 30.
    const float x = (i - (kRewardMoreSlots - 1) * 0.5f) * 300.f;
    GameObject* b = CreateGameObject("box" + std::to_string(i));
    b->transform().SetParent(&boxs->transform(), false);
    BuildBox(*b);
    b->GetComponent<RectTransform>()->SetAnchoredPosition({x, -20});
    c->rewardMoreBoxes.push_back(b->GetComponent<RewardMoreBox>());
    GameObject* it = CreateGameObject("item" + std::to_string(i));
    it->transform().SetParent(&items->transform(), false);
    BuildItem(*it);
    it->GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
    c->rewardMoreItems.push_back(it->GetComponent<RewardMoreItem>());
  }
  c->boxsObj = &boxs->gameObject();
  c->itemsObj = &items->gameObject();
  // Both hints occupy the same place and must not show together: Awake hides the second, and
  // RevealFree hides the first before showing it.
  c->boxTouchTipsObj = &Hint(f, "boxTouchTips", {0, -380}, core::text::Get("reward.box_opening"))->gameObject();
  c->touchTipsObj = &Hint(f, "touchTips", {0, -380}, core::text::Get("common.tap_to_close"))->gameObject();
  Label(f, "adHint", {0, -300}, {860, 60}, core::text::Get("reward.video_again"), 34, look::kGrey);
}

// The ribbon burst over a reward's title: strips of colour that fly out and fall.
class RibbonLook : public Component {
 public:
  struct Strip {
    Ref<Image> img;
    Vec2 v;
    float spin;
  };
  std::vector<Strip> strips;
  void Update() override {
    const float dt = Time::unscaledDeltaTime;
    for (auto& s : strips) {
      if (!s.img) continue;
      Transform& t = s.img->transform();
      // Gravity changes the speed before the position is moved. A strip thrown straight up at 850
      // climbs about 400 units in a little under a second, then falls for as long as the object
      // exists.
      s.v.y -= 900 * dt;
      t.SetLocalPosition(t.localPosition() + s.v * dt);
      t.Rotate(s.spin * dt);
    }
  }
};

void BuildRibbon(GameObject& root) {
  RectTransform* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({10, 10});
  RectTransform* holder = Ui::CreateElement("Strips", &root.transform(), {}, {10, 10});
  auto* look = root.AddComponent<RibbonLook>();
  const Color colours[] = {look::kGold, look::kHeader, look::kGreen, look::kBlue, look::kHeart, Color::Hex(0xB388FF)};
  // a fixed scatter of its own: the look leaves the game's random source alone
  uint32_t h = 0x9E3779B9u;
  // Each call advances h by a linear congruential step, where unsigned overflow simply wraps. The
  // upper 24 bits divided by 2^24 give a fraction below 1, scaled to lo..hi. Adding, removing or
  // reordering calls changes the whole scatter after that point.
  auto next = [&h](float lo, float hi) {
    h = h * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(h >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 36; ++i) {
    // Spreads the 36 strips evenly from -70 to 70 degrees, 4 apart, then shifts each by up to 6 so
    // that the fan looks uneven.
    const float a = -70.f + 140.f * float(i) / 35.f + next(-6.f, 6.f);
    const float speed = next(450.f, 850.f);
    Image* img = Ui::CreateImage("Strip", &holder->transform(), {}, {next(16.f, 26.f), next(34.f, 54.f)},
                                 colours[i % 6], look::Rounded(0.3f));
    img->raycastTarget = false;
    img->transform().SetLocalRotation(next(0.f, 360.f));
    look->strips.push_back({img, HeadingToDir(a) * speed, next(-540.f, 540.f)});
  }
}
}  // namespace

// Has the look but no RewardMoreBox, so nothing freezes its skeleton and the caller drives the
// animation itself. Scale applies to the root, while BoxBurstLook scales only the parts inside, so
// the two do not clash.
GameObject* ui::rewardpanels::MakeRewardBox(Transform* parent, const std::string& name, Vec2 pos, float scale) {
  GameObject* g = CreateGameObject(name);
  g->transform().SetParent(parent, false);
  BuildBoxLook(*g);
  g->GetComponent<RectTransform>()->SetAnchoredPosition(pos);
  g->transform().SetLocalScale(scale);
  return g;
}

// Has to run before one of these names is requested, including the ribbon that both panels play
// from Start.
void ui::rewardpanels::RegisterTemplates() {
  Templates::Register(kRewardBugTemplate, BuildRewardBug);
  Templates::Register(kRewardMoreTemplate, BuildRewardMore);
  Templates::Register(kRibbonTemplate, BuildRibbon);
}

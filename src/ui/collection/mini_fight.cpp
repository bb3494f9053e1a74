// [SECTION] preview   [SECTION] countdown   [SECTION] delayed calls   [SECTION] templates
#include "ui/collection/mini_fight.h"

#include <cmath>

#include "core/layers.h"
#include "core/registry.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/companion_look.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/weapon_shooter.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "ui/kit/ui_style.h"

namespace {
// Name compared with the active scene by InMergeScene. While that scene is active, ShowBattle and
// CloseBattle set their flags and return before they create or destroy objects.
constexpr const char* kMergeScene = "HeCheng";
bool InMergeScene() { return eng::SceneManager::ActiveSceneName() == kMergeScene; }

eng::Vec2 BugPlace(int bugId) {
  if (bugId == 9 || bugId == 10) return {0, -0.3f};
  if (bugId == 14) return {0, 0.6f};
  return {0, -1.8f};
}
// Camera-local spots in the order Mon1, Mon2, Mon3: one in the middle, two slightly higher at
// either side.
constexpr eng::Vec2 kMonsterPlaces[3] = {{0, 1}, {-1.2f, 1.4f}, {1.2f, 1.4f}};
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] preview
// ---------------------------------------------------------------------------------------------
void MiniFightControl::ShowBattle(int bugId, int level) {
  // Must come first: CloseBattle clears onYanshi and the old references, so calling it after the
  // next lines would undo them.
  CloseBattle();
  onYanshi = true;
  timejishu = kRefillSeconds;
  // The flag and the countdown are already set here, so Tick keeps counting in this scene although
  // there is no field.
  if (InMergeScene()) return;
  eng::GameObject* canvas = eng::Find(ui::minifight::kCanvasName);
  theBattleRawImage = eng::Instantiate(ui::minifight::kRawImageTemplate, canvas ? &canvas->transform() : nullptr);
  theBattleCamera = eng::Instantiate(ui::minifight::kCameraTemplate, nullptr);
  eng::GameObject* cam = theBattleCamera.get();
  if (!cam) return;
  // The picture shows nothing until it gets the camera's render texture. The two come from
  // separate templates, so they are joined here, once both exist.
  if (eng::GameObject* pic = theBattleRawImage.get())
    if (eng::Transform* t = pic->transform().Find("picture"))
      if (auto* raw = t->gameObject().GetComponent<eng::RawImage>())
        if (auto* c = cam->GetComponent<eng::Camera>()) raw->texture = c->targetTexture;

  // Instantiate is given a world position, so the local spot is converted first. With the camera
  // at (60, 0), kind 9 lands at (60, -0.3).
  const eng::Vec2 at = cam->transform().TransformPoint(BugPlace(bugId));
  BugNow = eng::Instantiate(ui::minifight::kBugTemplate, at, 0, &cam->transform());
  if (eng::GameObject* b = BugNow.get()) {
    // The template is the same for every kind; the kind and level are written onto the new
    // instance here.
    if (auto* hc = b->GetComponent<CompanionController>()) {
      hc->heroID = bugId;
      hc->heroLv = level;
    }
    if (auto* s = b->GetComponent<WeaponShooter>()) s->imNotYanshi = false;
  }
  MakeMonsters();
}

// Relies on ShowBattle having made the picture. In the merge scene, or when the template gives
// nothing, the reference is empty and the placing is skipped.
void MiniFightControl::ShowBattleIn(int bugId, int level, eng::RectTransform* rect) {
  ShowBattle(bugId, level);
  eng::GameObject* pic = theBattleRawImage.get();
  if (!pic || !rect) return;
  auto* rt = pic->GetComponent<eng::RectTransform>();
  if (!rt) return;
  const eng::Rect r = rect->worldBounds();
  // With both anchors on one point, the size delta is the full width and height, so the picture
  // takes exactly the measured size.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({r.w, r.h});
  pic->transform().SetPosition(r.center());
  // Keeps the 12 unit border of the frame around the inner image after the resize.
  if (eng::Transform* t = pic->transform().Find("picture"))
    if (auto* prt = t->gameObject().GetComponent<eng::RectTransform>()) prt->Stretch(12);
}

// Fills the three slots without clearing them, so callers must have emptied them first, as
// CloseBattle and Tick do. A monster that could not be made leaves its slot empty.
void MiniFightControl::MakeMonsters() {
  eng::GameObject* cam = theBattleCamera.get();
  if (!cam) return;
  eng::Ref<eng::GameObject>* slots[3] = {&Mon1, &Mon2, &Mon3};
  for (int i = 0; i < 3; ++i) {
    const eng::Vec2 at = cam->transform().TransformPoint(kMonsterPlaces[i]);
    eng::GameObject* m = eng::Instantiate(monsters::kPracticeMonsterTemplate, at, 0, &cam->transform());
    if (m)
      if (auto* hp = m->GetComponent<MonsterHealth>()) {
        hp->id = 2;
        hp->imYanshi = true;
      }
    *slots[i] = m;
  }
}

// Can be called with no preview open, as ShowBattle does each time. Companion and monsters are
// children of the camera, so they go with it and only their references are reset here.
void MiniFightControl::CloseBattle() {
  onYanshi = false;
  if (InMergeScene()) return;
  core::fightreg::ClearContainers();
  if (theBattleRawImage) eng::Destroy(theBattleRawImage.get());
  if (theBattleCamera) eng::Destroy(theBattleCamera.get());
  theBattleRawImage.reset();
  theBattleCamera.reset();
  BugNow.reset();
  Mon1.reset();
  Mon2.reset();
  Mon3.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] countdown
// ---------------------------------------------------------------------------------------------
void MiniFightControl::Update() { Tick(eng::Time::deltaTime); }

// Counts down only while a preview is on. The timer restarts at the full 5 seconds, whatever the
// overshoot: 0.01 left and a dt of 0.03 gives -0.02, then 5. One very long step therefore causes a
// single refill.
void MiniFightControl::Tick(float dt) {
  if (!onYanshi) return;
  if (timejishu > 0) timejishu -= dt;
  if (timejishu > 0) return;
  timejishu = kRefillSeconds;
  // The slots are emptied before MakeMonsters writes new references into them, otherwise the old
  // monsters would stay in the field with nothing pointing to them.
  for (eng::Ref<eng::GameObject>* m : {&Mon1, &Mon2, &Mon3}) {
    if (*m) eng::Destroy(m->get());
    m->reset();
  }
  if (eng::GameObject* box = FightRegistry::AllmonsterS_Object.get()) {
    // The count is read once and children are taken by index, which relies on Destroy leaving them
    // in place until the loop is over.
    const int n = box->transform().childCount();
    for (int i = 0; i < n; ++i) eng::Destroy(&box->transform().GetChild(i)->gameObject());
  }
  if (!InMergeScene()) MakeMonsters();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] delayed calls
// ---------------------------------------------------------------------------------------------
namespace {
// The action is taken by value so that it lives in the coroutine's frame. A reference could dangle
// once the caller has returned and the wait is still running.
eng::Routine Delayed(float delay, std::function<void()> action) {
  co_await eng::WaitForSeconds(delay);
  if (action) action();
}
}  // namespace

eng::RoutineHandle BugDisplay::DelayTime(eng::Component& owner, float delay, std::function<void()> action) {
  return owner.StartCoroutine(Delayed(delay, std::move(action)));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
namespace ui::minifight {
namespace {

// The picture: a white rounded frame with the camera's texture inside and a small caption.
void BuildRawImage(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  // The frame is the 720 by 600 texture plus 12 on each side: 744 by 624. The image inside is thus
  // shown without scaling.
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {744, 624});
  auto* frame = root.AddComponent<eng::Image>();
  frame->sprite = eng::Ui::RoundedSprite(0.06f);
  frame->color = eng::Color::Hex(0xFFF6E5);
  // Raycasts are switched off on each part of the picture, so it does not catch touches meant for
  // the screen below.
  frame->raycastTarget = false;
  eng::RectTransform* p = eng::Ui::CreateElement("picture", &root.transform(), {0, 0}, {720, 600});
  p->Stretch(12);
  auto* raw = p->gameObject().AddComponent<eng::RawImage>();
  raw->raycastTarget = false;
  auto* tag = ui::uistyle::Card(&root.transform(), "caption", {0, 0}, {220, 62}, ui::uistyle::kOrange, 0.5f);
  tag->raycastTarget = false;
  ui::uistyle::Anchor(&tag->rectTransform(), {0.5f, 1}, {0, 26});
  eng::Text* t = ui::uistyle::Label(&tag->transform(), "Text", {0, 0}, {220, 62}, core::text::Get("lucky.demo"), 34, eng::Color::White());
  t->raycastTarget = false;
}

// The floor of the practice field: a soft gradient with a faint grid and a ring under the monsters.
class PracticeFloor : public eng::Renderer {
 public:
  void Draw(eng::DrawList& list) override {
    // The sprites are static, built on the first draw and shared by later ones.
    static const eng::Sprite grad =
        eng::Sprite::LinearGradient(eng::Color::Hex(0x1B2A3A), eng::Color::Hex(0x2F4C5E), 0);
    static const eng::Sprite ring = eng::Sprite::Ring(0.06f);
    static const eng::Sprite box = eng::Sprite::Box();
    list.PushTransform(eng::Affine2::Of(transform()));
    // The lens shows 5.8 units in height and, at 720 by 600, 6.96 in width. A floor of 8 by 6.4
    // covers that with some to spare.
    list.DrawSprite(grad, {-4, -3.2f, 8, 6.4f});
    // Nine lines each way: vertical ones 1 unit apart, horizontal ones 0.8 apart, so both sets end
    // on the floor's edges at 4 and 3.2. The 0.01 offset centres each 0.02 wide line.
    for (int i = -4; i <= 4; ++i) {
      list.DrawSprite(box, {float(i) - 0.01f, -3.2f, 0.02f, 6.4f}, eng::Color(1, 1, 1, 0.05f));
      list.DrawSprite(box, {-4, float(i) * 0.8f - 0.01f, 8, 0.02f}, eng::Color(1, 1, 1, 0.05f));
    }
    // Spans x from -2.1 to 2.1 and y from -0.1 to 2.5, which encloses all three places in
    // kMonsterPlaces.
    list.DrawSprite(ring, {-2.1f, -0.1f, 4.2f, 2.6f}, eng::Color::Hex(0xFF6B6B, 0.22f));
    list.PopTransform();
  }
};

void BuildCamera(eng::GameObject& root) {
  // ShowBattle creates the camera without a parent, so this local position is also its place in
  // the world.
  root.transform().SetLocalPosition({MiniFightControl::kFieldX, MiniFightControl::kFieldY});
  auto* cam = root.AddComponent<eng::Camera>();
  cam->orthographicSize = kLensSize;
  cam->depth = -10;
  cam->backgroundColor = eng::Color::Hex(0x1B2A3A);
  cam->targetTexture = eng::RenderTexture::Create(kTextureWidth, kTextureHeight);
  eng::GameObject* floor = eng::CreateGameObject("floor", &root.transform());
  auto* look = floor->AddComponent<PracticeFloor>();
  // Far below the companion's order of 20, so the floor is drawn behind it.
  look->sortingOrder = -500;
}

// A companion for the preview: the fight's look and weapon, no place in the chain.
void BuildPreviewBug(eng::GameObject& root) {
  CompanionLook* drawn = fight::companions::AddCompanionBody(root)->look.get();
  drawn->sortingOrder = 20;
  drawn->transform().SetLocalScale(1.6f);
  WeaponShooter* s = WeaponShooter::AttachTo(root);
  s->imNotYanshi = false;
  root.layer = core::layers::Hero;
}

}  // namespace

// Has to run before the first ShowBattle, which asks for these objects by template name.
void RegisterTemplates() {
  eng::Templates::Register(kRawImageTemplate, BuildRawImage);
  eng::Templates::Register(kCameraTemplate, BuildCamera);
  eng::Templates::Register(kBugTemplate, BuildPreviewBug);
}

// ShowBattle looks the canvas up by this name, and the component's Update is what drives Tick;
// without it the field would not be refilled.
void BuildSceneObjects() {
  eng::Ui::CreateCanvas(kCanvasName, 30);
  eng::CreateGameObject("MiniFightControl")->AddComponent<MiniFightControl>();
}

}  // namespace ui::minifight

/*
 * Builds the animated bug figures, draws them and turns pointer drags into callbacks.
 * RegisterTemplates has to run before Create, which instantiates a kind's template and gives the
 * Bug its data; SetData then starts the idle animation and sets scale, look and badge. The
 * animation name on track 0 is the link to the drawing: BugSkeletonLook works out the kind from it
 * whenever it draws, so it stores no kind of its own. Drags end in the touch actions, where the
 * owner of the figure decides what they mean.
 */
#include "ui/collection/bug_figure.h"

#include <algorithm>
#include <cmath>

#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "framework/excel_data.h"
#include "fight/companion_look.h"
#include "ui/collection/lucky_art.h"
#include "ui/kit/ui_style.h"

namespace {
// Added to a kind's anim_name to name its two animations. Kind cuts them off again, and
// DrawContent relies on the attack suffix being 4 characters long.
constexpr const char* kIdle = "_idle";
constexpr const char* kAtk = "_atk";
constexpr float kIdleSeconds = 1.2f;
constexpr float kAtkSeconds = 0.3f;

void DefineKind(eng::SkeletonAnimation* s, const std::string& anim) {
  s->DefineAnimation(anim + kIdle, kIdleSeconds);
  s->DefineAnimation(anim + kAtk, kAtkSeconds);
}

// The element the skeleton draws on: a square a little larger than the figure's rectangle.
eng::SkeletonAnimation* MakeSkeleton(eng::Transform* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
  eng::RectTransform* rt = eng::Ui::CreateElement(name, parent, pos, size);
  auto* s = rt->gameObject().AddComponent<eng::SkeletonAnimation>();
  // Matches DrawContent, which takes its time from realtimeSinceStartup and so does not stop with
  // the game's time scale either.
  s->unscaledTime = true;
  auto* look = rt->gameObject().AddComponent<BugSkeletonLook>();
  look->skeleton = s;
  return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] badge
// ---------------------------------------------------------------------------------------------
void BugGradeController::SetGrade(int g) {
  grade = g;
  const std::string name = std::to_string(g);
  if (eng::Image* img = iconImage.get()) ui::luckyart::SetImage(img, name, true);
  if (eng::Text* t = gradeText.get()) {
    // The sprite has to be set before this, as its shape is read here: over a texture the text is
    // left empty, while on a flat badge, or without an icon, the grade is written out.
    const bool flat = !iconImage || iconImage->sprite.shape() != eng::Sprite::Shape::Texture;
    t->text = flat ? name : "";
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] skeleton look
// ---------------------------------------------------------------------------------------------
void BugSkeletonLook::Awake() {
  Graphic::Awake();
  if (!skeleton) skeleton = gameObject().GetComponent<eng::SkeletonAnimation>();
}

// Recovers the kind from the animation name: firebeetle_idle loses its suffix, and firebeetle is
// searched among the roles' anim_name. At most one suffix is cut. An empty track, a missing
// skeleton or an unmatched name gives 0, which draws nothing.
int BugSkeletonLook::Kind() const {
  const eng::SkeletonAnimation* s = skeleton.get();
  if (!s) return 0;
  std::string a = s->AnimationName(0);
  for (const char* suffix : {kIdle, kAtk}) {
    const std::string suf = suffix;
    if (a.size() > suf.size() && a.compare(a.size() - suf.size(), suf.size(), suf) == 0) {
      a.resize(a.size() - suf.size());
      break;
    }
  }
  if (a.empty()) return 0;
  for (const RoleUnlockData& r : SnakeInfoManager::Instance().GetRoleUnlockDatas())
    if (r.anim_name == a) return r.id;
  return 0;
}

void BugSkeletonLook::DrawContent(eng::DrawList& list, eng::Rect local, eng::Color c) {
  const int kind = Kind();
  if (kind <= 0) return;
  const eng::SkeletonAnimation* s = skeleton.get();
  eng::Color tint = c * s->color;
  if (tint.a <= 0.002f) return;
  float recoil = 0;
  const std::string a = s->AnimationName(0);
  // Recoil is 1 when the attack starts and falls to 0 over its length: 0.15 s into 0.3 s gives
  // 0.5. The idle leaves it at 0.
  if (a.size() > 4 && a.compare(a.size() - 4, 4, kAtk) == 0)
    recoil = 1 - std::min(1.f, s->AnimationTime(0) / kAtkSeconds);
  // the bug is about 0.62 units tall with its antennae; it fills the element's shorter side
  const float k = std::min(local.w, local.h) / 0.62f;
  // The kind shifts the phase, so different kinds do not bob in step. The bob is applied inside
  // the scale: in a 124 by 124 element k is 200, and 0.012 becomes 2.4 units.
  const float bob = std::sin(float(eng::Time::realtimeSinceStartup) * 3.2f + float(kind)) * 0.012f;
  list.PushTransform(eng::Affine2::TRS(local.center(), 0, {k, k}) * eng::Affine2::Translation({0, bob}));
  // A negative timeScale counts as 0, which gives DrawBug a constant time; the bob does not depend
  // on timeScale and goes on.
  const float time = float(eng::Time::realtimeSinceStartup) * std::max(0.f, s->timeScale);
  fight::bugs::DrawBug(list, kind, grade, time, recoil, tint);
  list.PopTransform();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Bug
// ---------------------------------------------------------------------------------------------
float Bug::ScaleFor(int grade) { return grade >= 1 && grade <= 3 ? ScaleArr[size_t(grade - 1)] : 1.f; }

void Bug::Awake() {
  if (!skeletonGraphic)
    if (eng::Transform* t = transform().Find("skeleton")) skeletonGraphic = t->gameObject().GetComponent<eng::SkeletonAnimation>();
  if (!bugGradeController) {
    bugGradeController = CreateBugGradeController(&transform());
    if (bugGradeController) bugGradeController->transform().SetLocalPosition({64, 70});
  }
}

void Bug::SetData(const BugData& data) {
  bugData = data;
  const RoleUnlockData* role = SnakeInfoManager::Instance().GetRoleUnlockData(data.id);
  if (eng::SkeletonAnimation* s = skeletonGraphic.get()) {
    if (role && !role->anim_name.empty()) {
      // A template defines its own kind only, so a figure given another kind's data gets the
      // missing animations here.
      if (!s->HasAnimation(role->anim_name + kIdle)) DefineKind(s, role->anim_name);
      s->SetAnimation(0, role->anim_name + kIdle, true);
    }
    if (auto* look = s->gameObject().GetComponent<BugSkeletonLook>()) look->grade = data.grade;
  }
  // Replaces whatever scale was there; a caller that wants another size, as the bag cell does, has
  // to set it afterwards.
  const float k = ScaleFor(data.grade);
  transform().SetLocalScale({k, k});
  if (BugGradeController* b = bugGradeController.get()) b->SetGrade(data.grade);
}

// Grows with the grade through the scale SetData sets: a grade 3 figure has 120 * 1.4 = 168.
float Bug::GetHeight() const {
  const auto* rt = gameObject().GetComponent<eng::RectTransform>();
  return (rt ? rt->size().y : ui::bugfigure::kFigureHeight) * transform().localScale().y;
}

BugGradeController* Bug::CreateBugGradeController(eng::Transform* parent) {
  eng::GameObject* g = eng::Instantiate(ui::bugfigure::kGradeTemplate, parent);
  if (!g) return nullptr;
  g->transform().SetLocalPosition({50, 60});
  return g->GetComponent<BugGradeController>();
}

// A press on a figure is taken here so that it is not passed to the area behind it (the column's
// scrolling); clicks do nothing.
void Bug::OnPointerDown(eng::PointerEventData&) {}
void Bug::OnPointerUp(eng::PointerEventData&) {}
void Bug::OnPointerClick(eng::PointerEventData&) {}

// takesDrags is tested just here, so turning it off during a drag does not cut that drag short.
// The down action runs before Follow because it may give the figure another parent, as the bag
// does, and the position should be set under the new one.
void Bug::OnBeginDrag(eng::PointerEventData& e) {
  if (!takesDrags) return;
  dragging_ = true;
  if (touchDownAction) touchDownAction(this);
  Follow(e);
}

void Bug::OnDrag(eng::PointerEventData& e) {
  if (!dragging_) return;
  Follow(e);
  if (touchDragAction) touchDragAction(this);
}

void Bug::OnEndDrag(eng::PointerEventData& e) {
  if (!dragging_) return;
  // Cleared first, and the last position is taken before the up action, which may test where the
  // figure lies and then hand it on or destroy it.
  dragging_ = false;
  Follow(e);
  if (touchUpAction) touchUpAction(this);
}

void Bug::Follow(const eng::PointerEventData& e) {
  auto* rt = gameObject().GetComponent<eng::RectTransform>();
  eng::Vec2 world;
  if (rt && eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, e.position, &world))
    transform().SetPosition(world);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
namespace ui::bugfigure {

// Looks up by position, not by the id field: kind 4 is read from roles[3], so the role list has to
// be in id order starting at 1.
std::string TemplateFor(int id) {
  const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
  if (id < 1 || id > int(roles.size())) return "";
  const std::string& a = roles[size_t(id - 1)].anim_name;
  return a.empty() ? "" : kBugTemplatePrefix + a;
}

Bug* Create(int id, int grade, eng::Transform* parent) {
  const std::string path = TemplateFor(id);
  if (path.empty()) {
    eng::Log::Error("no bug figure for kind " + std::to_string(id));
    return nullptr;
  }
  eng::GameObject* g = eng::Instantiate(path, parent);
  if (!g) return nullptr;
  Bug* b = g->GetComponent<Bug>();
  b->SetData(BugData(id, grade));
  // Read after SetData, since the height depends on the grade: at grade 2 it is 144 and the figure
  // sits at y = -72.
  g->transform().SetLocalPosition({0, -b->GetHeight() / 2});
  return b;
}

eng::SkeletonAnimation* CreateSkeleton(eng::Transform* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
  eng::SkeletonAnimation* s = MakeSkeleton(parent, name, pos, size);
  for (const RoleUnlockData& r : SnakeInfoManager::Instance().GetRoleUnlockDatas())
    if (!r.anim_name.empty()) DefineKind(s, r.anim_name);
  return s;
}

// Unlike SetData it defines no animations, so the skeleton must already know the kind. The
// object's activity is set both ways: a skeleton hidden for one kind shows again for the next that
// has an animation.
bool PlayIdle(eng::SkeletonAnimation* s, int id, int grade) {
  if (!s) return false;
  const RoleUnlockData* role = SnakeInfoManager::Instance().GetRoleUnlockData(id);
  const bool ok = role && !role->anim_name.empty() && s->HasAnimation(role->anim_name + kIdle);
  if (ok) s->SetAnimation(0, role->anim_name + kIdle, true);
  if (auto* look = s->gameObject().GetComponent<BugSkeletonLook>()) look->grade = grade;
  s->gameObject().SetActive(ok);
  return ok;
}

namespace {
void BuildFigure(eng::GameObject& root, const std::string& anim) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({kFigureWidth, kFigureHeight});
  auto* hit = root.AddComponent<eng::Image>();
  hit->color = eng::Color(1, 1, 1, 0);  // takes the pointer over the whole rectangle
  eng::SkeletonAnimation* s = MakeSkeleton(&root.transform(), "skeleton", {0, 0}, {124, 124});
  DefineKind(s, anim);
  // Added last, when the skeleton child already exists for Bug::Awake to find.
  auto* bug = root.AddComponent<Bug>();
  bug->skeletonGraphic = s;
}

void BuildBadge(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({46, 46});
  auto* img = root.AddComponent<eng::Image>();
  img->raycastTarget = false;
  auto* badge = root.AddComponent<BugGradeController>();
  badge->iconImage = img;
  eng::Text* t = ui::uistyle::Label(&root.transform(), "Text", {0, 1}, {46, 46}, "1", 30, eng::Color::White());
  t->outlineWidth = 2;
  t->outlineColor = eng::Color(0, 0, 0, 0.35f);
  badge->gradeText = t;
  badge->SetGrade(1);
}

// An empty place of the queue: a dashed-looking ring with a plus, 120 units tall.
void BuildEmptyBug(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({kFigureWidth, kEmptySlotHeight});
  auto* ring = eng::Ui::CreateImage("ring", &root.transform(), {0, 0}, {96, 96}, eng::Color(1, 1, 1, 0.45f),
                                    eng::Sprite::Ring(0.08f));
  ring->raycastTarget = false;
  auto* disc = eng::Ui::CreateImage("disc", &root.transform(), {0, 0}, {84, 84}, eng::Color(1, 1, 1, 0.10f),
                                    eng::Sprite::Circle());
  disc->raycastTarget = false;
  eng::Text* plus = ui::uistyle::Label(&root.transform(), "plus", {0, 2}, {84, 84}, "+", 54, eng::Color(1, 1, 1, 0.55f));
  plus->raycastTarget = false;
}
}  // namespace

void RegisterTemplates() {
  eng::Templates::Register(kGradeTemplate, BuildBadge);
  eng::Templates::Register(kEmptyBugTemplate, BuildEmptyBug);
  // the role table read here (not through the store, which would read the stored lists now)
  for (const RoleUnlockData& r : ExcelData::ReadCSV<RoleUnlockData>("CSV/role_unlock")) {
    if (r.anim_name.empty()) continue;
    const std::string anim = r.anim_name;
    eng::Templates::Register(kBugTemplatePrefix + anim, [anim](eng::GameObject& root) { BuildFigure(root, anim); });
  }
}

}  // namespace ui::bugfigure

/*
 * Turns clicks in the arena into placed monsters and lets the designer move, remove or select
 * them. A click goes through ClickBackground::Place, which takes the kind from the kind bar and
 * the shape and its numbers from the shape bar, gets the spots from PointsOf and creates each
 * monster with PlaceMonster. A press on a monster's badge goes to that badge instead. The bars,
 * the click area and the warning reach each other through static references set in Awake, and
 * edits raise the unsaved-changes warning.
 */
#include "editor/placement_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/number_inputs.h"
#include "editor/placed_monsters.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "monsters/laser_boss.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_looks.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_templates.h"

// [SECTION] shapes   [SECTION] placing   [SECTION] warning   [SECTION] kind bar
// [SECTION] shape bar   [SECTION] click area   [SECTION] badge   [SECTION] watcher

namespace editor {
namespace {
// False while a UI object such as an input field is selected, so letters typed there do not act as
// shortcuts.
bool KeysFree() { return eng::EventSystem::currentSelectedGameObject() == nullptr; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] shapes
// ---------------------------------------------------------------------------------------------
ShapePoints PointsOf(int shape, const ShapeParams& p, eng::Vec2 at) {
  ShapePoints out;
  const float s = p.interval;
  // Takes 64 bits so that a large grid's product is compared before it can overflow: 100000 by
  // 100000 does not fit an int.
  auto tooMany = [&out](int64_t n) {
    if (n <= kMaxPlacement) return false;
    out.ok = false;
    out.error = "一次最多放 " + std::to_string(kMaxPlacement) + " 只怪, 这次要放 " + std::to_string(n) + " 只";
    return true;
  };
  switch (shape) {
    case kRow:
    case kColumn: {
      out.node = true;
      const int n = p.count;
      // A count of zero or less adds no points and sets no error.
      if (n <= 0 || tooMany(n)) break;
      for (int k = 1; k <= n; ++k) {
        // Centres the line on the click: with spacing 2, three monsters get offsets -2, 0, 2 and
        // four get -3, -1, 1, 3. A column subtracts the offset, so it fills from the top down.
        const float off = s * (float(k) - float(n + 1) / 2.f);
        out.points.push_back(shape == kRow ? eng::Vec2{at.x + off, at.y} : eng::Vec2{at.x, at.y - off});
      }
      break;
    }
    case kGrid: {
      out.node = true;
      const int c = p.heng, r = p.shu;
      if (c <= 0 || r <= 0 || tooMany(int64_t(c) * int64_t(r))) break;
      // Fills column by column, each from the top down, and centres both directions like a row.
      // Two by two with spacing 2 puts the monsters 1 away from the click on each axis.
      for (int j = 1; j <= c; ++j)
        for (int k = 1; k <= r; ++k)
          out.points.push_back({at.x + s * (float(j) - float(c + 1) / 2.f), at.y - s * (float(k) - float(r + 1) / 2.f)});
      break;
    }
    case kRing: {
      out.node = true;
      const float a = p.jiaodu;
      // Written as a negation so that NaN is refused along with zero and negative angles; the
      // division below needs a positive angle.
      if (!(a > 0)) {
        out.ok = false;
        out.error = "圆环角度要大于0";
        break;
      }
      // An angle of 90 gives 4 points; 100 gives 3.6, so 3 points and a wider gap. The small
      // addition saves the last point when rounding leaves the quotient just under a whole number.
      const double steps = std::floor(360.0 / double(a) + 1e-6);
      // Capped before the cast, because a tiny angle gives a quotient too large for an int64_t.
      // Once this check passes, int(steps) is in range.
      if (tooMany(int64_t(std::min(steps, 1e9)))) break;
      for (int k = 1; k <= int(steps); ++k) {
        const float deg = a * float(k);
        const float rad = deg * eng::kDeg2Rad;
        out.points.push_back({at.x + p.banjin * std::cos(rad), at.y + p.banjin * std::sin(rad)});
      }
      break;
    }
    default:
      out.points.push_back(at);
      break;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] placing
// ---------------------------------------------------------------------------------------------
eng::GameObject* PlaceMonster(int kind, eng::Vec2 at, eng::Transform* parent) {
  // An unknown kind is logged and gives null, so callers have to test the result.
  if (!monsters::FindMonsterKind(kind)) {
    eng::Log::Error("怪物种类 " + std::to_string(kind) + " 不存在");
    return nullptr;
  }
  eng::GameObject* g = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, parent);
  if (!g) return nullptr;
  // Set again after parenting, so the monster ends up at the requested spot whatever the parent's
  // transform did to it.
  if (parent) g->transform().SetPosition(at);
  // The saved entry, the badge's reach and the removal by kind all read this id.
  if (MonsterHealth* hp = g->GetComponent<MonsterHealth>()) hp->id = kind;
  // standing still: no movement, no boss attacks (their Start never runs)
  if (MonsterMovement* mv = g->GetComponent<MonsterMovement>()) {
    mv->canMoveMonster = false;
    mv->SetEnabled(false);
  }
  if (LaserBoss* boss = g->GetComponent<LaserBoss>()) boss->SetEnabled(false);
  // Takes the monster off the placed list however its object comes to be destroyed, so it belongs
  // on each monster pushed to that list.
  g->AddComponent<LeavePlacedList>();
  auto* watch = g->AddComponent<SpawnSettingsWatcher>();
  watch->monHP = g->GetComponent<MonsterHealth>();
  editor::placed::monsters.push_back(g);
  if (eng::GameObject* badge = eng::Instantiate(kEditMonCanvasTemplate, &g->transform())) {
    // The scale goes on the badge's first child if it has one, otherwise on the badge itself.
    // BadgeAt finds a monster only through the remover added here, so without a badge it cannot be
    // pressed or dragged.
    eng::Transform* image = badge->transform().childCount() > 0 ? badge->transform().GetChild(0) : &badge->transform();
    image->SetLocalScale(monsters::KindRadius(kind));
    image->gameObject().AddComponent<MonsterBadgeRemover>()->myfather = g;
  }
  return g;
}

void SetSpawnSettings(eng::GameObject& monster, float waitTime, int count, float repeatTime) {
  if (MonsterHealth* hp = monster.GetComponent<MonsterHealth>()) {
    hp->WaitTimeS = waitTime;
    hp->CountS = count;
    hp->RepeatCountTime = repeatTime;
  }
}
}  // namespace editor

// ---------------------------------------------------------------------------------------------
// [SECTION] warning
// ---------------------------------------------------------------------------------------------
void UnsavedWarning::Awake() { _unsavedWarning = this; }
// Resets the shared reference only if it still points here, so a newer warning keeps its
// registration.
void UnsavedWarning::OnDestroy() {
  if (_unsavedWarning.get() == this) _unsavedWarning.reset();
}
void UnsavedWarning::WarningStart() {
  if (eng::GameObject* t = myText.get()) t->SetActive(true);
}
void UnsavedWarning::WarningEnd() {
  if (eng::GameObject* t = myText.get()) t->SetActive(false);
}
bool UnsavedWarning::showing() const {
  const eng::GameObject* t = myText.get();
  return t && t->activeSelf();
}
// Does nothing when the scene has no warning, so callers need no check.
void UnsavedWarning::Show() {
  if (UnsavedWarning* w = _unsavedWarning.get()) w->WarningStart();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] kind bar
// ---------------------------------------------------------------------------------------------
void MonsterKindBar::Awake() { _editMonSpos = this; }

void MonsterKindBar::Start() {
  // The index is captured by value, as the handler runs long after the loop; button i stands for
  // kind i + 1.
  for (size_t i = 0; i < b.size(); ++i)
    if (eng::Button* button = b[i].get()) button->onClick.AddListener([this, i] { Choose(int(i) + 1); });
  Choose(nowXuanZhe);
}

void MonsterKindBar::Choose(int kind) {
  // Kinds outside the bar are ignored, which keeps nowXuanZhe usable and the index below in range.
  if (kind < 1 || kind > int(b.size())) return;
  nowXuanZhe = kind;
  eng::Image* frame = xuankuang.get();
  eng::Button* button = b[size_t(kind - 1)].get();
  if (frame && button) frame->transform().SetPosition(button->transform().position());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shape bar
// ---------------------------------------------------------------------------------------------
namespace {
void Paint(const eng::Ref<eng::Button>& b, eng::Color c) {
  eng::Button* button = b.get();
  if (!button) return;
  if (eng::Graphic* g = button->targetGraphic.get()) g->color = c;
}
}  // namespace

void FormationEditor::Awake() { _formationEditor = this; }

void FormationEditor::Start() {
  // The order fixes the shape numbers 1 to 5. Choose repeats this array and Update lists its keys
  // in the same order, so a change to one must be made in all three.
  const eng::Ref<eng::Button>* buttons[] = {&Dange, &Hang, &lie, &Zhenlie, &Quan};
  for (int i = 0; i < 5; ++i)
    if (eng::Button* button = buttons[i]->get()) button->onClick.AddListener([this, i] { Choose(i + 1); });
  Choose(xuanzeID);
}

void FormationEditor::Update() {
  if (!editor::KeysFree()) return;
  const char* keys[] = {"u", "i", "o", "p", "["};
  for (int i = 0; i < 5; ++i)
    if (eng::Input::GetKeyDown(keys[i])) Choose(i + 1);
}

void FormationEditor::Choose(int shape) {
  if (shape < 1 || shape > 5) return;
  const eng::Ref<eng::Button>* buttons[] = {&Dange, &Hang, &lie, &Zhenlie, &Quan};
  // Resets all five before marking one, so the previous choice need not be known.
  for (const auto* b : buttons) Paint(*b, eng::Color::White());
  Paint(*buttons[shape - 1], eng::Color::Hex(0xEF476F));
  xuanzeID = shape;
}

// Starts from the ShapeParams defaults and overwrites only what can be read, so an empty or
// unreadable field keeps its default. Ranges are not checked here; PointsOf deals with zero,
// negative and oversized values.
editor::ShapeParams FormationEditor::Params() const {
  editor::ShapeParams p;
  auto i = [](const eng::Ref<eng::InputField>& f, int& v) {
    if (auto x = editor::ParseInt(editor::InputText(f))) v = *x;
  };
  auto fl = [](const eng::Ref<eng::InputField>& f, float& v) {
    if (auto x = editor::ParseFloat(editor::InputText(f))) v = *x;
  };
  i(count, p.count);
  fl(interval, p.interval);
  i(heng, p.heng);
  i(shu, p.shu);
  fl(jiaodu, p.jiaodu);
  fl(banjin, p.banjin);
  return p;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] click area
// ---------------------------------------------------------------------------------------------
namespace {
// Without a main camera the screen position comes back unchanged.
eng::Vec2 ToWorld(eng::Vec2 screen) {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}
}  // namespace

void ClickBackground::Awake() { _clickBackground = this; }

void ClickBackground::Update() {
  if (!editor::KeysFree()) return;
  // GetKey is true for as long as the key is held, but Undo empties its list, so the following
  // frames change nothing.
  if (eng::Input::GetKey("z")) Undo();
  // arrow keys pan the view
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Vec2 move{};
  if (eng::Input::GetKey("left")) move.x -= 1;
  if (eng::Input::GetKey("right")) move.x += 1;
  if (eng::Input::GetKey("up")) move.y += 1;
  if (eng::Input::GetKey("down")) move.y -= 1;
  // The speed grows with the zoom: at a size of 20 the view moves 20 units a second. Unscaled time
  // keeps panning independent of the game's time scale.
  if (move.x != 0 || move.y != 0)
    cam->transform().SetPosition(cam->transform().position() + move * (cam->orthographicSize * eng::Time::unscaledDeltaTime));
}

// Takes back the monsters of the latest placement only, since Place starts a new list each time.
// Those already removed through their badge test null and are skipped.
void ClickBackground::Undo() {
  if (linshimonst.empty()) return;
  for (const auto& r : linshimonst) {
    eng::GameObject* g = r.get();
    if (!g) continue;
    editor::placed::Forget(g);
    eng::Destroy(*g);
  }
  linshimonst.clear();
}

MonsterBadgeRemover* ClickBackground::BadgeAt(eng::Vec2 world) const {
  // the latest placed monster on top
  const auto placed = editor::placed::Live();
  // Walks from the newest to the oldest, so where badges overlap the latest monster gets the
  // press.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    eng::GameObject* m = *it;
    const MonsterHealth* hp = m->GetComponent<MonsterHealth>();
    // The reach grows with the monster's size but is at least kBadgeRadius. Distances are compared
    // squared, which saves the root.
    const float r = std::max(editor::kBadgeRadius, monsters::KindRadius(hp ? hp->id : 0) + 0.25f);
    if ((m->transform().position() - world).sqrMagnitude() > r * r) continue;
    if (MonsterBadgeRemover* c = m->GetComponentInChildren<MonsterBadgeRemover>()) return c;
  }
  return nullptr;
}

void ClickBackground::OnPointerDown(eng::PointerEventData& e) {
  pressed_.reset();
  pressedBadge_ = false;
  if (MonsterBadgeRemover* c = BadgeAt(ToWorld(e.position))) {
    pressed_ = c;
    // Kept apart from pressed_ because the press may destroy the monster and its badge. The flag
    // still tells the click that follows not to place a new monster there.
    pressedBadge_ = true;
    c->OnBadgePress();
  }
}

void ClickBackground::OnPointerUp(eng::PointerEventData&) {}

void ClickBackground::OnPointerClick(eng::PointerEventData& e) {
  if (pressedBadge_) return;  // the badge took it
  ClickBack(e.position);
}

void ClickBackground::OnBeginDrag(eng::PointerEventData&) {}

void ClickBackground::OnDrag(eng::PointerEventData& e) {
  if (pressedBadge_) {
    if (MonsterBadgeRemover* c = pressed_.get()) c->OnBadgeDrag(ToWorld(e.position));
    return;
  }
  if (eng::Camera* cam = eng::Camera::main()) {
    // Both points are converted before the camera moves. Moving it by the opposite of the
    // pointer's path makes the arena follow the pointer: 2 units to the right shift the camera 2
    // to the left.
    const eng::Vec2 now = ToWorld(e.position), before = ToWorld(e.position - e.delta);
    cam->transform().SetPosition(cam->transform().position() - (now - before));
  }
}

void ClickBackground::OnEndDrag(eng::PointerEventData&) {
  pressed_.reset();
  pressedBadge_ = false;
}

void ClickBackground::OnScroll(eng::PointerEventData& e) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // The world point under the pointer has to be read before the size changes, as the correction
  // below compares it with the one after.
  const eng::Vec2 before = ToWorld(e.position);
  // One step of scroll multiplies the size by 0.9, so 27.7 becomes about 24.9; a step back divides
  // by 0.9. The clamp holds the size between 6 and 40.
  cam->orthographicSize = eng::Mathf::Clamp(cam->orthographicSize * std::pow(0.9f, e.scrollDelta), 6.f, 40.f);
  // keep the point under the pointer where it was
  cam->transform().SetPosition(cam->transform().position() + (before - ToWorld(e.position)));
}

void ClickBackground::ClickBack(eng::Vec2 screen) {
  UnsavedWarning::Show();
  // With these keys held a press on a badge removes monsters, so a click that misses a badge must
  // not add one.
  if (eng::Input::GetKey("left ctrl") || eng::Input::GetKey("left shift")) return;
  Place(ToWorld(screen));
}

void ClickBackground::Place(eng::Vec2 world) {
  // Cleared before the checks, so after a refused placement there is nothing to undo.
  linshimonst.clear();
  const int kind = editMonSpos ? editMonSpos->nowXuanZhe : 1;
  const int shape = FormationEditor::xuanzeID;
  const editor::ShapeParams params = FormationEditor::_formationEditor ? FormationEditor::_formationEditor->Params()
                                                                       : editor::ShapeParams{};
  const editor::ShapePoints shapePoints = editor::PointsOf(shape, params, world);
  if (!shapePoints.ok) {
    eng::Log::Error(shapePoints.error);
    return;
  }
  eng::GameObject* node = nullptr;
  if (shapePoints.node) {
    eng::GameObject* n = eng::Instantiate(nodeTemplate.empty() ? editor::kSpawnNodeTemplate : nodeTemplate, world);
    // The node becomes the monsters' parent only if the startNode hook is set and accepts it;
    // otherwise they are placed without a parent.
    if (n && editor::PlacementLinks::startNode && editor::PlacementLinks::startNode(*n)) node = n;
  }
  eng::Transform* parent = node ? &node->transform() : nullptr;
  auto put = [&](eng::Vec2 p) {
    if (eng::GameObject* g = editor::PlaceMonster(kind, p, parent)) linshimonst.push_back(g);
  };
  // For a ring only the number of points is used from PointsOf; the spots come from the guide's
  // child.
  if (shape == editor::kRing && !shapePoints.points.empty()) {
    // the ring guide: turned to each angle, its child marks the spot
    eng::GameObject* guide = eng::Instantiate(ringGuide, world);
    eng::Transform* mark = guide && guide->transform().childCount() > 0 ? guide->transform().GetChild(0) : nullptr;
    if (!mark) {
      eng::Log::Error("圆环辅助不存在: " + ringGuide);
      if (guide) eng::Destroy(*guide);
      return;
    }
    // Stretches the guide along its own x axis by the radius, which carries the child outwards
    // with it.
    guide->transform().SetLocalScale({params.banjin, 1});
    for (size_t k = 1; k <= shapePoints.points.size(); ++k) {
      // Turn first, then read the mark: its position follows the guide. An angle of 90 gives 90,
      // 180, 270 and 360 degrees, the same steps PointsOf counted.
      guide->transform().SetRotation(params.jiaodu * float(k));
      put(mark->position());
    }
    eng::Destroy(*guide);
  } else {
    for (eng::Vec2 p : shapePoints.points) put(p);
  }
  // Selects the node if there is one, otherwise the last monster placed. back() is reached only
  // without a node, and then the condition has made sure the list is not empty.
  if (editor::PlacementLinks::select && (node || !linshimonst.empty()))
    editor::PlacementLinks::select(node, node ? nullptr : linshimonst.back().get());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] badge
// ---------------------------------------------------------------------------------------------
void MonsterBadgeRemover::OnBadgeDrag(eng::Vec2 world) {
  if (eng::GameObject* m = myfather.get()) m->transform().SetPosition(world);
  UnsavedWarning::Show();
}

// Left ctrl removes this monster, left shift removes all placed monsters of its kind, and a plain
// press selects it.
void MonsterBadgeRemover::OnBadgePress() {
  UnsavedWarning::Show();
  eng::GameObject* me = myfather.get();
  if (!me) return;
  if (eng::Input::GetKey("left ctrl")) {
    // Taken off the list at once, so the list is right before OnDestroy runs; the second Forget
    // from there finds nothing to erase.
    editor::placed::Forget(me);
    eng::Destroy(*me);
  } else if (eng::Input::GetKey("left shift")) {
    const MonsterHealth* mine = me->GetComponent<MonsterHealth>();
    // Copied before the loop, because this monster is among those destroyed. Live returns a copy,
    // so Forget does not disturb the iteration.
    const int kind = mine ? mine->id : 0;
    for (eng::GameObject* g : editor::placed::Live()) {
      const MonsterHealth* hp = g->GetComponent<MonsterHealth>();
      if (!hp || hp->id != kind) continue;
      editor::placed::Forget(g);
      eng::Destroy(*g);
    }
  } else if (editor::PlacementLinks::select) {
    editor::PlacementLinks::select(nullptr, me);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] watcher
// ---------------------------------------------------------------------------------------------
void SpawnSettingsWatcher::Start() {
  if (!monHP) monHP = GetComponent<MonsterHealth>();
  StartCoroutine(Watch());
}

eng::Routine SpawnSettingsWatcher::Watch() {
  // The starting values are taken after this delay, so settings applied right after placing, as
  // when a wave is loaded, do not count as edits.
  co_await eng::WaitForSeconds(0.2f);
  if (MonsterHealth* hp = monHP.get()) {
    waitTime = hp->WaitTimeS;
    repeatCountTime = hp->RepeatCountTime;
    countS = hp->CountS;
  }
  for (;;) {
    co_await eng::WaitForSeconds(0.2f);
    MonsterHealth* hp = monHP.get();
    if (!hp) co_return;
    // The new value is remembered, so one edit raises the warning once and a warning hidden by a
    // save stays hidden until the next change. Polling catches a change whoever makes it.
    if (hp->WaitTimeS != waitTime) {
      waitTime = hp->WaitTimeS;
      UnsavedWarning::Show();
    }
    if (hp->RepeatCountTime != repeatCountTime) {
      repeatCountTime = hp->RepeatCountTime;
      UnsavedWarning::Show();
    }
    if (hp->CountS != countS) {
      countS = hp->CountS;
      UnsavedWarning::Show();
    }
  }
}

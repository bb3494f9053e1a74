// The bag grid, the dustbin, the recycle confirmation and the refusal notice.
#include <algorithm>

#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "framework/vfx_util.h"
#include "ui/collection/bug_figure.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/lucky_art.h"
#include "ui/collection/lucky_screen.h"

namespace {
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
eng::Tween UiWorldMove(eng::Transform& t, eng::Vec2 to, float d) { return eng::DOMove(t, to, d).SetUpdate(true); }
eng::Tween UiScale(eng::Transform& t, float to, float d) { return eng::DOScale(t, to, d).SetUpdate(true); }
constexpr float kCell = 150;
constexpr int kColumns = 3;
}  // namespace

// ---------------------------------------------------------------------------------------------
// dustbin
// ---------------------------------------------------------------------------------------------
void BugDustbinController::Awake() {
  showBig_ = false;
  if (normalObj) normalObj->SetActive(true);
  if (redObj) redObj->SetActive(false);
  if (!rectRtf) rectRtf = GetComponent<eng::RectTransform>();
}
// Switching off also forgets the tracked object; otherwise the next Update would find it still
// over the bin and light it again.
void BugDustbinController::SetShowBig(bool on) {
  if (!on) dragged_.reset();
  Light(on);
}
void BugDustbinController::Light(bool on) {
  // Update calls this with the same value again and again, so the objects are touched just on a
  // change. Awake brings showBig_ and both objects into the same off state.
  if (on == showBig_) return;
  showBig_ = on;
  if (on) ToBig();
  else ToNormal();
}
void BugDustbinController::Track(eng::GameObject* dragged, bool canRecycle) {
  dragged_ = dragged;
  canRecycle_ = canRecycle;
  Update();
}
void BugDustbinController::Update() {
  // With nothing tracked the light stays as it was. While the recycle tip is open the figure is
  // still tracked, so the bin stays lit until the answer calls SetShowBig(false).
  if (eng::GameObject* g = dragged_.get()) Light(canRecycle_ && pointInRect(g->transform()));
}
void BugDustbinController::ToBig() {
  if (normalObj) normalObj->SetActive(false);
  if (redObj) redObj->SetActive(true);
}
void BugDustbinController::ToNormal() {
  if (normalObj) normalObj->SetActive(true);
  if (redObj) redObj->SetActive(false);
}
// The screen is an overlay canvas: a transform's world position is its screen point.
bool BugDustbinController::pointInRect(const eng::Transform& t) const {
  return rectRtf && rectRtf->ContainsWorldPoint(t.position());
}

// ---------------------------------------------------------------------------------------------
// recycle tip and refusal
// ---------------------------------------------------------------------------------------------
void DustbinTipsController::Awake() {
  // Confirm looks up the coin by the path bugLucky/dustbinTip/frame/gold, so this name has to
  // match it.
  gameObject().name = "dustbinTip";
  if (bugSkeleton && !bugGradeController) bugGradeController = Bug::CreateBugGradeController(&bugSkeleton->transform());
  eng::Ref<DustbinTipsController> self(this);
  if (bgBtn) bgBtn->onClick.AddListener([self] { if (self) self->Cancel(); });
  if (cancelBtn) cancelBtn->onClick.AddListener([self] { if (self) self->Cancel(); });
  if (sureBtn) sureBtn->onClick.AddListener([self] { if (self) self->Confirm(); });
}

void DustbinTipsController::SetData(const BugData& d) {
  bugData = d;
  if (ui::bugfigure::PlayIdle(bugSkeleton.get(), d.id, d.grade))
    bugSkeleton->transform().SetLocalScale(Bug::ScaleFor(d.grade));
  if (bugGradeController) bugGradeController->SetGrade(d.grade);
  if (goldNumText) goldNumText->text = "x" + std::to_string(S().GetDustbinPrice(d.id, d.grade));
}

void DustbinTipsController::Cancel() {
  // answered_ is shared with Confirm: the first answer wins and the action runs at most once, even
  // if a second click comes before the object is gone.
  if (answered_) return;
  answered_ = true;
  auto action = dustbinAction;
  eng::Destroy(&gameObject());
  if (action) action(false);
}

// The owner's answer pays the gold together with the recycling (one stored change); the stars
// fly from the tip's coin to the screen's gold bar.
void DustbinTipsController::Confirm() {
  if (answered_) return;
  answered_ = true;
  if (sureBtn) sureBtn->SetInteractable(false);
  // Starts while the tip still exists, because the first path lies inside it. The end callback
  // captures nothing and finds the gold bar by its path, so it does not need the tip.
  VFXUtil::PlayStar("bugLucky/dustbinTip/frame/gold", "bugLucky/goldBar/gold", 0.5f, VFXUtil::MOVE_SPEED, [] {
    if (eng::GameObject* g = eng::Find("bugLucky/goldBar/gold"))
      eng::DOPunchScale(g->transform(), {0.3f, 0.3f}, 0.3f).SetUpdate(true);
  });
  auto action = dustbinAction;
  eng::Destroy(&gameObject());
  if (action) action(true);
}

void NoDustbinTipsController::Awake() {
  eng::Ref<NoDustbinTipsController> self(this);
  auto close = [self] { if (self) eng::Destroy(&self->gameObject()); };
  if (sureBtn) sureBtn->onClick.AddListener(close);
  if (bgBtn) bgBtn->onClick.AddListener(close);
}
void NoDustbinTipsController::SetData(const BugData& d) {
  const RoleUnlockData* r = S().GetRoleUnlockData(d.id);
  if (r && iconImage) ui::luckyart::SetImage(iconImage.get(), r->ronghe);
}

// ---------------------------------------------------------------------------------------------
// bag entries
// ---------------------------------------------------------------------------------------------
namespace {
// A bag cell holds its figure whole: the grades differ in size a little (the badge tells the
// grade), so a grade-3 bug covers neither its neighbours nor its count.
void FitInCell(Bug& b, int grade) {
  // Grades outside 1 to 3 are pulled to the nearest one. Grades 1, 2 and 3 get 0.7, 0.8 and 0.9,
  // replacing the 1.0, 1.2 and 1.4 that Bug::SetData has set, so this must run after the figure is
  // created.
  const int g = std::clamp(grade, 1, 3);
  b.transform().SetLocalPosition({0, 8});
  b.transform().SetLocalScale(0.7f + 0.1f * float(g - 1));
}
}  // namespace

// down, drag and up have to be set before this call, since the new figure takes copies of them
// here. An earlier figure of the cell is destroyed first.
void BagItem::SetData(const BagItemData& d) {
  data = d;
  if (showBug) eng::Destroy(&showBug->gameObject());
  showBug = ui::bugfigure::Create(d.bugData.id, d.bugData.grade, &transform());
  if (Bug* b = showBug.get()) {
    FitInCell(*b, d.bugData.grade);
    b->transform().SetAsFirstSibling();
    b->touchDownAction = down;
    b->touchDragAction = drag;
    b->touchUpAction = up;
  }
  UpdateView();
}
void BagItem::UpdateView() {
  if (bugNumText) bugNumText->text = "x" + std::to_string(data.num);
}
// Puts a fresh figure into the cell in place of the one being dragged away. The old one is not
// destroyed, as the drag still uses it; showBug moves on to the new one.
void BagItem::CloneBug() {
  Bug* b = ui::bugfigure::Create(data.bugData.id, data.bugData.grade, &transform());
  if (!b) return;
  FitInCell(*b, data.bugData.grade);
  b->transform().SetAsFirstSibling();
  b->touchDownAction = down;
  b->touchDragAction = drag;
  b->touchUpAction = up;
  showBug = b;
}
// Changes just the number the cell shows. The stored bag is changed when the drop is settled in
// OnBugUp.
void BagItem::RemoveBug() {
  data.num -= 1;
  UpdateView();
}
void BagItem::AddBug() {
  data.num += 1;
  UpdateView();
}

// ---------------------------------------------------------------------------------------------
// bag
// ---------------------------------------------------------------------------------------------
void BagController::Start() {
  if (!layoutTf) return;
  for (const BagItemData& e : S().GetBagItemDatas()) {
    eng::GameObject* g = eng::Instantiate(BagItem::kTemplate, &layoutTf->transform());
    if (!g) continue;
    auto* item = g->GetComponent<BagItem>();
    eng::Ref<BagController> self(this);
    item->down = [self](Bug* b) { if (self) self->OnBugDown(b); };
    item->drag = [](Bug*) {};
    item->up = [self](Bug* b) { if (self) self->OnBugUp(b); };
    item->SetData(e);
    items.push_back(item);
  }
  Refresh();
}

void BagController::LayOut() {
  // Vanish destroys a cell and calls Refresh at once, when the object may still be pending;
  // without the destroyPending test it would keep its place in the grid.
  items.erase(std::remove_if(items.begin(), items.end(), [](auto& i) { return !i || i->gameObject().destroyPending(); }),
              items.end());
  // Rounds up: 7 entries give (7 + 2) / 3 = 3 rows. An empty bag still gets the height of one row.
  const int rows = (int(items.size()) + kColumns - 1) / kColumns;
  const float h = std::max(1, rows) * kCell;
  if (layoutTf) layoutTf->SetSizeDelta({kColumns * kCell, h});
  for (size_t i = 0; i < items.size(); ++i) {
    const int c = int(i) % kColumns, r = int(i) / kColumns;
    // Centres the grid on the layout's origin. With 5 entries there are 2 rows and h is 300, so
    // entry 4 has c = 1, r = 1 and lands at (0, 150 - 75 - 150) = (0, -75).
    items[i]->transform().SetLocalPosition({(float(c) - (kColumns - 1) / 2.f) * kCell, h / 2 - kCell / 2 - float(r) * kCell});
  }
}

void BagController::Refresh() {
  LayOut();
  if (tipsIconObj) tipsIconObj->SetActive(!items.empty());
  if (eng::Transform* hint = transform().Find("empty")) hint->gameObject().SetActive(items.empty());
  StartCoroutine(FitNextFrame());
}

eng::Routine BagController::FitNextFrame() {
  co_await eng::NextFrame();
  if (!layoutTf || !bgTf) co_return;
  const float lh = layoutTf->size().y, bh = bgTf->size().y;
  // Shrinks the grid evenly when it is taller than the background and never enlarges it: 600
  // against 450 gives 0.75.
  layoutTf->transform().SetLocalScale(lh > bh && lh > 0 ? bh / lh : 1.f);
}

void BagController::OnBugDown(Bug* bug) {
  if (bugDustbinController) bugDustbinController->Track(&bug->gameObject(), true);
  BagItem* found = nullptr;
  for (auto& i : items)
    if (i && i->showBug.get() == bug) found = i.get();
  if (!found) {
    eng::Log::Error("not found bug on layoutTf===>" + std::to_string(bug->bugData.id));
    return;
  }
  // The cell is found through showBug, so the clone may replace it only after the search. The
  // count stays lowered until the drop is settled; taking the last bug leaves a cell with x0 as a
  // place to return to.
  found->CloneBug();
  found->RemoveBug();
  if (eng::Transform* p = transform().parent()) {
    bug->transform().SetParent(p, true);
    bug->transform().SetAsLastSibling();
  }
  bug->transform().SetLocalScale(1.f);
  dragBagItem = found;
}

// Flies a figure back and destroys it on landing; the cell already holds its clone, so just the
// count goes up again. Without an entry the figure flies to where it already is, so that the
// callback still lifts the block. The capacity panel opens without waiting for the flight.
void BagController::ReturnToEntry(Bug* bug, BagItem* item, bool openCapacityTips) {
  if (blockObj) blockObj->SetActive(true);
  eng::Ref<BagController> self(this);
  eng::Ref<Bug> ref(bug);
  eng::Ref<BagItem> entry(item);
  const eng::Vec2 to = item ? item->transform().position() : bug->transform().position();
  UiWorldMove(bug->transform(), to, 0.15f).OnComplete([self, ref, entry] {
    if (self && self->blockObj) self->blockObj->SetActive(false);
    if (entry) entry->AddBug();
    if (ref) eng::Destroy(&ref->gameObject());
  });
  if (openCapacityTips && bugLuckyController && bugLuckyController->buyBugCapacityTipsObj)
    bugLuckyController->buyBugCapacityTipsObj->SetActive(true);
}

void BagController::Vanish(BagItem* item) {
  if (!item) return;
  // The cell still holds a clone though its count is 0; it must not be picked up during the
  // shrink.
  if (item->showBug) item->showBug->takesDrags = false;
  if (blockObj) blockObj->SetActive(true);
  eng::Ref<BagController> self(this);
  eng::Ref<BagItem> entry(item);
  UiScale(item->transform(), 0.1f, 0.15f).OnComplete([self, entry] {
    if (!self) return;
    if (self->blockObj) self->blockObj->SetActive(false);
    if (entry) eng::Destroy(&entry->gameObject());
    self->Refresh();
  });
}

// Settles a drop: the dustbin is tried first, then the queue column, and otherwise the figure goes
// back to its entry. The stored change comes before the figure joins the queue or shrinks into the
// bin, so a change that was not saved can still end in ReturnToEntry.
void BagController::OnBugUp(Bug* bug) {
  bug->takesDrags = false;
  BagItem* item = dragBagItem.get();
  dragBagItem.reset();
  if (!item) return;
  if (bugDustbinController && bugDustbinController->pointInRect(bug->transform())) {
    eng::GameObject* tipObj = eng::Instantiate(DustbinTipsController::kTemplate, transform().parent());
    if (!tipObj) {
      if (bugDustbinController) bugDustbinController->SetShowBig(false);
      ReturnToEntry(bug, item, false);
      return;
    }
    auto* tip = tipObj->GetComponent<DustbinTipsController>();
    eng::Ref<BagController> self(this);
    eng::Ref<Bug> ref(bug);
    eng::Ref<BagItem> entry(item);
    tip->bugData = bug->bugData;
    // Runs when the owner answers, perhaps much later, so the objects are held by Refs and tested
    // again before use.
    tip->dustbinAction = [self, ref, entry](bool recycled) {
      if (!self) return;
      BagController& c = *self;
      if (c.bugDustbinController) c.bugDustbinController->SetShowBig(false);
      if (!ref) return;
      if (!recycled) {
        c.ReturnToEntry(ref.get(), entry.get(), false);
        return;
      }
      // the gold and the bag, one stored change; one the store cannot save is undone
      if (collection::RecycleBagBug(ref->bugData) == collection::Result::NotSaved) {
        BannerTips::ShowNotSaved();
        c.ReturnToEntry(ref.get(), entry.get(), false);
        return;
      }
      if (c.blockObj) c.blockObj->SetActive(true);
      if (c.bugDustbinController) UiWorldMove(ref->transform(), c.bugDustbinController->transform().position(), 0.1f);
      eng::Ref<Bug> r2 = ref;
      UiScale(ref->transform(), 0.1f, 0.15f).OnComplete([self, r2, entry] {
        if (!self) return;
        // The block is lifted before Vanish, which puts it up again for its own tween; the other
        // order would take it away during that tween. The count was lowered at pick-up, so 0 means
        // this was the last one.
        if (self->blockObj) self->blockObj->SetActive(false);
        if (entry && entry->data.num <= 0) self->Vanish(entry.get());
        if (r2) eng::Destroy(&r2->gameObject());
      });
    };
    tip->SetData(bug->bugData);
    return;
  }
  if (bugDustbinController) bugDustbinController->SetShowBig(false);
  BugsController* column = bugsController.get();
  const int i = column ? column->FindBugIndex(bug) : -1;
  if (i < 0) {
    ReturnToEntry(bug, item, false);
    return;
  }
  if (!S().HasIdleCapacity()) {
    ReturnToEntry(bug, item, true);
    return;
  }
  // the bag and the queue, one stored change; one the store cannot save is undone
  if (collection::MoveBagBugToQueue(bug->bugData, i) == collection::Result::NotSaved) {
    BannerTips::ShowNotSaved();
    ReturnToEntry(bug, item, false);
    return;
  }
  // The same figure moves on into the queue and is not destroyed, so it has to take drags again.
  bug->takesDrags = true;
  column->InsertBug(i, bug);
  if (item->data.num <= 0) Vanish(item);
}

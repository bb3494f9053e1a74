// The queue column, its frame and counter, and the birth and merge effect.
#include <algorithm>

#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_screen.h"

using framework::ECustomMessageType;

namespace {
constexpr float kLayoutSeconds = 0.15f;
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
// These wrappers make the column's tweens run on unscaled time, so the queue still moves while the
// game's time scale is zero.
eng::Tween UiMove(eng::Transform& t, eng::Vec2 to, float d) { return eng::DOLocalMove(t, to, d).SetUpdate(true); }
eng::Tween UiWorldMove(eng::Transform& t, eng::Vec2 to, float d) { return eng::DOMove(t, to, d).SetUpdate(true); }
eng::Tween UiScale(eng::Transform& t, float to, float d) { return eng::DOScale(t, to, d).SetUpdate(true); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// effect
// ---------------------------------------------------------------------------------------------
void BugMergeController::Play(const char* anim, std::function<void()> action) {
  // Runs the action one time at most. With no skeleton or no such animation it runs at once,
  // before Play returns, so a caller's cleanup is not lost; otherwise it waits for the animation
  // to complete.
  eng::SkeletonAnimation* s = skeleton.get();
  if (!s) {
    if (action) action();
    return;
  }
  eng::TrackEntry* e = s->SetAnimation(0, anim, false);
  if (!e) {
    if (action) action();
    return;
  }
  // The action sits behind a shared pointer so that copies of the handler share one state. It is
  // moved out and cleared before the call, so a repeated completion, or one raised from inside the
  // action, finds nothing to run.
  auto once = std::make_shared<std::function<void()>>(std::move(action));
  e->onComplete.push_back([once](eng::TrackEntry&) {
    if (*once) {
      auto a = std::move(*once);
      *once = nullptr;
      a();
    }
  });
}
void BugMergeController::PlayShow(std::function<void()> a) { Play("b_birth", std::move(a)); }
void BugMergeController::PlayHide(std::function<void()> a) { Play("b_birth", std::move(a)); }
void BugMergeController::PlaySynthesis(std::function<void()> a) { Play("blend", std::move(a)); }

// ---------------------------------------------------------------------------------------------
// column
// ---------------------------------------------------------------------------------------------
void BugsController::Start() {
  // Keeps a second Start from building the figures twice.
  if (built_) return;
  built_ = true;
  eng::RectTransform* layer = eng::Ui::CreateElement("emptyBugLayer", &transform(), {0, 0}, {10, 10});
  layer->transform().SetLocalScale(1.f);
  emptyBugLayerTf = &layer->gameObject();
  const std::vector<BugData> q = S().GetBugDatas();
  // The figures follow the stored order. If one cannot be made, MakeFigure clamps the next index
  // and the later figures close up.
  for (size_t i = 0; i < q.size(); ++i) MakeFigure(int(i), q[i].id, q[i].grade);
  // UpdateTotalLen has to come before the last two calls: it sets totalLen, which UpdateToTop may
  // fall back on, and bugCount, from which UpdateBugCapacity works out the free slots.
  UpdateBugs(false);
  UpdateTotalLen();
  UpdateToTop(false);
  UpdateBugCapacity();
}

void BugsController::OnEnable() {
  AddMessageHandler(ECustomMessageType::UPDATA_BUG_CAPACITY, [this](const framework::MsgParams&) { UpdateBugCapacity(); });
  // The message carries the kind and grade of the bugs to be merged, not of the result; ShowMerge
  // adds the one grade.
  AddMessageHandler(ECustomMessageType::BUGSYNTHESIS, [this](const framework::MsgParams& p) {
    const BugData b = framework::MsgParam<BugData>(p, 0);
    AddBug(b.id, b.grade, true);
  });
}
// The handlers capture this column, so they are taken off while it is disabled and added again by
// OnEnable.
void BugsController::OnDisable() { RemoveAllMessageHandler(); }

// Creates the figure and puts it in the list, nothing more. The store is not touched, and callers
// must run UpdateTotalLen and UpdateBugs afterwards, or the new figure has no place in the layout.
Bug* BugsController::MakeFigure(int index, int id, int grade) {
  Bug* b = ui::bugfigure::Create(id, grade, &transform());
  if (!b) return nullptr;
  Hook(b);
  index = std::clamp(index, 0, int(bugList.size()));
  bugList.insert(bugList.begin() + index, b);
  return b;
}

// Assigns the handlers rather than adding them, so a figure handed over through InsertBug stops
// reporting to its former receiver.
void BugsController::Hook(Bug* b) {
  b->touchDownAction = [this](Bug* x) { OnBugDown(x); };
  b->touchDragAction = [this](Bug* x) { OnBugDrag(x); };
  b->touchUpAction = [this](Bug* x) { OnBugUp(x); };
}

std::vector<BugData> BugsController::Shown() const {
  std::vector<BugData> out;
  for (const auto& b : bugList)
    if (b) out.push_back(b->bugData);
  return out;
}

// Must follow each change of bugList, since bugCount and totalLen are stored values that the
// capacity and scroll code read later.
void BugsController::UpdateTotalLen() {
  bugCount = int(bugList.size());
  totalLen = 0;
  for (const auto& b : bugList)
    if (b) totalLen += b->GetHeight();
}

void BugsController::UpdateToTop(bool bAnim) {
  // the head of the queue sits at the column's top, its grade badge inside the column's edge;
  // a queue longer than the column runs off its foot (a drag scrolls it)
  eng::Vec2 p = transform().localPosition();
  const eng::Transform* column = transform().parent();
  const auto* rt = column ? column->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  // Half the column's height is its top edge when measured from the centre: for a height of 900
  // the queue starts at 450 less kTopRoom. Without a parent rectangle, half the queue's own length
  // is used.
  p.y = (rt ? rt->size().y / 2 : totalLen / 2) - kTopRoom;
  if (bAnim) UiMove(transform(), p, kLayoutSeconds);
  else transform().SetLocalPosition(p);
}

// Stacks the figures downward from 0, each centred in its own height. Heights of 100 and 80 give
// centres at -50 and -140, and the empty slots' layer then starts at -180.
void BugsController::UpdateBugs(bool bAnim) {
  float s = 0;
  int order = 1;  // the empty slots' layer stays the first child, drawn behind
  for (const auto& r : bugList) {
    Bug* b = r.get();
    if (!b) continue;
    const float h = b->GetHeight();
    b->transform().SetSiblingIndex(order++);
    // Stops a layout move still running from an earlier call, which would otherwise pull the
    // figure towards its old place.
    eng::DOKill(b->transform());
    const eng::Vec2 to{0, s - h / 2};
    if (bAnim) UiMove(b->transform(), to, kLayoutSeconds);
    else b->transform().SetLocalPosition(to);
    s -= h;
  }
  if (eng::GameObject* layer = emptyBugLayerTf.get()) {
    layer->transform().SetSiblingIndex(0);
    eng::DOKill(layer->transform());
    if (bAnim) UiMove(layer->transform(), {0, s}, kLayoutSeconds);
    else layer->transform().SetLocalPosition({0, s});
  }
}

// Brings the number of empty slots to the capacity less the figures. With capacity 10, 6 figures
// and 3 slots, one is added; with 8 figures and 3 slots, one is removed.
void BugsController::UpdateBugCapacity() {
  eng::GameObject* layer = emptyBugLayerTf.get();
  if (!layer) return;
  // Slots already gone or about to go must not be counted, or too few new ones would be made.
  emptySlots.erase(std::remove_if(emptySlots.begin(), emptySlots.end(), [](auto& g) { return !g || g->destroyPending(); }),
                   emptySlots.end());
  int missing = S().BugCapacity() - bugCount - int(emptySlots.size());
  while (missing > 0) {
    eng::GameObject* g = eng::Instantiate(ui::bugfigure::kEmptyBugTemplate, &layer->transform());
    // Without this exit a template that yields nothing would keep the loop running forever, as
    // missing would not shrink.
    if (!g) break;
    emptySlots.push_back(g);
    // The slot is already in the list, so its size serves as a number that starts at 1.
    g->transform().SetLocalPosition({0, collection::EmptySlotY(int(emptySlots.size()))});
    --missing;
  }
  // Slots are taken from the end, so the remaining ones keep their positions.
  while (missing < 0 && !emptySlots.empty()) {
    eng::Destroy(emptySlots.back().get());
    emptySlots.pop_back();
    ++missing;
  }
}

BugMergeController* BugsController::GenBugSynthesisController() {
  eng::GameObject* g = eng::Instantiate(ui::luckyscreen::kSynthesisTemplate, &transform());
  return g ? g->GetComponent<BugMergeController>() : nullptr;
}

// Without the flag a bug is stored at the head of the queue and shown there. With it, three stored
// bugs are merged first, and figures change only if that succeeded; a refusal just shows a notice.
// On success, Merge has filled in the queue positions that ShowMerge animates.
void BugsController::AddBug(int id, int grade, bool synthesisFlag) {
  if (!synthesisFlag) {
    S().AddBugData(id, grade, 0, true);
    ShowNewBug(id, grade);
    return;
  }
  std::array<int32_t, 3> at{};
  if (const collection::Result r = collection::Merge(BugData(id, grade), 0, &at); r != collection::Result::Done) {
    if (r == collection::Result::NotSaved) BannerTips::ShowNotSaved();
    else BannerTips::Show(core::text::Format("notice.merge_failed", {std::to_string(id)}));
    return;
  }
  ShowMerge(id, grade, at);
}

void BugsController::ShowNewBug(int id, int grade) {
  Bug* b = MakeFigure(0, id, grade);
  if (!b) return;
  UpdateTotalLen();
  UpdateBugs(true);
  // UpdateBugs has just started a slide to this very spot. Setting it directly makes the new
  // figure appear in place while the others move down to make room.
  b->transform().SetLocalPosition({0, -b->GetHeight() / 2});
  Capacity();
  if (BugMergeController* fx = GenBugSynthesisController()) {
    fx->transform().SetLocalPosition(b->transform().localPosition());
    // The callback fires later, when the effect may already be gone, so it holds a checked
    // reference instead of the pointer.
    eng::Ref<eng::GameObject> self(&fx->gameObject());
    fx->PlayShow([self] { if (self) eng::Destroy(self.get()); });
  }
}

// The store already holds the merged queue: the uppermost figure turns into the merged bug,
// the other two shrink away; the blocker stands until the first step is done.
void BugsController::ShowMerge(int id, int grade, const std::array<int32_t, 3>& at) {
  if (blockObj) blockObj->SetActive(true);
  for (int k = 0; k < 3; ++k) {
    const int i = at[size_t(k)];
    if (i < 0 || i >= int(bugList.size()) || !bugList[size_t(i)]) continue;
    Bug* b = bugList[size_t(i)].get();
    // A drag would take the figure out of bugList in the middle of its animation.
    b->takesDrags = false;
    eng::Ref<Bug> ref(b);
    eng::Ref<BugsController> self(this);
    BugMergeController* fx = GenBugSynthesisController();
    eng::Ref<eng::GameObject> fxRef(fx ? &fx->gameObject() : nullptr);
    if (fx) fx->transform().SetLocalPosition(b->transform().localPosition());
    // Ends any layout move, so that the figure shrinks where the effect was placed.
    eng::DOKill(b->transform());
    if (k == 0) {
      UiScale(b->transform(), 0.1f, 0.3f).OnComplete([self, ref, id, grade] {
        if (!self || !ref) return;
        BugsController& c = *self;
        // The list may have changed during the 0.3 seconds, so the figure is looked up again
        // instead of trusting the index from the start.
        auto it = std::find(c.bugList.begin(), c.bugList.end(), ref);
        const int p = int(it - c.bugList.begin());
        const eng::Vec2 was = ref->transform().localPosition();
        // The old entry leaves before the new one enters at the same index, so the merged bug
        // takes its exact place. Had the entry not been found, p would be the list's size and the
        // new figure would go to the end.
        if (it != c.bugList.end()) c.bugList.erase(it);
        eng::Destroy(&ref->gameObject());
        if (Bug* nb = c.MakeFigure(p, id, grade + 1)) nb->transform().SetLocalPosition(was);
        c.UpdateTotalLen();
        c.UpdateBugs(true);
        c.Capacity();
        if (c.blockObj) c.blockObj->SetActive(false);
      });
      if (fx) fx->PlaySynthesis([fxRef] { if (fxRef) eng::Destroy(fxRef.get()); });
    } else {
      UiScale(b->transform(), 0.1f, 0.3f);
      // Removal of the other two hangs on the end of their effect, not on the shrinking. If no
      // effect could be made, it happens immediately.
      auto done = [self, ref, fxRef] {
        if (self && ref) {
          BugsController& c = *self;
          auto it = std::find(c.bugList.begin(), c.bugList.end(), ref);
          if (it != c.bugList.end()) c.bugList.erase(it);
          eng::Destroy(&ref->gameObject());
          c.UpdateTotalLen();
          c.UpdateBugs(true);
          c.Capacity();
        }
        // Outside the check on the column and figure, so the effect is cleared away even when
        // either has gone.
        if (fxRef) eng::Destroy(fxRef.get());
      };
      if (fx) fx->PlayHide(done);
      else done();
    }
  }
}

// Takes in an existing figure and changes only the display, not the store. The index may be out of
// range: -1 becomes 0, and anything too large becomes the end.
void BugsController::InsertBug(int index, Bug* bug) {
  Hook(bug);
  index = std::clamp(index, 0, int(bugList.size()));
  bugList.insert(bugList.begin() + index, bug);
  UpdateTotalLen();
  Capacity();
  // The world position is kept, so the figure glides from where it was let go to its slot.
  bug->transform().SetParent(&transform(), true);
  bug->transform().SetLocalScale(Bug::ScaleFor(bug->bugData.grade));
  UpdateBugs(true);
}

// Returns the index at which a dropped figure would enter the queue, or -1 when it is not over the
// column or no other figure is left. The dragged figure has already left bugList, so the result
// counts positions without it.
int BugsController::FindBugIndex(Bug* bug) const {
  if (bugList.empty() || !bug) return -1;
  const eng::Vec2 p = bug->transform().position();
  if (!collection::OverColumn(p.x - transform().position().x)) return -1;
  const float y = p.y - transform().position().y;
  std::vector<float> heights;
  for (const auto& b : bugList)
    if (b) heights.push_back(b->GetHeight());
  return collection::DropIndex(y, heights);
}

// Scrolls the column, but not while a figure is being dragged. The upper limit grows with the
// queue: a length of 900 allows 1100, while a length of 100 keeps the minimum of 400.
void BugsController::DragMove(float offsetY) {
  if (dragBug) return;
  eng::Vec2 p = transform().localPosition();
  p.y += offsetY;
  // keep some of the column on screen
  p.y = std::clamp(p.y, -400.f, std::max(400.f, totalLen + 200.f));
  transform().SetLocalPosition(p);
}

void BugsController::OnBugDown(Bug* bug) {
  dragBug = bug;
  auto it = std::find(bugList.begin(), bugList.end(), eng::Ref<Bug>(bug));
  // Remembered before the erase, because PutBack and the store calls in OnBugUp need the position
  // the bug had in the full queue.
  prevIndex = it == bugList.end() ? -1 : int(it - bugList.begin());
  // The figure leaves the list but its stored entry stays until the drop is settled. The bin test
  // below depends on this: a list now empty means the dragged bug was the last one.
  if (it != bugList.end()) bugList.erase(it);
  // the bin lights only for a bug it would take: never the queue's last one, nor one a card
  // still needs
  if (bugDustbinController) {
    const auto cards = S().ReadBugCardDataList().value_or(collection::Cards{});
    const bool refused = collection::RecycleRefused(S().GetBugDatas(), cards, bug->bugData);
    bugDustbinController->Track(&bug->gameObject(), !bugList.empty() && !refused);
  }
  UpdateTotalLen();
  // Moved two levels up and to the last place, so the figure is drawn over the column and its
  // neighbours during the drag.
  if (eng::Transform* gp = transform().parent() ? transform().parent()->parent() : nullptr) {
    bug->transform().SetParent(gp, true);
    bug->transform().SetAsLastSibling();
  }
  UpdateBugs(true);
}

// Undoes OnBugDown. The store still has the entry at its old place, so only the list and layout
// are restored. A prevIndex of -1 is clamped to the head.
void BugsController::PutBack(Bug* bug) {
  if (bugDustbinController) bugDustbinController->SetShowBig(false);
  const int at = std::clamp(prevIndex, 0, int(bugList.size()));
  bugList.insert(bugList.begin() + at, bug);
  UpdateTotalLen();
  bug->transform().SetParent(&transform(), true);
  UpdateBugs(true);
  Capacity();
}

void BugsController::OnBugUp(Bug* bug) {
  // Cleared first, so that DragMove can scroll again whichever way the drop ends.
  dragBug.reset();
  if (bugDustbinController && bugDustbinController->pointInRect(bug->transform())) {
    if (bugList.empty()) {
      BannerTips::Show(core::text::Get("notice.recycle_too_few"));
      PutBack(bug);
      return;
    }
    const auto cards = S().ReadBugCardDataList().value_or(collection::Cards{});
    // The same test that decided the bin's light in OnBugDown, asked again because a drop on an
    // unlit bin still arrives here.
    if (collection::RecycleRefused(S().GetBugDatas(), cards, bug->bugData)) {
      eng::GameObject* root = transform().parent() ? &transform().parent()->parent()->gameObject() : nullptr;
      if (eng::GameObject* tip = eng::Instantiate(NoDustbinTipsController::kTemplate, root ? &root->transform() : nullptr))
        tip->GetComponent<NoDustbinTipsController>()->SetData(bug->bugData);
      PutBack(bug);
      return;
    }
    eng::GameObject* root = &transform().parent()->parent()->gameObject();
    eng::GameObject* tipObj = eng::Instantiate(DustbinTipsController::kTemplate, &root->transform());
    if (!tipObj) {
      PutBack(bug);
      return;
    }
    auto* tip = tipObj->GetComponent<DustbinTipsController>();
    eng::Ref<BugsController> self(this);
    eng::Ref<Bug> ref(bug);
    // Captured as a value, since prevIndex changes with the next drag while the dialog may still
    // be waiting for its answer.
    const int index = prevIndex;
    tip->bugData = bug->bugData;
    // Until the dialog answers, the figure belongs to no list. A refusal or a failed save puts it
    // back; otherwise the stored entry goes first and the figure then flies into the bin.
    tip->dustbinAction = [self, ref, index](bool recycled) {
      if (!self) return;
      BugsController& c = *self;
      if (!ref) return;
      if (!recycled) {
        c.PutBack(ref.get());
        return;
      }
      // the price was paid in this same stored change: the entry goes now, the figure follows
      if (collection::RecycleQueueBug(index) == collection::Result::NotSaved) {
        BannerTips::ShowNotSaved();
        c.PutBack(ref.get());
        return;
      }
      ref->takesDrags = false;
      if (c.bugDustbinController) c.bugDustbinController->SetShowBig(false);
      // Stands until the shrinking is complete, where it is taken down again.
      if (c.blockObj) c.blockObj->SetActive(true);
      if (c.bugDustbinController) UiWorldMove(ref->transform(), c.bugDustbinController->transform().position(), 0.1f);
      eng::Ref<Bug> r2 = ref;
      // Takes 0.15 seconds against 0.1 for the move, so the figure has reached the bin before it
      // is destroyed.
      UiScale(ref->transform(), 0.1f, 0.15f).OnComplete([self, r2] {
        if (!self) return;
        if (self->blockObj) self->blockObj->SetActive(false);
        if (r2) eng::Destroy(&r2->gameObject());
        self->Capacity();
      });
    };
    tip->SetData(bug->bugData);
    return;
  }
  if (bugDustbinController) bugDustbinController->SetShowBig(false);
  const int i = FindBugIndex(bug);
  if (i < 0) {
    const int at = std::clamp(prevIndex, 0, int(bugList.size()));
    bugList.insert(bugList.begin() + at, bug);
  } else {
    // Removing before adding makes i fit, as it was found without the dragged bug. Moving A in A B
    // C to between B and C: prevIndex is 0 and i is 1; the store becomes B C, then B A C.
    S().RemoveBugData(prevIndex, false);
    S().AddBugData(bug->bugData.id, bug->bugData.grade, i, true);
    bugList.insert(bugList.begin() + i, bug);
    Capacity();
  }
  UpdateTotalLen();
  bug->transform().SetParent(&transform(), true);
  UpdateBugs(true);
}

// ---------------------------------------------------------------------------------------------
// frame and counter
// ---------------------------------------------------------------------------------------------
void ChainController::Awake() {
  if (!dragEventDelegate) dragEventDelegate = GetComponent<DragEventDelegate>();
  if (dragEventDelegate) {
    eng::Ref<ChainController> self(this);
    dragEventDelegate->dragAction = [self](eng::PointerEventData& e) {
      if (!self || !self->bugsController) return;
      eng::Canvas* c = self->gameObject().GetComponentInParent<eng::Canvas>();
      // The pointer's movement is in screen pixels and the column's position in canvas units: 30
      // pixels at a scale factor of 1.5 move it by 20.
      self->bugsController->DragMove(e.delta.y / (c ? c->scaleFactor() : 1.f));
    };
  }
}
// The zoom is a whole percentage changed in steps of 5 and turned into a scale only at the end, so
// no rounding builds up. At 150 the scale stays at 1.5.
void ChainController::OnClickZoomIn() {
  if (zoomValue < 150) zoomValue += 5;
  transform().SetLocalScale(float(zoomValue) / 100.f);
}
void ChainController::OnClickZoomOut() {
  if (zoomValue > 50) zoomValue -= 5;
  transform().SetLocalScale(float(zoomValue) / 100.f);
}
void ChainController::OnClickAddBug() {
  std::vector<int32_t> kinds;
  // Only kinds whose unlock data names an animation can be picked.
  for (const LuckyDrawData& d : S().GetLuckyDrawDatas())
    if (const RoleUnlockData* r = S().GetRoleUnlockData(d.id); r && !r->anim_name.empty()) kinds.push_back(d.id);
  if (kinds.empty() || !bugsController) return;
  const int kind = kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
  // The upper bound is exclusive, as the index pick above also requires, so the grade is 1, 2 or
  // 3.
  bugsController->AddBug(kind, eng::Random::Range(1, 4), false);
}

void ChainPreviewController::Awake() {
  if (addCapacityBtn) {
    eng::Ref<ChainPreviewController> self(this);
    addCapacityBtn->onClick.AddListener([self] {
      if (!self) return;
      // Compared at each click rather than once, because the capacity can grow while this panel
      // exists.
      if (S().BugCapacity() < S().MaxBugCapacity()) {
        if (self->buyBugCapacityObj) self->buyBugCapacityObj->SetActive(true);
      } else {
        BannerTips::Show(core::text::Get("notice.queue_full"));
      }
    });
  }
  // Fills in the text once at the start; later updates come with the capacity message.
  Refresh();
}
void ChainPreviewController::OnEnable() {
  AddMessageHandler(ECustomMessageType::UPDATA_BUG_CAPACITY, [this](const framework::MsgParams&) { Refresh(); });
}
void ChainPreviewController::OnDisable() { RemoveAllMessageHandler(); }
// Counts the stored queue, not the figures, so a bug being dragged is still included: 6 stored
// bugs with room for 10 read as 6/10.
void ChainPreviewController::Refresh() {
  if (progressText)
    progressText->text = std::to_string(S().GetBugDatas().size()) + "/" + std::to_string(S().BugCapacity());
}

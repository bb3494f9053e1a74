// UI layout and drawing: RectTransform maths, canvases, the hierarchy walks that draw a
// canvas and find the graphics under a point.
//
// [SECTION] RectTransform   [SECTION] utility   [SECTION] Canvas   [SECTION] drawing walk
// [SECTION] raycast walk
#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "engine/detail/ui_detail.h"

namespace eng {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] RectTransform
// ---------------------------------------------------------------------------------------------
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// The size is worked out on demand, up through the parents until one has no RectTransform and
// counts as zero. In a parent 400 wide, anchors 0 to 1 with a sizeDelta of -20 give 380; with
// equal anchors the parent drops out and sizeDelta is the size.
Vec2 RectTransform::size() const {
  const RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2{0, 0};
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// Local space has its origin at the pivot, so a 100 by 40 rectangle with a centred pivot starts at
// (-50, -20).
Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point, in the parent's local space, that anchoredPosition is measured from: the pivot's
// fraction of the way between the anchors. A centred parent 400 wide with anchors 0 to 1 and pivot
// 0.25 gives -200 + 400 * 0.25 = -100. Without a parent rectangle it is the origin, so anchored
// and local position are the same.
Vec2 RectTransform::AnchorReference(const RectTransform* parent) const {
  if (!parent) return {0, 0};
  Rect pr = parent->rect();
  Vec2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return {pr.x + pr.w * a.x, pr.y + pr.h * a.y};
}

// Derived from the local position and not stored, so a change of anchors, pivot or parent size
// alters the result unless the local position is set again. ChangeKeeping exists for that.
Vec2 RectTransform::anchoredPosition() const { return transform().localPosition() - AnchorReference(parentRect()); }

void RectTransform::SetAnchoredPosition(Vec2 p) { transform().SetLocalPosition(AnchorReference(parentRect()) + p); }

namespace {
// Stops at a child without a RectTransform: a rectangle below it has no parentRect(), so its
// anchor reference stays at the origin whatever happens to sizes further up.
void Collect(RectTransform& rt, std::vector<std::pair<Ref<Component>, Vec2>>& out) {
  for (Transform* c : rt.transform().children())
    if (auto* crt = c->gameObject().GetComponent<RectTransform>()) {
      out.emplace_back(crt, crt->anchoredPosition());
      Collect(*crt, out);
    }
}
}  // namespace

// Changes this rectangle while its own and its descendants' anchored positions stay.
void RectTransform::ChangeKeeping(const std::function<void()>& change) {
  // All anchored positions have to be read before change() runs, since afterwards they would be
  // computed against the new anchors and sizes. The refs let a rectangle that has gone in the
  // meantime be skipped.
  Vec2 own = anchoredPosition();
  std::vector<std::pair<Ref<Component>, Vec2>> kids;
  Collect(*this, kids);
  change();
  SetAnchoredPosition(own);
  for (auto& [r, ap] : kids)
    if (auto* c = static_cast<RectTransform*>(r.get())) c->SetAnchoredPosition(ap);
}

void RectTransform::SetAnchorMin(Vec2 a) { ChangeKeeping([&] { anchorMin_ = a; }); }
void RectTransform::SetAnchorMax(Vec2 a) { ChangeKeeping([&] { anchorMax_ = a; }); }
void RectTransform::SetAnchors(Vec2 mn, Vec2 mx) { ChangeKeeping([&] { anchorMin_ = mn; anchorMax_ = mx; }); }
void RectTransform::SetPivot(Vec2 p) { ChangeKeeping([&] { pivot_ = p; }); }
void RectTransform::SetSizeDelta(Vec2 s) { ChangeKeeping([&] { sizeDelta_ = s; }); }

// Solves size() for sizeDelta on one axis. In a parent 400 wide with anchors 0.25 to 0.75 the
// anchors span 200, so asking for 300 stores a sizeDelta of 100. The result is not tied to later
// parent sizes: if the parent grows, so does this.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float sz) {
  const RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2{0, 0};
  Vec2 d = sizeDelta_;
  if (axis == Axis::Horizontal) d.x = sz - ps.x * (anchorMax_.x - anchorMin_.x);
  else d.y = sz - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}
void RectTransform::SetSize(Vec2 s) {
  const RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2{0, 0};
  SetSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

// The lower-left corner measured from the anchorMin point; offsetMax is the upper-right corner
// measured from anchorMax. The anchor span cancels out, which is why only sizeDelta appears.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }
// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, sizeDelta
// 100 and position 0 the offsets are -50 and 50; setting the minimum to -30 gives d = 20,
// sizeDelta 80 and position 10, so the offsets become -30 and 50.
void RectTransform::SetOffsetMin(Vec2 o) {
  Vec2 d = o - offsetMin();
  Vec2 ap = anchoredPosition();
  ChangeKeeping([&] { sizeDelta_ = sizeDelta_ - d; });
  SetAnchoredPosition(ap + Mul(d, Vec2{1, 1} - pivot_));
}
// The mirror case: the size grows by d and the position shifts by d times the pivot, which is just
// what offsetMin needs to stay unchanged.
void RectTransform::SetOffsetMax(Vec2 o) {
  Vec2 d = o - offsetMax();
  Vec2 ap = anchoredPosition();
  ChangeKeeping([&] { sizeDelta_ = sizeDelta_ + d; });
  SetAnchoredPosition(ap + Mul(d, pivot_));
}

// The four values change in one step, so the descendants are collected once. ChangeKeeping first
// puts back the old anchored position of this rectangle; the last line then replaces it, while the
// descendants keep theirs.
void RectTransform::Set(Vec2 amin, Vec2 amax, Vec2 pv, Vec2 ap, Vec2 sd) {
  ChangeKeeping([&] {
    anchorMin_ = amin;
    anchorMax_ = amax;
    pivot_ = pv;
    sizeDelta_ = sd;
  });
  SetAnchoredPosition(ap);
}

// An inset of 10 in a parent 400 wide gives sizeDelta -20 and a width of 380; with a centred pivot
// that is 10 off each side.
void RectTransform::Stretch(float inset) {
  Set({0, 0}, {1, 1}, pivot_, {0, 0}, {-2 * inset, -2 * inset});
}

// The order is lower-left, upper-left, upper-right, lower-right in the rectangle's own axes,
// before its rotation is applied.
void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.x, r.y});
  out[1] = t.TransformPoint({r.x, r.y + r.h});
  out[2] = t.TransformPoint({r.x + r.w, r.y + r.h});
  out[3] = t.TransformPoint({r.x + r.w, r.y});
}

// For a rotated rectangle this is the upright box around its corners, larger than the rectangle
// itself. Use ContainsWorldPoint for an exact test.
Rect RectTransform::worldBounds() const {
  Vec2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Vec2 s = transform().lossyScale();
  // A scale of zero on either axis has no inverse, so a collapsed rectangle contains no point.
  if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f) return false;
  return rect().Contains(transform().InverseTransformPoint(world));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] utility
// ---------------------------------------------------------------------------------------------
namespace RectTransformUtility {
Vec2 ScreenToCanvasWorld(const RectTransform& rt, Vec2 screen) {
  Canvas* c = rt.canvas();
  // A nested canvas without its own sorting is drawn by one above it, so the mode and camera of
  // that one decide the mapping. On an overlay, canvas and screen coordinates are the same.
  if (c) c = c->drawingCanvas();
  if (c && c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera())
    return c->worldCamera()->ScreenToWorldPoint(screen);
  return screen;
}
Vec2 CanvasWorldToScreen(const RectTransform& rt, Vec2 world) {
  Canvas* c = rt.canvas();
  if (c) c = c->drawingCanvas();
  if (c && c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera())
    return c->worldCamera()->WorldToScreenPoint(world);
  return world;
}
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2* local) {
  Vec2 s = rt.transform().lossyScale();
  if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f) return false;
  if (local) *local = rt.transform().InverseTransformPoint(ScreenToCanvasWorld(rt, screen));
  return true;
}
bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2* world) {
  if (world) *world = ScreenToCanvasWorld(rt, screen);
  return true;
}
bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen) {
  return rt.ContainsWorldPoint(ScreenToCanvasWorld(rt, screen));
}
}  // namespace RectTransformUtility

// ---------------------------------------------------------------------------------------------
// [SECTION] Canvas
// ---------------------------------------------------------------------------------------------
namespace {
// Every canvas alive, in creation order (the order of the runtime's component list), so that
// a pointer move need not look through every component for them. Never freed: a canvas may
// outlive static destruction.
std::vector<Canvas*>& LiveCanvases() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}
}  // namespace

Canvas::Canvas() {
  SetOverlay(true);
  LiveCanvases().push_back(this);
}

Canvas::~Canvas() {
  auto& all = LiveCanvases();
  // The constructor put this pointer in the list, so the search finds it. Erasing in place, not
  // swapping with the last, keeps the others in creation order.
  all.erase(std::find(all.begin(), all.end(), this));
}

// A disabled canvas further up still makes this one nested, since enabled() is not looked at.
bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// A canvas stands for itself when it is a root or has its own sorting; otherwise the question goes
// to the nearest canvas above, which may pass it on in turn.
Canvas* Canvas::drawingCanvas() {
  if (overrideSorting || isRootCanvas()) return this;
  Transform* p = transform().parent();
  Canvas* up = p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
  return up ? up->drawingCanvas() : this;
}

void Canvas::SetRenderMode(RenderMode mode, Camera* camera) {
  mode_ = mode;
  camera_ = camera;
  SetOverlay(mode == RenderMode::ScreenSpaceOverlay);
  FollowCamera();
}

void Canvas::Awake() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  // Only a root gets the fixed reference size and a placement from the camera; a nested canvas
  // keeps the rectangle its parent layout gives it.
  if (isRootCanvas()) {
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kReferenceWidth, kReferenceHeight});
    FollowCamera();
  }
  EventSystem::Ensure();
}

void Canvas::OnEnable() {
  // a nested canvas with its own sorting draws in its root's mode
  if (!isRootCanvas()) {
    Transform* p = transform().parent();
    Canvas* root = p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
    while (root && !root->isRootCanvas()) {
      Transform* q = root->transform().parent();
      root = q ? q->gameObject().GetComponentInParent<Canvas>() : nullptr;
    }
    if (root) {
      mode_ = root->mode_;
      camera_ = root->camera_;
      SetOverlay(mode_ == RenderMode::ScreenSpaceOverlay);
    }
  }
}

void Canvas::FollowCamera() {
  if (!isRootCanvas()) return;
  Transform& t = transform();
  if (mode_ == RenderMode::ScreenSpaceCamera) {
    Camera* cam = camera_.get();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    Vec2 ts = cam->targetSize();
    // orthographicSize is half the visible height, so a size of 5 on a target 1000 pixels high
    // gives 10 / 1000 = 0.01 world units per canvas unit. The lower bound of 1 avoids dividing by
    // a zero height.
    float unitsPerPixel = 2 * cam->orthographicSize / std::max(1.f, ts.y);
    t.SetPosition(cam->transform().position());
    t.SetRotation(cam->transform().rotation());
    // Dividing by the parent's scale makes the resulting world scale unitsPerPixel even under a
    // scaled parent.
    Vec2 parentScale = t.parent() ? t.parent()->lossyScale() : Vec2{1, 1};
    t.SetLocalScale({unitsPerPixel / parentScale.x, unitsPerPixel / parentScale.y});
  } else {
    t.SetPosition({kReferenceWidth / 2, kReferenceHeight / 2});
    t.SetRotation(0);
    t.SetLocalScale(1.f);
  }
}

void Canvas::LateUpdate() { FollowCamera(); }

bool Canvas::VisibleTo(const Camera& cam) const {
  if (mode_ != RenderMode::ScreenSpaceCamera) return false;
  const Camera* mine = camera_.get();
  if (!mine) mine = Camera::main();
  return mine == &cam;
}

// Only canvases that draw for themselves are listed; nested ones without their own sorting are
// covered by their drawing canvas. Camera depth and sorting layer are compared between camera
// canvases only, so overlays go straight to sortingOrder. The raycast relies on this order to put
// the front hit first.
std::vector<Canvas*> Canvas::TopmostFirst() {
  std::vector<Canvas*> out;
  for (Canvas* c : LiveCanvases())
    if (c->gameObject().activeInHierarchy() && c->enabled() && c->drawingCanvas() == c && !c->gameObject().destroyPending())
      out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->overlay(), bo = b->overlay();
    if (ao != bo) return ao;  // overlays are above every camera
    if (!ao) {
      float da = a->worldCamera() ? a->worldCamera()->depth : 0, db = b->worldCamera() ? b->worldCamera()->depth : 0;
      if (da != db) return da > db;
      if (a->sortingLayerValue() != b->sortingLayerValue()) return a->sortingLayerValue() > b->sortingLayerValue();
    }
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->submissionIndex() > b->submissionIndex();  // drawn later, so on top
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing walk
// ---------------------------------------------------------------------------------------------
namespace {

// Groups multiply, so 0.5 from above and a group at 0.5 give 0.25. One with ignoreParentGroups
// discards what has gathered so far and gives its own 0.5.
float GroupAlpha(GameObject& g, float alpha) {
  for (auto* cg : g.GetComponents<CanvasGroup>()) {
    if (!cg->enabled()) continue;
    alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
  }
  return alpha;
}

bool IsSeparateCanvas(GameObject& g, const GameObject& root) {
  if (&g == &root) return false;
  Canvas* c = g.GetComponent<Canvas>();
  return c && c->enabled() && c->overrideSorting;
}

void DrawNode(GameObject& g, const GameObject& root, DrawList& list, float alpha) {
  if (!g.activeInHierarchy() || g.destroyPending()) return;
  if (IsSeparateCanvas(g, root)) return;
  alpha = GroupAlpha(g, alpha);
  if (alpha <= 0.002f) return;
  // Count what this node pushes, so the pops at the end match exactly and siblings start from an
  // unchanged list.
  int pushedT = 0, pushedC = 0;
  if (auto* sel = g.GetComponent<Selectable>()) {
    float s = sel->visualScale();
    if (s != 1.f)
      if (auto* rt = g.GetComponent<RectTransform>()) {
        Vec2 c = g.transform().TransformPoint(rt->rect().center());
        // Scales about the rectangle's centre: shift it to the origin, scale, shift back. With the
        // centre at x = 100 and s = 0.9, a point at 110 lands on 109. It stays pushed for the
        // children, so a button's caption scales along.
        list.PushTransform(Affine2::Translation(c) * Affine2::Scale({s, s}) * Affine2::Translation(-c));
        ++pushedT;
      }
  }
  if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled())
    if (auto* rt = g.GetComponent<RectTransform>()) {
      // The transform is needed only while the clip is set, so that the clip follows the object's
      // position and rotation. It is popped at once; the clip itself stays until the children are
      // drawn.
      list.PushTransform(Affine2::Of(g.transform()));
      list.PushClip(rt->rect());
      list.PopTransform();
      ++pushedC;
    }
  UiDrawContext ctx{list, alpha};
  // The list is gathered once and used on both sides of the children, so the same drawables get
  // both calls.
  std::vector<UiDrawable*> drawables;
  g.ForEachComponentOfType<UiDrawable>([](UiDrawable& d, Component& c, void* out) {
    if (c.enabled()) static_cast<std::vector<UiDrawable*>*>(out)->push_back(&d);
    return true;
  }, &drawables);
  for (UiDrawable* d : drawables) d->DrawUi(ctx);
  for (Transform* ch : g.transform().children()) DrawNode(ch->gameObject(), root, list, alpha);
  for (UiDrawable* d : drawables) d->DrawUiAfterChildren(ctx);
  while (pushedC--) list.PopClip();
  while (pushedT--) list.PopTransform();
}

}  // namespace

void Canvas::Draw(DrawList& list) {
  if (drawingCanvas() != this) return;  // drawn by its parent canvas
  if (mode_ == RenderMode::ScreenSpaceCamera && isRootCanvas()) FollowCamera();
  list.SetSpace(overlay() ? DrawList::Space::Screen : DrawList::Space::World);
  // a nested canvas with its own sorting starts from its parents' group alpha
  float alpha = 1;
  // Collected from the parent upwards but applied from the top down, because ignoreParentGroups
  // must override only what lies above it. A group at 0.5 over an ignoring one at 0.8 gives 0.8;
  // the other way round it would give 0.4.
  std::vector<GameObject*> chain;
  for (Transform* p = transform().parent(); p; p = p->parent()) chain.push_back(&p->gameObject());
  for (auto i = chain.rbegin(); i != chain.rend(); ++i) alpha = GroupAlpha(**i, alpha);
  // Passing this object as root too keeps IsSeparateCanvas from stopping at the very canvas being
  // drawn. DrawNode adds this object's own groups, so the chain above leaves them out.
  DrawNode(gameObject(), gameObject(), list, alpha);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] raycast walk
// ---------------------------------------------------------------------------------------------
namespace detail {
namespace {

struct HitWalk {
  Vec2 screen;
  Vec2 world;  // on the canvas plane
  std::vector<GameObject*> hits;  // in drawing order
};

// One enabled group with blocksRaycasts off is enough to take the object and everything below it
// out of the hit walk.
bool BlocksRaycasts(GameObject& g) {
  for (auto* cg : g.GetComponents<CanvasGroup>())
    if (cg->enabled() && !cg->blocksRaycasts) return false;
  return true;
}

void HitNode(GameObject& g, const GameObject& root, HitWalk& w) {
  if (!g.activeInHierarchy() || g.destroyPending()) return;
  if (IsSeparateCanvas(g, root)) return;
  if (!BlocksRaycasts(g)) return;
  // Outside the mask nothing is drawn, so neither this object nor its descendants may be hit
  // there.
  if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled())
    if (auto* rt = g.GetComponent<RectTransform>(); rt && !rt->ContainsWorldPoint(w.world)) return;
  struct Probe {
    Vec2 world;
    bool hit = false;
  } probe{w.world};
  g.ForEachComponentOfType<Graphic>([](Graphic& gr, Component&, void* p) {
    auto* pr = static_cast<Probe*>(p);
    pr->hit = gr.enabled() && gr.raycastTarget && gr.HitTest(pr->world);
    // Returning false ends the search at the first hit; going on would let a later graphic's miss
    // overwrite it.
    return !pr->hit;
  }, &probe);
  if (probe.hit) w.hits.push_back(&g);
  for (Transform* ch : g.transform().children()) HitNode(ch->gameObject(), root, w);
}

// True when a group above the canvas turns raycasts off, which means the canvas is to be skipped.
// A nested canvas with its own sorting is walked from its own object, so HitNode would not see
// those groups.
bool AncestorsBlock(const Canvas& c) {
  for (Transform* p = c.transform().parent(); p; p = p->parent())
    if (!BlocksRaycasts(p->gameObject())) return true;
  return false;
}

}  // namespace

std::vector<GameObject*> RaycastAllCanvases(Vec2 screen) {
  std::vector<GameObject*> out;
  for (Canvas* c : Canvas::TopmostFirst()) {
    if (AncestorsBlock(*c)) continue;
    HitWalk w;
    w.screen = screen;
    w.world = screen;
    if (c->renderMode() == RenderMode::ScreenSpaceCamera) {
      // Pointer events are handled in Update, before LateUpdate has placed the canvas, so it is
      // brought to the camera's current position before the point is tested.
      c->FollowCamera();
      Camera* cam = c->worldCamera() ? c->worldCamera() : Camera::main();
      if (!cam) continue;
      w.world = cam->ScreenToWorldPoint(screen);
    }
    HitNode(c->gameObject(), c->gameObject(), w);
    // Parents are recorded before their children and earlier siblings before later ones, so
    // reading backwards puts what was drawn last, and so lies on top, first.
    for (auto i = w.hits.rbegin(); i != w.hits.rend(); ++i) out.push_back(*i);
  }
  return out;
}

}  // namespace detail
}  // namespace eng

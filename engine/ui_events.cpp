// The pointer event system: per-pointer press, click and drag state, handler lookup up the
// hierarchy, keyboard focus, and the per-frame driver that feeds it from engine/input.h.
//
// [SECTION] delivery   [SECTION] pointers   [SECTION] queries   [SECTION] driver
#include <map>

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "engine/detail/ui_detail.h"

namespace eng {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] delivery
// ---------------------------------------------------------------------------------------------
using Method = void (PointerHandler::*)(PointerEventData&);

// Offers the event to every handler on g; true when at least one took it.
bool DeliverTo(GameObject* g, PointerEventData& e, Method m) {
  if (!g || !g->activeInHierarchy() || g->destroyPending()) return false;
  // the handler pointer is good for as long as the handle to its component is
  std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
  g->ForEachComponentOfType<PointerHandler>([](PointerHandler& h, Component& c, void* out) {
    static_cast<std::vector<std::pair<Ref<Component>, PointerHandler*>>*>(out)->emplace_back(&c, &h);
    return true;
  }, &handlers);
  bool taken = false;
  for (auto& [r, h] : handlers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    e.ClearPass();
    (h->*m)(e);
    if (!e.passed()) taken = true;
  }
  e.ClearPass();
  return taken;
}

// From `start` up through its parents: the first object that takes the event.
GameObject* Bubble(GameObject* start, PointerEventData& e, Method m) {
  Ref<GameObject> cur(start);
  while (GameObject* g = cur.get()) {
    Transform* parent = g->transform().parent();
    Ref<GameObject> up(parent ? &parent->gameObject() : nullptr);
    if (DeliverTo(g, e, m)) return cur.get();
    cur = up;
  }
  return nullptr;
}

bool Within(GameObject* g, GameObject* ancestor) {
  return g && ancestor && (g == ancestor || g->transform().IsChildOf(&ancestor->transform()));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] pointers
// ---------------------------------------------------------------------------------------------
struct PointerState {
  bool down = false;
  bool dragProbed = false;  // the drag was offered once the threshold was crossed
  PointerEventData data;
};
std::map<int, PointerState>& Pointers() {
  static std::map<int, PointerState> p;
  return p;
}
// A press or drag whose object was hidden or destroyed lets go: nothing more reaches that
// object from this press (not even once it shows again), no click follows, and no other
// object takes the drag over.
bool Gone(const Ref<GameObject>& r) {
  GameObject* g = r.get();
  return !g || !g->activeInHierarchy() || g->destroyPending();
}
void DropLostTargets(PointerState& st) {
  PointerEventData& e = st.data;
  if (e.dragging && Gone(e.pointerDrag)) {
    e.dragging = false;
    e.pointerDrag = nullptr;
    e.eligibleForClick = false;
    st.dragProbed = true;
  }
  if (e.pointerPress && Gone(e.pointerPress)) {
    e.pointerPress = nullptr;
    e.eligibleForClick = false;
  }
}
void DropLostTargets() {
  for (auto& [id, st] : Pointers())
    if (st.down) DropLostTargets(st);
}

Ref<GameObject> g_selected;
Vec2 g_mouse{-1, -1};
bool g_readsInput = true;

}  // namespace

namespace EventSystem {

void PointerDown(int id, Vec2 screen) {
  PointerState& st = Pointers()[id];
  if (st.down) PointerUp(id, screen);
  PointerState& s = Pointers()[id];
  s = PointerState{};
  s.down = true;
  PointerEventData& e = s.data;
  e.pointerId = id;
  e.position = screen;
  e.pressPosition = screen;
  e.eligibleForClick = true;
  GameObject* hit = RaycastTop(screen);
  e.pointerCurrentRaycast = hit;
  e.rawPointerPress = hit;
  if (id == 0) g_mouse = screen;
  // pressing anywhere else ends the edit of a focused field
  if (GameObject* sel = g_selected.get(); sel && !Within(hit, sel))
    if (auto* f = sel->GetComponent<InputField>()) f->DeactivateInputField();
  if (!hit) return;
  GameObject* press = Bubble(hit, e, &PointerHandler::OnPointerDown);
  Pointers()[id].data.pointerPress = press;
}

void PointerMove(int id, Vec2 screen) {
  if (id == 0) g_mouse = screen;
  auto it = Pointers().find(id);
  if (it == Pointers().end() || !it->second.down) return;
  DropLostTargets(it->second);
  PointerEventData& e = it->second.data;
  e.delta = screen - e.position;
  e.position = screen;
  e.pointerCurrentRaycast = RaycastTop(screen);
  if (!e.dragging && !it->second.dragProbed && (screen - e.pressPosition).magnitude() >= kDragThreshold) {
    it->second.dragProbed = true;
    GameObject* target = nullptr;
    Ref<GameObject> cur = e.rawPointerPress;
    while (GameObject* g = cur.get()) {
      Transform* parent = g->transform().parent();
      Ref<GameObject> up(parent ? &parent->gameObject() : nullptr);
      if (DeliverTo(g, e, &PointerHandler::OnBeginDrag)) {
        target = g;
        e.dragging = true;
        e.pointerDrag = g;
        DeliverTo(g, e, &PointerHandler::OnDrag);
        break;
      }
      if (!cur) break;
      if (DeliverTo(g, e, &PointerHandler::OnDrag)) {  // handles dragging without a beginning
        target = g;
        e.dragging = true;
        e.pointerDrag = g;
        break;
      }
      cur = up;
    }
    auto again = Pointers().find(id);
    if (again == Pointers().end()) return;
    PointerEventData& d = again->second.data;
    if (target && d.pointerPress.get() != target) {
      // the drag takes the pointer: the pressed object is released without a click
      GameObject* press = d.pointerPress.get();
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      if (press) DeliverTo(press, d, &PointerHandler::OnPointerUp);
    }
    return;
  }
  if (e.dragging) DeliverTo(e.pointerDrag.get(), e, &PointerHandler::OnDrag);
}

void PointerUp(int id, Vec2 screen) {
  auto it = Pointers().find(id);
  if (it == Pointers().end() || !it->second.down) return;
  if (id == 0) g_mouse = screen;
  DropLostTargets(it->second);
  PointerEventData e = it->second.data;  // handlers may start a new press on this pointer
  Pointers().erase(it);
  e.delta = screen - e.position;
  e.position = screen;
  GameObject* hit = RaycastTop(screen);
  e.pointerCurrentRaycast = hit;
  GameObject* press = e.pointerPress.get();
  if (press) DeliverTo(press, e, &PointerHandler::OnPointerUp);
  if (e.eligibleForClick) {
    // the click goes to the nearest click handler above the pressed target that lies under the
    // release too, but never above the object that took the press
    Ref<GameObject> cur = e.rawPointerPress;
    while (GameObject* g = cur.get()) {
      Transform* parent = g->transform().parent();
      Ref<GameObject> up(parent ? &parent->gameObject() : nullptr);
      if (Within(hit, g) && DeliverTo(g, e, &PointerHandler::OnPointerClick)) break;
      if (g == press) break;
      cur = up;
    }
  }
  if (e.dragging) DeliverTo(e.pointerDrag.get(), e, &PointerHandler::OnEndDrag);
}

void Scroll(Vec2 screen, float steps) {
  if (steps == 0) return;
  GameObject* hit = RaycastTop(screen);
  if (!hit) return;
  PointerEventData e;
  e.position = screen;
  e.scrollDelta = steps;
  e.pointerCurrentRaycast = hit;
  Bubble(hit, e, &PointerHandler::OnScroll);
}

void CancelAll() {
  std::vector<std::pair<int, Vec2>> downs;
  for (auto& [id, st] : Pointers())
    if (st.down) downs.emplace_back(id, st.data.position);
  for (auto& [id, pos] : downs) {
    auto it = Pointers().find(id);
    if (it != Pointers().end()) it->second.data.eligibleForClick = false;
    PointerUp(id, pos);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] queries
// ---------------------------------------------------------------------------------------------
std::vector<GameObject*> RaycastAll(Vec2 screen) { return detail::RaycastAllCanvases(screen); }

GameObject* RaycastTop(Vec2 screen) {
  auto all = detail::RaycastAllCanvases(screen);
  return all.empty() ? nullptr : all.front();
}

bool IsPointerOverGameObject(int id) {
  for (auto& [pid, st] : Pointers())
    if (st.down && (id < 0 || id == pid) && RaycastTop(st.data.position)) return true;
  if ((id < 0 || id == 0) && g_mouse.x >= 0) return RaycastTop(g_mouse) != nullptr;
  return false;
}

GameObject* currentSelectedGameObject() { return g_selected.get(); }
void SetSelectedGameObject(GameObject* g) {
  GameObject* old = g_selected.get();
  if (old == g) return;
  g_selected = g;
  if (old)
    if (auto* f = old->GetComponent<InputField>(); f && f->isFocused()) f->DeactivateInputField();
}

void SetReadsInput(bool on) { g_readsInput = on; }

}  // namespace EventSystem

// ---------------------------------------------------------------------------------------------
// [SECTION] driver
// ---------------------------------------------------------------------------------------------
namespace {

// Feeds the event system from the frame's input, in the Update phase.
class EventSystemDriver : public Component {
 public:
  void Update() override {
    DropLostTargets();
    if (!g_readsInput) return;
    // every press and release in the order it came, so a tap shorter than a frame still clicks
    const std::vector<PointerEvent> changes = Input::pointerEvents();  // handlers may reset input
    for (const PointerEvent& c : changes) {
      switch (c.phase) {
        case TouchPhase::Began: EventSystem::PointerDown(c.id, c.position); break;
        case TouchPhase::Moved: EventSystem::PointerMove(c.id, c.position); break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: EventSystem::PointerUp(c.id, c.position); break;
      }
    }
    if (Input::touchCount() == 0) g_mouse = Input::mousePosition();
    if (float s = Input::mouseScrollDelta(); s != 0) EventSystem::Scroll(Input::mousePosition(), s);
  }
  void OnApplicationFocus(bool focused) override {
    if (!focused) EventSystem::CancelAll();
  }
  void OnDestroy() override {
    // the world is going: forget every pointer without delivering anything
    Pointers().clear();
    g_selected.reset();
    g_mouse = {-1, -1};
  }
};

Ref<EventSystemDriver> g_driver;

}  // namespace

void EventSystem::Ensure() {
  if (g_driver) return;
  GameObject* g = CreateGameObject("[EventSystem]");
  DontDestroyOnLoad(g);
  g_driver = g->AddComponent<EventSystemDriver>();
}

}  // namespace eng

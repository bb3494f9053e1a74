// The fight's small support components: the experience bar's level numbers, particle order
// under a canvas, the flying star and the animator hand-over.
#include <string>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "fight/fight_tables.h"
#include "fight/hero_controller.h"
#include "monsters/monster_health.h"

// ---- Expbang --------------------------------------------------------------------------------
void Expbang::Awake() {
  // The first instance stays registered. A later one removes only its own component, not the game
  // object it sits on.
  if (_expbang && _expbang.get() != this) {
    eng::Destroy(this);
    return;
  }
  _expbang = this;
}

void Expbang::OnDestroy() {
  // A rejected duplicate is destroyed too, so the reference is cleared only by the instance that
  // holds it.
  if (_expbang.get() == this) _expbang.reset();
}

// Shows level i with the next two levels and up to two earlier ones. For i = 2 the texts read 2, 3
// and 4, with 1 behind them and image_2 hidden; from i = 3 both earlier levels show.
void Expbang::ShowLevelText(int i) {
  const auto set = [](const eng::Ref<eng::Text>& t, int v) {
    if (eng::Text* text = t.get()) text->text = std::to_string(v);
  };
  const auto show = [](const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* o = g.get()) o->SetActive(on);
  };
  set(Textmain, i);
  set(Textmain1, i + 1);
  set(Textmain2, i + 2);
  show(image_1, i >= 2);
  if (i >= 2) set(Textmain_1, i - 1);
  show(image_2, i >= 3);
  if (i >= 3) set(Textmain_2, i - 2);
}

// ---- liziFLY --------------------------------------------------------------------------------
void liziFLY::Start() {
  eng::Canvas* canvas = nullptr;
  // The search begins at the parent and ends at the nearest canvas, so a canvas on this object
  // itself is not considered.
  for (eng::Transform* t = transform().parent(); t && !canvas; t = t->parent())
    canvas = t->gameObject().GetComponent<eng::Canvas>();
  if (!canvas) {
    eng::Log::Error("没有在 " + gameObject().name + " 找到父节点里的Canvas");
    // Leaves ready_ false, which keeps Update from applying an order that was not worked out.
    return;
  }
  // One above the canvas, so under a canvas of order 5 the particles are drawn at 6.
  order = canvas->sortingOrder + 1;
  renderArray.clear();
  for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>(true))
    if (!dynamic_cast<eng::Canvas*>(r)) renderArray.push_back(r);
  if (renderArray.empty()) {
    eng::Log::Info("没有找到 " + gameObject().name + " 下的Renderer");
    // With nothing to sort, equal values keep Update from calling ApplyOrder.
    lastorder = order;
  } else {
    ApplyOrder();
  }
  ready_ = true;
}

void liziFLY::ApplyOrder() {
  for (const auto& r : renderArray)
    if (eng::Renderer* rr = r.get()) rr->sortingOrder = order;
  if (!renderArray.empty())
    if (eng::Renderer* first = renderArray.front().get()) lastorder = first->sortingOrder;
}

void liziFLY::Update() {
  // A new value written to order while running reaches the renderers here, at the next Update.
  if (ready_ && order != lastorder) ApplyOrder();
}

// ---- LIZIStar -------------------------------------------------------------------------------
void LIZIStar::Start() { eng::Destroy(gameObject(), kLifetime); }

void LIZIStar::Update() {
  // kStep is a distance for each Update call, not for each second. MoveTowards stops on v2 instead
  // of passing it.
  transform().SetPosition(eng::Vec2::MoveTowards(transform().position(), v2, kStep));
}

// ---- cced, cced2 ----------------------------------------------------------------------------
namespace {

std::vector<cced::Receiver>& BodyReceivers() {
  // Built on first use, so AddReceiver can be called from another file's static initialiser. The
  // built-in receivers stay ahead of the added ones.
  static std::vector<cced::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonHP*>(&c);
        if (m) m->myAnim = a;
        return m != nullptr;
      },
      [](eng::Component& c, eng::Animator* a) {
        auto* h = dynamic_cast<Hero_controller*>(&c);
        if (h) h->myAnimator = a;
        return h != nullptr;
      },
  };
  return r;
}

std::vector<cced::Receiver>& SecondReceivers() {
  static std::vector<cced::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonHP*>(&c);
        if (m) m->myAnim2 = a;
        return m != nullptr;
      },
  };
  return r;
}

// Each receiver takes the animator for the nearest component it accepts, from `self` up.
void HandOver(eng::Component& self, const std::vector<cced::Receiver>& receivers) {
  eng::Animator* anim = self.gameObject().GetComponent<eng::Animator>();
  // Every receiver gets its own search, so one animator can reach both a monster and a companion
  // above it. A receiver must return false for a component it does not take, because true ends its
  // search.
  for (const cced::Receiver& take : receivers) {
    bool done = false;
    for (eng::Transform* t = &self.transform(); t && !done; t = t->parent())
      for (const auto& c : t->gameObject().components())
        if (!done && take(*c, anim)) done = true;
  }
}

}  // namespace

// Reaches only the objects whose Awake runs after this call.
void cced::AddReceiver(Receiver r) { BodyReceivers().push_back(std::move(r)); }
void cced::Awake() { HandOver(*this, BodyReceivers()); }
void cced2::AddReceiver(Receiver r) { SecondReceivers().push_back(std::move(r)); }
void cced2::Awake() { HandOver(*this, SecondReceivers()); }

/*
 * Keeps particle renderers one sorting step above the nearest canvas among an object's ancestors,
 * and moves a star towards a point for its short life. Start finds the canvas, gathers the
 * renderers below the object and applies the order. After that, changing `order` is enough: Update
 * sees it differ from `lastorder` and writes it out again.
 */
#include "ui/kit/canvas_particles.h"

#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"

// ---- CanvasParticleLayer --------------------------------------------------------------------------------
void CanvasParticleLayer::Start() {
  eng::Canvas* canvas = nullptr;
  for (eng::Transform* t = transform().parent(); t && !canvas; t = t->parent())
    canvas = t->gameObject().GetComponent<eng::Canvas>();
  // `ready_` is still false on this return, so Update leaves the renderers alone.
  if (!canvas) {
    eng::Log::Error("没有在 " + gameObject().name + " 找到父节点里的Canvas");
    return;
  }
  order = canvas->sortingOrder + 1;
  renderArray.clear();
  for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>(true))
    if (!dynamic_cast<eng::Canvas*>(r)) renderArray.push_back(r);
  if (renderArray.empty()) {
    eng::Log::Info("没有找到 " + gameObject().name + " 下的Renderer");
    lastorder = order;
  } else {
    ApplyOrder();
  }
  ready_ = true;
}

void CanvasParticleLayer::ApplyOrder() {
  for (const auto& r : renderArray)
    if (eng::Renderer* rr = r.get()) rr->sortingOrder = order;
  if (!renderArray.empty())
    if (eng::Renderer* first = renderArray.front().get()) lastorder = first->sortingOrder;
}

void CanvasParticleLayer::Update() {
  if (ready_ && order != lastorder) ApplyOrder();
}

// ---- FlyingStar -------------------------------------------------------------------------------
void FlyingStar::Start() { eng::Destroy(gameObject(), kLifetime); }

void FlyingStar::Update() {
  transform().SetPosition(eng::Vec2::MoveTowards(transform().position(), v2, kStep));
}

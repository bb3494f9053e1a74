/*
 * Plays short-lived effects over the interface or in the world. An effect whose root has a
 * RectTransform goes on a shared effect canvas and is positioned in screen points; another is
 * positioned in world points. The effect's tween is also its lifetime: completion destroys the
 * object and, for a flight between two elements, runs the caller's action. A separate helper turns
 * Unix seconds into local time.
 */
#include "framework/vfx_util.h"

#include <cmath>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/overlay_order.h"

using namespace eng;

// [SECTION] points   [SECTION] effects   [SECTION] dates

// ---------------------------------------------------------------------------------------------
// [SECTION] points
// ---------------------------------------------------------------------------------------------
bool TransformExtend::IsOverlayElement(const Transform& element) {
  Canvas* canvas = element.gameObject().GetComponentInParent<Canvas>();
  return canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
}

Vec2 TransformExtend::GetScreenPoint(const Transform& element, const Camera* camera) {
  if (IsOverlayElement(element)) return element.position();  // overlay positions are screen points
  if (!camera) camera = Camera::main();
  return camera ? camera->WorldToScreenPoint(element.position()) : element.position();
}

// Goes through the screen point even for world elements, with one camera for both conversions so
// that they match.
Vec2 TransformExtend::GetUIWorldPoint(const Transform& element, const Camera* camera) {
  if (!camera) camera = Camera::main();
  if (!camera) return element.position();
  return camera->ScreenToWorldPoint(GetScreenPoint(element, camera));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] effects
// ---------------------------------------------------------------------------------------------
namespace {
Ref<GameObject> g_layer;

// Puts a new effect where it plays: interface effects in the effect canvas at a screen point,
// world effects at the world point.
void Place(GameObject& fx, Vec2 screen, Vec2 world) {
  if (fx.GetComponent<RectTransform>()) {
    fx.transform().SetParent(VFXUtil::EffectLayer(), false);
    // Set after the parent, so the effect ends at this screen point whatever reparenting did to
    // its position.
    fx.transform().SetPosition(screen);
  } else {
    fx.transform().SetPosition(world);
  }
}

// Multiplies the scale the effect already has: a child at 0.5 with scale 2 ends at 1. An effect
// with no child is scaled at its root.
void ScaleFirstChild(GameObject& fx, float scale) {
  if (scale == 1) return;
  Transform& t = fx.transform().childCount() > 0 ? *fx.transform().GetChild(0) : fx.transform();
  t.SetLocalScale(t.localScale() * scale);
}
}  // namespace

Transform* VFXUtil::EffectLayer() {
  if (!g_layer) {
    Canvas* c = Ui::CreateCanvas("VFXCanvas", framework::overlay::kVfxSortingOrder);
    DontDestroyOnLoad(&c->gameObject());
    g_layer = &c->gameObject();
  }
  return &g_layer->transform();
}

GameObject* VFXUtil::PlayOnceVFX(const std::string& effectPath, Transform* element, float duration, Vec2 offset,
                                 float scale) {
  GameObject* fx = Instantiate(effectPath);
  if (!fx) return nullptr;
  if (element) {
    // The same offset counts as screen units for an interface effect and as world units for a
    // world effect.
    Place(*fx, TransformExtend::GetScreenPoint(*element) + offset, TransformExtend::GetUIWorldPoint(*element) + offset);
  }
  // Must come before the tween, whose target is the root's current scale: a childless effect
  // scaled afterwards would be pulled back to its old size.
  ScaleFirstChild(*fx, scale);
  Ref<GameObject> ref(fx);
  // the scale tween is the effect's lifetime (on real time, so it also plays over a paused game)
  DOScale(fx->transform(), fx->transform().localScale(), std::max(0.f, duration))
      .SetUpdate(true)
      .OnComplete([ref] {
        if (ref) Destroy(ref.get());
      });
  return fx;
}

// The action runs on each path: at once when an end or the effect is missing, otherwise on
// arrival. A null result therefore means it has already run.
GameObject* VFXUtil::PlayOnceVFX(const std::string& effectPath, const std::string& startPath,
                                 const std::string& destPath, float speed, float scale, std::function<void()> action) {
  GameObject* start = Find(startPath);
  GameObject* dest = Find(destPath);
  if (!start || !dest) {
    Log::Error("The effect " + effectPath + " has no " + (start ? "destination " + destPath : "start " + startPath));
    if (action) action();  // the payout it decorates still happens
    return nullptr;
  }
  GameObject* fx = Instantiate(effectPath);
  if (!fx) {
    if (action) action();
    return nullptr;
  }
  // Both ends are taken in the space the effect moves in, so speed means screen units or world
  // units per second.
  const bool ui = fx->GetComponent<RectTransform>() != nullptr;
  const Vec2 from = ui ? TransformExtend::GetScreenPoint(start->transform()) : TransformExtend::GetUIWorldPoint(start->transform());
  const Vec2 to = ui ? TransformExtend::GetScreenPoint(dest->transform()) : TransformExtend::GetUIWorldPoint(dest->transform());
  Place(*fx, from, from);
  ScaleFirstChild(*fx, scale);
  // A distance of 600 at speed 300 takes 2 seconds.
  const float distance = Vec2::Distance(from, to);
  // a speed of zero or less arrives at once rather than never
  const float seconds = speed > 0 ? distance / speed : 0;
  Ref<GameObject> ref(fx);
  DOMove(fx->transform(), to, seconds).SetUpdate(true).SetEase(Ease::Linear).OnComplete([ref, action] {
    if (ref) Destroy(ref.get());
    if (action) action();
  });
  return fx;
}

// Scale comes before speed here but after it in PlayOnceVFX; both are floats, so a swap would
// still compile.
GameObject* VFXUtil::PlayStar(const std::string& startPath, const std::string& destPath, float scale, float speed,
                              std::function<void()> action) {
  return PlayOnceVFX(kStarTemplate, startPath, destPath, speed, scale, std::move(action));
}

GameObject* VFXUtil::PlayJewel(const std::string& startPath, const std::string& destPath, float scale, float speed,
                               std::function<void()> action) {
  return PlayOnceVFX(kJewelTemplate, startPath, destPath, speed, scale, std::move(action));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] dates
// ---------------------------------------------------------------------------------------------
std::tm DateTimeExtend::UnixTimeStamp2DateTime(int64_t seconds) {
  const std::time_t when = std::time_t(seconds);
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

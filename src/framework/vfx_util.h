// Small helpers: one-shot screen effects (stars and jewels flying from a payout to the
// currency bar), the world point under an interface element, and Unix time stamps as local
// dates.
//
// Effects whose template root is an interface element (a RectTransform) play in the HUD's own
// effect canvas above every screen, placed at screen points in reference pixels; effects
// without one play in the world at world points. The star and jewel are interface effects, so
// their speeds are reference pixels per second.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Camera;
}

class VFXUtil {
 public:
  static constexpr const char* kStarTemplate = "Prefab/VFX/star";
  static constexpr const char* kJewelTemplate = "Prefab/VFX/jewel";
  // Flying speed of stars and jewels, reference pixels per second.
  static constexpr float MOVE_SPEED = 1600;

  // Plays an effect over an element for `duration` seconds, shifted by offset (reference pixels
  // for interface effects, world units for world effects); scale sizes its first child.
  static eng::GameObject* PlayOnceVFX(const std::string& effectPath, eng::Transform* element, float duration,
                                      eng::Vec2 offset = {}, float scale = 1);
  // Flies an effect in a straight line from the object at startPath to the object at destPath
  // (paths in the scene) at speed; then removes it and calls action. When an end cannot be
  // found the error names the path and action runs at once.
  static eng::GameObject* PlayOnceVFX(const std::string& effectPath, const std::string& startPath,
                                      const std::string& destPath, float speed, float scale,
                                      std::function<void()> action);
  static eng::GameObject* PlayStar(const std::string& startPath, const std::string& destPath, float scale = 1,
                                   float speed = MOVE_SPEED, std::function<void()> action = {});
  static eng::GameObject* PlayJewel(const std::string& startPath, const std::string& destPath, float scale = 1,
                                    float speed = MOVE_SPEED, std::function<void()> action = {});
  // The overlay canvas interface effects play in (made on first use, kept across scenes).
  static eng::Transform* EffectLayer();
};

class TransformExtend {
 public:
  // The world point under an element: for an element of a screen-overlay canvas, the world
  // point its screen position shows through the camera; for a world object or an element of a
  // camera canvas, its own world position. camera: the main camera when none is given.
  static eng::Vec2 GetUIWorldPoint(const eng::Transform& element, const eng::Camera* camera = nullptr);
  // The same for an element that may be missing (no element: the origin).
  static eng::Vec2 GetUIWorldPoint(const eng::Transform* element, const eng::Camera* camera = nullptr) {
    return element ? GetUIWorldPoint(*element, camera) : eng::Vec2{};
  }
  // The element's point on the screen (reference pixels).
  static eng::Vec2 GetScreenPoint(const eng::Transform& element, const eng::Camera* camera = nullptr);
  // Whether the element belongs to a screen-overlay canvas.
  static bool IsOverlayElement(const eng::Transform& element);
};

class DateTimeExtend {
 public:
  // The local date and time of a Unix time stamp (seconds since 1970-01-01 00:00 UTC).
  static std::tm UnixTimeStamp2DateTime(int64_t seconds);
};

// The looks of the two effects, registered by the HUD (ui/kit/vfx_templates.cpp).
namespace framework::hud {
void BuildStarEffect(eng::GameObject& root);
void BuildJewelEffect(eng::GameObject& root);
}

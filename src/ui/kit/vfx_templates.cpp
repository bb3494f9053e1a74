// The looks of the flying star and jewel (VFXUtil::kStarTemplate, kJewelTemplate).
#include <cmath>

#include "engine/render.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "framework/vfx_util.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {
// Turns and twinkles an effect's picture on real time.
class Twinkle : public Component {
 public:
  float spin = 240;  // degrees per second
  Ref<Image> glow;
  void Update() override {
    transform().Rotate(-spin * Time::unscaledDeltaTime);
    // The glow's alpha swings between 0.25 and 0.85, a little under three times a second (18
    // radians).
    if (glow) glow->color.a = 0.55f + 0.3f * std::sin(float(Time::unscaledTime) * 18.f);
  }
};

// The root carries only the size, and the picture is a child of it: Twinkle sits on that child, so
// its spin leaves the root's own rotation alone. The layers are made back to front, glow, body,
// core.
void BuildFlyer(GameObject& root, Sprite body, Color fill, Color edge, Vec2 size) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  RectTransform* pic = Ui::CreateElement("Picture", &root.transform(), {}, size);
  Image* glow = Ui::CreateImage("Glow", &pic->transform(), {}, size * 2.4f, fill.WithAlpha(0.7f), Sprite::Glow(fill));
  glow->raycastTarget = false;
  Image* shape = Ui::CreateImage("Body", &pic->transform(), {}, size, fill, body.WithOutline(0.07f, edge));
  shape->raycastTarget = false;
  // The highlight repeats the body's shape at 36 %: a 96-unit star gets one of about 35 units,
  // lifted by 4 % of the height.
  Image* core = Ui::CreateImage("Core", &pic->transform(), {0, size.y * 0.04f}, size * 0.36f, Color(1, 1, 1, 0.9f),
                                body);
  core->raycastTarget = false;
  auto* tw = pic->gameObject().AddComponent<Twinkle>();
  tw->glow = glow;
}
}  // namespace

namespace framework::hud {
namespace look = ::ui::hud::look;
void BuildStarEffect(GameObject& root) {
  BuildFlyer(root, look::Star(), look::kGold, look::kGoldDark, {96, 96});
}
void BuildJewelEffect(GameObject& root) {
  BuildFlyer(root, look::Diamond(), look::kDiamond, look::kDiamondDark, {92, 80});
  // Twinkle is on the child "Picture", so the search has to go below the root.
  if (auto* tw = root.GetComponentInChildren<Twinkle>()) tw->spin = 0;  // a gem keeps upright and glints
}
}  // namespace framework::hud

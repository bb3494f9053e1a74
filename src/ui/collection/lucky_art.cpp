/*
 * Turns a picture name into a sprite: the texture under the folder when there is one, otherwise a
 * flat shape picked by the name's pattern. SetImage puts that sprite on an image and, when a flat
 * one stands for a kind, leaves the kind and grade on a BugPicture, which then draws the bug over
 * the image at draw time. Flat and NativeSize test the same name patterns, so a new pattern needs
 * an entry in both.
 */
#include "ui/collection/lucky_art.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "collection/snake_info_manager.h"
#include "engine/time.h"
#include "fight/companion_look.h"

namespace ui::luckyart {
namespace {

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The kind whose icon or merged-form picture `name` is (0: none), and whether it is the merged one.
int KindOfPicture(const std::string& name, bool* merged) {
  // Empty fields are skipped, so an empty name matches no role. The first match wins, and merged
  // is written only then, so callers set it beforehand.
  for (const RoleUnlockData& r : SnakeInfoManager::Instance().GetRoleUnlockDatas()) {
    if (!r.icon.empty() && name == r.icon) { *merged = false; return r.id; }
    if (!r.ronghe.empty() && name == r.ronghe) { *merged = true; return r.id; }
  }
  return 0;
}

int TrailingNumber(const std::string& s) {
  // Walks back over the digits at the end: "framekp_03" stops at "03" and gives 3. A name that
  // ends in no digit gives 0.
  size_t i = s.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  return i < s.size() ? std::atoi(s.c_str() + i) : 0;
}

eng::Sprite Flat(const std::string& name) {
  if (name == "1" || name == "2" || name == "3")
    return eng::Sprite::Circle(GradeColor(std::atoi(name.c_str()))).WithOutline(0.12f, eng::Color::White());
  if (StartsWith(name, "framekp_0"))
    return eng::Sprite::Box(TierColor(TrailingNumber(name)), 0.12f).WithOutline(0.03f, eng::Color::White());
  if (StartsWith(name, "baorht_0"))
    return eng::Sprite::Star(5, 0.5f, TrailingNumber(name) >= 2 ? eng::Color::Hex(0xFFC83D) : eng::Color::Hex(0x9BE7FF))
        .WithOutline(0.06f, eng::Color::White());
  if (StartsWith(name, "LV_")) return eng::Sprite::Box(eng::Color::Hex(0x23303B, 0.85f), 0.5f);
  // a kind's picture: a soft round backdrop (the bug is drawn over it)
  return eng::Sprite::RadialGradient(eng::Color(1, 1, 1, 0.55f), eng::Color(1, 1, 1, 0.0f));
}

}  // namespace

eng::Color TierColor(int tier) {
  switch (tier) {
    case 1: return eng::Color::Hex(0x5DADE2);
    case 2: return eng::Color::Hex(0x58D68D);
    case 3: return eng::Color::Hex(0xAF7AC5);
    // Tier 4 and any number out of range share this colour.
    default: return eng::Color::Hex(0xF5B041);
  }
}

eng::Color GradeColor(int grade) {
  switch (grade) {
    case 1: return eng::Color::Hex(0x2EC4B6);
    case 2: return eng::Color::Hex(0x3A86FF);
    default: return eng::Color::Hex(0xFF9F1C);
  }
}

eng::Sprite Get(const std::string& name) { return eng::Sprite::TextureOr(kFolder + name, Flat(name)); }

eng::Vec2 NativeSize(const std::string& name) {
  eng::Sprite s = Get(name);
  if (s.shape() == eng::Sprite::Shape::Texture) return s.nativeSize() * 100.f;
  if (name == "1" || name == "2" || name == "3") return {46, 46};
  if (StartsWith(name, "framekp_0")) return {300, 400};
  if (StartsWith(name, "baorht_0")) return {70, 70};
  if (StartsWith(name, "LV_")) return {160, 56};
  return {160, 160};
}

void SetImage(eng::Image* image, const std::string& name, bool nativeSize) {
  if (!image) return;
  image->sprite = Get(name);
  if (nativeSize) image->rectTransform().SetSizeDelta(NativeSize(name));
  bool merged = false;
  // A real texture counts as kind 0: the picture is already complete, and a BugPicture left from
  // an earlier flat picture is thereby told to draw nothing.
  const int kind = image->sprite.shape() == eng::Sprite::Shape::Texture ? 0 : KindOfPicture(name, &merged);
  BugPicture* pic = image->gameObject().GetComponent<BugPicture>();
  if (!pic && kind == 0) return;
  if (!pic) pic = image->gameObject().AddComponent<BugPicture>();
  pic->kind = kind;
  pic->grade = merged ? 2 : 1;
}

}  // namespace ui::luckyart

void BugPicture::DrawUi(eng::UiDrawContext& ctx) {
  if (kind <= 0) return;
  auto* img = gameObject().GetComponent<eng::Image>();
  if (img && !img->enabled()) return;
  auto* rt = gameObject().GetComponent<eng::RectTransform>();
  if (!rt) return;
  const eng::Rect r = rt->rect();
  // The shorter side sets the scale, so a 62 by 100 rect gives 100 and the bug keeps its
  // proportions.
  const float s = std::min(r.w, r.h) / 0.62f;
  eng::Color tint = img ? img->color : eng::Color::White();
  tint.a *= ctx.alpha;
  ctx.list.PushTransform(eng::Affine2::Of(transform()) * eng::Affine2::TRS(r.center(), 0, {s, s}));
  fight::bugs::DrawBug(ctx.list, kind, grade, float(eng::Time::realtimeSinceStartup), 0, tint);
  ctx.list.PopTransform();
}

/*
 * Builds the shared shapes and widgets of the interface, and gives template roots a layout that
 * their copies take up again. LayoutRoot stores the rectangle in a KeepLayout and applies it;
 * Awake applies it once more on a copy. The sprite functions return shapes, and the icon, panel,
 * title and button builders stack coloured images of them, later children over earlier ones.
 * Decorative images have raycastTarget turned off, so taps go past them.
 */
#include "ui/kit/flat_look.h"

#include <cmath>
#include <vector>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "ui/kit/ui_style.h"

using namespace eng;

namespace ui::hud {

void KeepLayout::Awake() { Apply(); }

void KeepLayout::Apply() {
  if (auto* rt = GetComponent<RectTransform>()) rt->Set(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

RectTransform* LayoutRoot(GameObject& root, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                          Vec2 sizeDelta) {
  auto* rt = root.GetComponent<RectTransform>();
  if (!rt) rt = root.AddComponent<RectTransform>();
  auto* keep = root.AddComponent<KeepLayout>();
  keep->anchorMin = anchorMin;
  keep->anchorMax = anchorMax;
  keep->pivot = pivot;
  keep->anchoredPosition = anchoredPosition;
  keep->sizeDelta = sizeDelta;
  // The fields are filled after AddComponent, so an Awake that ran inside it would have used the
  // defaults; this call puts the real values on the root.
  keep->Apply();
  return rt;
}

// With the anchors on opposite corners sizeDelta is added to the parent's size, so zero means an
// exact fit.
RectTransform* StretchRoot(GameObject& root) { return LayoutRoot(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }

namespace look {

Sprite Rounded(float radius) { return Ui::RoundedSprite(radius); }

Sprite Heart() {
  // the classic parametric heart, fitted into the unit box
  static const Sprite heart = [] {
    std::vector<Vec2> pts;
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
      const float t = 2 * kPi * float(i) / n;
      const float x = 16 * std::pow(std::sin(t), 3.f);
      const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      // The curve spans x -16 to 16 and y -17 to about 11.9. Adding 2.5 centres it vertically, and
      // the divisors leave a small margin: the bottom tip lands at -14.5 / 31, about -0.47.
      pts.push_back({x / 34.f, (y + 2.5f) / 31.f});
    }
    return Sprite::FreePolygon(pts);
  }();
  return heart;
}

Sprite Coin() { return Sprite::Circle(); }

Sprite Diamond() {
  static const Sprite gem = Sprite::FreePolygon(
      {{-0.5f, 0.18f}, {-0.26f, 0.45f}, {0.26f, 0.45f}, {0.5f, 0.18f}, {0.f, -0.5f}});
  return gem;
}

Sprite Star() { return Sprite::Star(5, 0.48f); }

RectTransform* CoinIcon(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Image* rim = Ui::CreateImage(name, parent, pos, {size, size}, kGoldDark, Coin());
  rim->raycastTarget = false;
  // At size 100 the face is 84 across and raised by 3, which leaves 5 of the rim showing above it
  // and 11 below.
  Image* face = Ui::CreateImage("Face", &rim->transform(), {0, size * 0.03f}, {size * 0.84f, size * 0.84f}, kGold, Coin());
  face->raycastTarget = false;
  Image* mark = Ui::CreateImage("Mark", &face->transform(), {}, {size * 0.42f, size * 0.42f},
                                Color::Hex(0xFFF1B8), Sprite::Star(4, 0.42f));
  mark->raycastTarget = false;
  return &rim->rectTransform();
}

RectTransform* DiamondIcon(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Image* body = Ui::CreateImage(name, parent, pos, {size, size * 0.86f}, kDiamondDark, Diamond());
  body->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &body->transform(), {0, size * 0.04f}, {size * 0.8f, size * 0.68f}, kDiamond,
                                Diamond());
  face->raycastTarget = false;
  Image* shine = Ui::CreateImage("Shine", &face->transform(), {-size * 0.12f, size * 0.14f}, {size * 0.2f, size * 0.12f},
                                 Color(1, 1, 1, 0.85f), Rounded(0.5f));
  shine->raycastTarget = false;
  return &body->rectTransform();
}

Image* Panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color fill, float radius) {
  // Fully transparent: it serves as parent, tap area and return value, so content added to it
  // later draws over the three layers made here.
  Image* shadow = Ui::CreateImage(name, parent, pos, size, Color(0, 0, 0, 0), {});
  Image* drop = Ui::CreateImage("Shadow", &shadow->transform(), {0, -14}, size, Color(0, 0, 0, 0.28f), Rounded(radius));
  drop->raycastTarget = false;
  Image* edge = Ui::CreateImage("Edge", &shadow->transform(), {}, size, kPanelEdge, Rounded(radius));
  edge->raycastTarget = false;
  // The edge shows 7 at each side, 4 above and 14 below, because the face is 18 shorter and raised
  // by 5.
  Image* face = Ui::CreateImage("Face", &shadow->transform(), {0, 5}, {size.x - 14, size.y - 18}, fill, Rounded(radius));
  face->raycastTarget = false;
  shadow->raycastTarget = true;  // the panel takes taps so they do not fall through
  return shadow;
}

Text* Title(Transform* panel, const std::string& text, float width, float y) {
  RectTransform* ribbon = Ui::CreateElement("TitleRibbon", panel, {0, y}, {width, 118});
  // Lip and face are equally tall but 9 apart, so a strip of the darker lip shows along the
  // bottom.
  Image* lip = Ui::CreateImage("Lip", &ribbon->transform(), {0, -6}, {width, 112}, Color::Hex(0xD9652A), Rounded(0.5f));
  lip->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &ribbon->transform(), {0, 3}, {width, 112}, kHeader, Rounded(0.5f));
  face->raycastTarget = false;
  Text* t = Label("Title", &ribbon->transform(), {0, 4}, {width - 40, 100}, text, 56, Color::White());
  ui::uistyle::FitLine(t, width - 40);  // one line in either language
  t->outlineWidth = 3;
  t->outlineColor = Color::Hex(0xB8501C);
  return t;
}

Button* CloseButton(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Button* b = Ui::CreateButton(name, parent, pos, {size, size}, "", Color::Hex(0xEF5350));
  // Done before the cross is made, as its bars are images below the button too and would turn into
  // circles.
  for (Image* img : b->gameObject().GetComponentsInChildren<Image>()) img->sprite = Sprite::Circle();
  Transform* face = b->transform().Find("Face");
  Transform* host = face ? face : &b->transform();
  for (float angle : {45.f, -45.f}) {
    Image* bar = Ui::CreateImage("Cross", host, {}, {size * 0.54f, size * 0.13f}, Color::White(), Rounded(0.5f));
    bar->raycastTarget = false;
    bar->transform().SetLocalRotation(angle);
  }
  return b;
}

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
            Color color, TextAnchor align) {
  Text* t = Ui::CreateText(name, parent, pos, size, text, fontSize, color, align);
  return t;
}

}  // namespace look

}  // namespace ui::hud

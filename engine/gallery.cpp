// The gallery scene "UiGallery": a grid of every sprite shape with its name, text samples in
// both scripts (rich text, outline, shadow, wrapping, alignment), a sorting check, world text
// and a second camera filming a small scene into a texture. The widget rows below the texts
// belong to the UI toolkit.
//
// [SECTION] helpers   [SECTION] shapes   [SECTION] texts   [SECTION] sorting and cameras
#include "engine/gallery.h"

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/detail/ui_gallery.h"

namespace eng::Gallery {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------------------------
// Screen-space labels drawn above the world.
class GalleryLabels : public Renderer {
 public:
  // One text with its look and place. The box starts at its lower left corner and y grows upwards,
  // so a text's top edge is box.y + height.
  struct Label {
    std::string text;
    TextStyle style;
    Rect box;  // reference pixels
  };
  // Filled by the Build functions below while the scene is built, and drawn in that order.
  std::vector<Label> labels;
  GalleryLabels() { SetOverlay(true); }
  // Screen space must be selected before the texts are drawn, because the boxes hold reference
  // pixels and not world units.
  void Draw(DrawList& list) override {
    list.SetSpace(DrawList::Space::Screen);
    for (auto& l : labels) list.DrawText(l.text, l.style, l.box);
  }
};

// Turns its object by speed times the frame's length, so the rate does not depend on the frame
// rate: 45 gives a full turn in 8 seconds, and -60 a turn the other way in 6.
class Spinner : public Component {
 public:
  float speed = 45;  // degrees per second
  void Update() override { transform().Rotate(speed * Time::deltaTime); }
};

// Fades a sprite in and out by its alpha. The cosine swings between -1 and 1, so alpha runs from
// 0.1 to 1.0 and the sprite does not vanish completely; one cycle takes 2π / 3, about 2.1 seconds.
class Pulse : public Component {
 public:
  // Set right after AddComponent; while it is null, Update does nothing.
  SpriteRenderer* target = nullptr;
  void Update() override {
    if (target) target->color.a = 0.55f + 0.45f * std::cos(float(Time::time) * 3.f);
  }
};

// Creates an object with one sprite on it and returns the renderer, so that callers can add
// components or change fields afterwards. The position is local: without a parent it is the world
// position.
SpriteRenderer* AddSprite(const std::string& name, Sprite s, Vec2 pos, Vec2 size, int order = 0,
                          Transform* parent = nullptr) {
  GameObject* g = CreateGameObject(name, parent);
  g->transform().SetLocalPosition(pos);
  auto* r = g->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->size = size;
  r->sortingOrder = order;
  return r;
}

// World units -> reference pixels of the gallery camera (100 pixels per unit, origin centred).
Vec2 Ref(Vec2 w) { return {540 + w.x * 100, 960 + w.y * 100}; }

// Sets the three fields that differ between most samples; outline, shadow and the rest keep
// TextStyle's defaults until the caller changes them.
TextStyle Style(float size, Color c = Color::White(), TextAnchor a = TextAnchor::UpperLeft) {
  TextStyle s;
  s.size = size;
  s.color = c;
  s.alignment = a;
  return s;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shapes
// ---------------------------------------------------------------------------------------------
void BuildShapes(GalleryLabels& labels) {
  const Color red = Color::Hex(0xE53935), orange = Color::Hex(0xFB8C00), blue = Color::Hex(0x1E88E5),
              green = Color::Hex(0x43A047), purple = Color::Hex(0x8E24AA), teal = Color::Hex(0x00897B),
              yellow = Color::Hex(0xFDD835), pink = Color::Hex(0xEC407A);
  // One grid place. The name serves twice, as the label under the shape and, after "Shape ", as
  // the object's name.
  struct Cell {
    const char* name;
    Sprite sprite;
    Vec2 size;
  };
  // Outline of an arrow pointing right, listed counter-clockwise within -0.5 to 0.5 on both axes;
  // the tip is (0.5, 0). The renderer's size stretches it, and the flipped copy at the end uses
  // the same points.
  std::vector<Vec2> arrow = {{-0.5f, -0.15f}, {0.1f, -0.15f}, {0.1f, -0.45f}, {0.5f, 0.f},
                             {0.1f, 0.45f},   {0.1f, 0.15f},  {-0.5f, 0.15f}};
  // The order matters: the index decides the grid place, and the loop below picks two cells by
  // index to animate. A cell inserted in front of them moves both effects to other shapes.
  Cell cells[] = {
      {"Circle 圆形", Sprite::Circle(red), {1.5f, 1.5f}},
      {"Ring 圆环", Sprite::Ring(0.3f, orange), {1.5f, 1.5f}},
      {"Rounded 圆角矩形", Sprite::RoundedBox(0.25f, blue), {1.7f, 1.3f}},
      {"Capsule 胶囊", Sprite::Capsule(green), {1.9f, 0.9f}},
      {"Polygon 多边形", Sprite::Polygon(6, purple), {1.5f, 1.5f}},
      {"Free polygon 箭头", Sprite::FreePolygon(arrow, teal), {1.7f, 1.4f}},
      {"Star 星形", Sprite::Star(5, 0.45f, yellow), {1.6f, 1.6f}},
      {"Linear 线性渐变", Sprite::LinearGradient(pink, purple, 0), {1.5f, 1.4f}},
      {"Radial 径向渐变", Sprite::RadialGradient(Color::White(), blue), {1.5f, 1.5f}},
      {"Glow 柔光", Sprite::Glow(Color::Hex(0x80DEEA)), {1.8f, 1.8f}},
      {"Outline 描边", Sprite::Star(6, 0.55f, orange).WithOutline(0.06f, Color::White()), {1.5f, 1.5f}},
      {"Texture 贴图", Sprite::TextureOr("textures/gallery/sample", Sprite::Box(teal, 0.1f).WithOutline(0.05f, yellow)),
       {1.4f, 1.4f}},
  };
  const float xs[4] = {-3.9f, -1.3f, 1.3f, 3.9f};
  // Rows go down from kCircle in steps of 2.1 units: 7.45, 5.35 and 3.25. The first cell lands
  // exactly on kCircle, where tests read its red pixels.
  const float ys[3] = {kCircle.y, kCircle.y - 2.1f, kCircle.y - 4.2f};
  for (int i = 0; i < 12; ++i) {
    // Fills row by row: i = 6 gives column 2 and row 1, so the star stands at (1.3, 5.35).
    Vec2 p{xs[i % 4], ys[i / 4]};
    SpriteRenderer* r = AddSprite(std::string("Shape ") + cells[i].name, cells[i].sprite, p, cells[i].size);
    // Cell 6 is the star, whose turning is visible; cell 9 below is the glow, which pulses.
    if (i == 6) r->gameObject().AddComponent<Spinner>();
    if (i == 9) r->gameObject().AddComponent<Pulse>()->target = r;
    // The label's top edge lies 0.92 units under the shape's centre. For the circle that is (-3.9,
    // 6.53), or pixel (150, 1613), so its box spans x 20 to 280 and y 1577 to 1613.
    Vec2 lp = Ref({p.x, p.y - 0.92f});
    labels.labels.push_back({cells[i].name, Style(26, Color::Hex(0xECEFF1), TextAnchor::UpperCenter), {lp.x - 130, lp.y - 36, 260, 36}});
  }
  // a flipped copy of the arrow: flipX points it left
  SpriteRenderer* flipped = AddSprite("Shape flipped arrow", Sprite::FreePolygon(arrow, Color::Hex(0x80CBC4)),
                                      {xs[1] - 0.55f, ys[1] - 0.55f}, {0.5f, 0.35f}, 1);
  flipped->flipX = true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] texts
// ---------------------------------------------------------------------------------------------
void BuildTexts(GalleryLabels& labels) {
  // The title's box covers the full 1080 pixel width, so MiddleCenter centres it on the screen.
  TextStyle title = Style(64, Color::White(), TextAnchor::MiddleCenter);
  title.outlineWidth = 3;
  title.outlineColor = Color::Hex(0x263238);
  labels.labels.push_back({"UiGallery 界面展示", title, {0, 1810, 1080, 100}});

  // the left column between the shapes and the widget band
  float left = 30, width = 730, top = 1125;
  // Stacks texts downwards: it measures the wrapped height at the column's width, hangs the box
  // from top, then lowers top by that height plus a 12 pixel gap. A text 50 pixels high at top
  // 1125 fills y 1075 to 1125 and the next starts at 1063. The order of the calls is therefore the
  // order on screen, and a longer text pushes down those after it. Measuring must come before the
  // text is moved into the label.
  auto add = [&](std::string text, TextStyle st, float) {
    float height = Typeset::Measure(text, st, width).y;
    labels.labels.push_back({std::move(text), st, {left, top - height, width, height}});
    top -= height + 12;
  };
  add("中文文本：欢迎来到游戏！金币、钻石与每日签到。", Style(40), 52);
  add("English text: the quick brown fox jumps over the lazy dog.", Style(34, Color::Hex(0xCFD8DC)), 44);
  add("Rich text: <color=yellow>yellow</color>, <color=#FF5252>red #FF5252</color>, "
      "<color=#69F0AE>绿色</color> and <color=cyan>青色 cyan</color>.",
      Style(34), 90);
  TextStyle outlined = Style(44, Color::Hex(0xFFEB3B));
  outlined.outlineWidth = 3;
  outlined.outlineColor = Color::Hex(0xB71C1C);
  add("描边文字 Outlined text", outlined, 56);
  TextStyle shadowed = Style(44, Color::White());
  shadowed.shadow = true;
  shadowed.shadowOffset = {4, -4};
  shadowed.shadowColor = Color(0, 0, 0, 0.8f);
  add("阴影文字 Shadowed text", shadowed, 56);
  add("自动换行：当一行文字超过框的宽度时，会在合适的位置折行，中英文混排 also wraps English words "
      "at spaces without breaking them.",
      Style(30, Color::Hex(0xB0BEC5)), 130);
  TextStyle right = Style(30, Color::Hex(0x90CAF9), TextAnchor::UpperRight);
  add("右对齐 Right aligned", right, 40);
  TextStyle centred = Style(30, Color::Hex(0xA5D6A7), TextAnchor::UpperCenter);
  add("居中 Centred", centred, 40);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sorting and cameras
// ---------------------------------------------------------------------------------------------
constexpr int kFilmLayer = 8;

void BuildSortingAndCameras(GalleryLabels& labels) {
  // Sorting: the green box is created first but has the higher order, so it is drawn on top.
  AddSprite("Sort green (order 2)", Sprite::Box(Color::Hex(0x00C853)), {kSortFront.x + 0.3f, kSortFront.y - 0.25f}, {1.1f, 0.9f}, 2);
  // Created after the green box and overlapping it, yet drawn beneath it because its order is 1
  // and not 2.
  AddSprite("Sort blue (order 1)", Sprite::Box(Color::Hex(0x2962FF)), {kSortFront.x - 0.3f, kSortFront.y + 0.25f}, {1.1f, 0.9f}, 1);
  Vec2 sl = Ref({kSortFront.x, kSortFront.y - 0.8f});
  labels.labels.push_back({"Sorting 排序", Style(26, Color::Hex(0xECEFF1), TextAnchor::UpperCenter), {sl.x - 130, sl.y - 36, 260, 36}});

  // A small scene far away, on its own layer, filmed by a second camera into a texture.
  Vec2 far{100, 0};
  GameObject* bg = CreateGameObject("Film backdrop");
  // Both film objects need this layer: the film camera draws nothing else, and the main camera
  // leaves exactly this layer out.
  bg->layer = kFilmLayer;
  // The ground is 0.6 high and centred 1.2 below the camera, so it spans -1.5 to -0.9 and rests on
  // the lower edge of the picture.
  bg->transform().SetPosition(far + Vec2{0, -1.2f});
  auto* ground = bg->AddComponent<SpriteRenderer>();
  ground->sprite = Sprite::Capsule(Color::Hex(0x004D40));
  ground->size = {3, 0.6f};
  GameObject* star = CreateGameObject("Film star");
  star->layer = kFilmLayer;
  star->transform().SetPosition(far);
  auto* sr = star->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Star(5, 0.5f, Color::Hex(0xFFEB3B));
  sr->size = {1.6f, 1.6f};
  star->AddComponent<Spinner>()->speed = -60;

  auto rt = RenderTexture::Create(256, 256);
  GameObject* camObj = CreateGameObject("Film camera");
  camObj->transform().SetPosition(far);
  auto* cam = camObj->AddComponent<Camera>();
  // Half the visible height: the camera sees 3 units from bottom to top and, as the texture is
  // square, 3 across, which the ground fills exactly.
  cam->orthographicSize = 1.5f;
  cam->cullingMask = 1u << kFilmLayer;
  cam->backgroundColor = Color::Hex(0x00897B);
  // The camera shares ownership, which keeps the texture alive after rt goes out of scope here;
  // Build later fetches it from this field.
  cam->targetTexture = rt;
  cam->depth = -1;
  // 2.56 is the texture's 256 pixels at 100 per unit; the picture itself is shown at 1.7 units.
  AddSprite("Film picture", Sprite::FromTexture(rt->id(), {2.56f, 2.56f}), {kFilmed.x, kFilmed.y}, {1.7f, 1.7f});
  Vec2 fl = Ref({kFilmed.x, kFilmed.y - 0.95f});
  labels.labels.push_back({"Render texture 渲染纹理", Style(26, Color::Hex(0xECEFF1), TextAnchor::UpperCenter), {fl.x - 170, fl.y - 36, 340, 36}});

  // World text over a "monster"
  AddSprite("Monster", Sprite::Circle(Color::Hex(0x6D4C41)).WithOutline(0.05f, Color::Black()), {3.9f, 0.75f}, {0.9f, 0.9f});
  GameObject* hp = CreateGameObject("HP text");
  // The monster's upper edge is at 0.75 + 0.45 = 1.2, so the text stands just above its head.
  hp->transform().SetPosition({3.9f, 1.45f});
  auto* wt = hp->AddComponent<WorldText>();
  wt->text = "HP 120";
  wt->size = 0.4f;
  wt->color = Color::Hex(0xFF5252);
  wt->outlineWidth = 0.03f;
  wt->sortingOrder = 10;
}

// Builds the whole scene. The labels object must exist before the three builders, which append to
// it, and the widgets come last because they show the texture that the film camera has been given
// by then.
void Build() {
  GameObject* camObj = CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  // Half the visible height in units: 19.2 units at 100 pixels each make the 1920 pixel high
  // reference screen that Ref assumes.
  cam->orthographicSize = kCameraSize;
  cam->backgroundColor = Color::Hex(0x37474F);
  cam->cullingMask = ~(1u << kFilmLayer);
  GameObject* lo = CreateGameObject("Gallery labels");
  auto* labels = lo->AddComponent<GalleryLabels>();
  BuildShapes(*labels);
  BuildTexts(*labels);
  BuildSortingAndCameras(*labels);
  std::shared_ptr<RenderTexture> film;
  // Finds the film through its camera; the main camera has no target texture and is skipped.
  // Without any match film stays null, which BuildWidgets accepts.
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->targetTexture) film = c->targetTexture;
  BuildWidgets(film);
}
}  // namespace

void Register() {
  if (!SceneManager::Has("UiGallery")) SceneManager::Register("UiGallery", Build);
}

}  // namespace eng::Gallery

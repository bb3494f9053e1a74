// The gallery's widget band: a canvas over the bottom of the screen with each widget.
#include "engine/detail/ui_gallery.h"

#include <cmath>
#include <string>

#include "engine/gallery.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace eng::Gallery {
namespace {

const Color kInk = Color::Hex(0x37474F);

// Holds one button pressed and focuses the text field once the canvas is live, so a picture
// of the gallery shows those looks too.
class WidgetDemo : public Component {
 public:
  Ref<Button> pressed;
  Ref<InputField> field;
  Ref<Image> cooldown;
  void Start() override {
    if (Button* b = pressed.get()) EventSystem::PointerDown(kDemoPointer, b->transform().position());
    if (InputField* f = field.get()) f->ActivateInputField();
  }
  void Update() override {
    if (Image* c = cooldown.get()) c->SetFill(0.15f + 0.6f * (0.5f + 0.5f * std::sin(float(Time::unscaledTime) * 1.3f)));
  }
  void OnDestroy() override { EventSystem::PointerUp(kDemoPointer, {-100, -100}); }
  static constexpr int kDemoPointer = 99;
};

Text* Caption(Transform* parent, Vec2 pos, Vec2 size, std::string s, float fontSize = 28,
              TextAnchor a = TextAnchor::MiddleCenter) {
  return Ui::CreateText("Caption", parent, pos, size, std::move(s), fontSize, kInk, a);
}

}  // namespace

void BuildWidgets(std::shared_ptr<RenderTexture> film) {
  Canvas* canvas = Ui::CreateCanvas("Widgets", 5);
  Transform* root = &canvas->transform();
  const float top = kWidgetBandTop;
  // the panel under the widgets
  const float h = top - 80;
  Image* panel = Ui::CreateImage("Panel", root, {}, {1040, h}, Color::Hex(0xF5F7FA), Ui::RoundedSprite(0.06f));
  panel->rectTransform().Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12}, {1040, h});
  Transform* p = &panel->transform();
  auto at = [&](float x, float y) { return Vec2{x - 520, y - h / 2}; };  // panel-local from its lower-left
  Caption(p, at(150, h - 32), {260, 44}, "控件 Widgets", 32, TextAnchor::MiddleLeft);

  // buttons: normal, held down, disabled
  Button* start = Ui::CreateButton("Start", p, at(175, 330), {290, 96}, "开始 Start", Color::Hex(0x42A5F5));
  Button* buy = Ui::CreateButton("Buy", p, at(515, 330), {290, 96}, "按下 Pressed", Color::Hex(0x66BB6A));
  Button* locked = Ui::CreateButton("Locked", p, at(855, 330), {290, 96}, "禁用 Disabled", Color::Hex(0xFFA726));
  locked->SetInteractable(false);
  for (Button* b : {start, buy, locked}) b->gameObject().GetComponentInChildren<Text>()->fontSize = 36;
  Text* counter = Caption(p, at(175, 267), {280, 26}, "点我 Tap me", 22);
  auto taps = std::make_shared<int>(0);
  start->onClick.AddListener([counter = Ref<Text>(counter), taps] {
    if (Text* t = counter.get()) t->text = "点了 " + std::to_string(++*taps) + " 次 taps";
  });

  // toggles
  Ui::CreateToggle("Music", p, at(240, 214), "音乐 Music", true);
  Ui::CreateToggle("Sound", p, at(640, 214), "音效 Sound", false);

  // fills: a horizontal bar and a radial cooldown
  Image* track = Ui::CreateImage("HpTrack", p, at(260, 118), {440, 44}, Color::Hex(0xCFD8DC), Ui::RoundedSprite(0.5f));
  Image* bar = Ui::CreateImage("HpBar", &track->transform(), {}, {440, 44}, Color::Hex(0xEF5350), Ui::RoundedSprite(0.5f));
  bar->type = Image::Type::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFill(0.65f);
  Caption(&track->transform(), {0, 0}, {440, 44}, "HP 65%", 26)->color = Color::White();
  Image* dialBack = Ui::CreateImage("CooldownBack", p, at(555, 118), {80, 80}, Color::Hex(0xCFD8DC), Sprite::Circle());
  Image* dial = Ui::CreateImage("Cooldown", &dialBack->transform(), {}, {80, 80}, Color::Hex(0x7E57C2), Sprite::Circle());
  dial->type = Image::Type::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = 2;
  dial->SetFill(0.6f);

  // a text field with a caret, and an empty one with its placeholder
  InputField* name = Ui::CreateInputField("Name", p, at(230, 44), {400, 70}, "输入名字 Name");
  name->SetText("玩家 Player");
  Ui::CreateInputField("Code", p, at(545, 44), {210, 70}, "代码 Code");

  // a scrolling list
  ScrollRect* list = Ui::CreateScrollView("Levels", p, at(765, 110), {190, 132}, 8 * 64 + 8);
  for (int i = 0; i < 8; ++i) {
    Color c = i % 2 ? Color::Hex(0xE3F2FD) : Color::Hex(0xBBDEFB);
    Image* row = Ui::CreateImage("Row", &list->content->transform(), {}, {170, 56}, c, Ui::RoundedSprite(0.25f));
    row->rectTransform().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8 - 64.f * float(i)}, {170, 56});
    Caption(&row->transform(), {}, {170, 56}, "第" + std::to_string(i + 1) + "关 Lv" + std::to_string(i + 1), 24);
  }

  // the second camera's film as a raw image, with a frame
  Image* frame = Ui::CreateImage("FilmFrame", p, at(945, 118), {140, 140}, Color::Hex(0x263238), Ui::RoundedSprite(0.12f));
  if (film) {
    RectTransform* rt = Ui::CreateElement("Film", &frame->transform(), {}, {124, 124});
    auto* raw = rt->gameObject().AddComponent<RawImage>();
    raw->texture = std::move(film);
    raw->raycastTarget = false;
  }
  Caption(p, at(945, 26), {180, 30}, "RawImage", 22);
  Caption(p, at(765, 26), {190, 30}, "ScrollRect", 22);

  // stars bursting off the start button, above the canvas
  GameObject* fx = CreateGameObject("Stars", &start->transform());
  fx->transform().SetLocalPosition({110, 40});
  auto* stars = fx->AddComponent<ParticleEmitter>();
  stars->sprite = Sprite::Star(5, 0.45f);
  stars->loop = true;
  stars->duration = 1.2f;
  stars->bursts = {{0, 14}};
  stars->rateOverTime = 8;
  stars->startLifetime = {0.7f, 1.1f};
  stars->startSpeed = {90, 180};
  stars->startSize = {30, 50};
  stars->angularVelocity = {-180, 180};
  stars->startColor = Color::Hex(0xFFD54F);
  stars->endColor = Color::Hex(0xFF8F00).WithAlpha(0);
  stars->sizeOverLifeEnd = 0.4f;
  stars->useUnscaledTime = true;
  stars->sortingOrder = canvas->sortingOrder + 1;

  // a gentle bob on the disabled button's caption shows tweens at work
  DOLocalMoveY(locked->transform(), locked->transform().localPosition().y + 6, 0.8f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);

  auto* demo = canvas->gameObject().AddComponent<WidgetDemo>();
  demo->pressed = buy;
  demo->field = name;
  demo->cooldown = dial;
}

}  // namespace eng::Gallery

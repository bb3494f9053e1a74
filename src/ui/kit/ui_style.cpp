#include "ui/kit/ui_style.h"

namespace ui::uistyle {

eng::RectTransform* FullScreen(eng::GameObject& root) {
  auto* rt = root.GetComponent<eng::RectTransform>();
  if (!rt) rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  return rt;
}

eng::Image* Card(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, eng::Color color,
                 float corner) {
  return eng::Ui::CreateImage(std::move(name), parent, pos, size, color, eng::Ui::RoundedSprite(corner));
}

eng::Text* Label(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string text,
                 float fontSize, eng::Color color, eng::TextAnchor align) {
  return eng::Ui::CreateText(std::move(name), parent, pos, size, std::move(text), fontSize, color, align);
}

eng::Button* Btn(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string label,
                 eng::Color color, float fontSize) {
  eng::Button* b = eng::Ui::CreateButton(std::move(name), parent, pos, size, std::move(label), color);
  if (auto* t = b->transform().Find("Face/Text"))
    if (auto* text = t->gameObject().GetComponent<eng::Text>()) {
      text->fontSize = fontSize;
      text->outlineWidth = 3;
      text->outlineColor = eng::Color(0, 0, 0, 0.25f);
    }
  return b;
}

void Anchor(eng::RectTransform* rt, eng::Vec2 anchor, eng::Vec2 pos) {
  rt->Set(anchor, anchor, anchor, pos, rt->sizeDelta());
}

}  // namespace ui::uistyle

namespace ui::uistyle {
void SetButtonColor(eng::Button* b, eng::Color c) {
  if (!b) return;
  if (auto* face = dynamic_cast<eng::Image*>(b->targetGraphic.get())) face->color = c;
  if (auto* base = b->GetComponent<eng::Image>()) base->color = eng::Color(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a);
}
eng::Text* ButtonLabel(eng::Button* b) {
  eng::Transform* t = b ? b->transform().Find("Face/Text") : nullptr;
  return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}
}  // namespace ui::uistyle

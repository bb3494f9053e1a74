/*
 * Builds the screens' panels, labels and buttons on top of eng::Ui and fits their texts to the
 * room they have. One-line texts go through FitLine, which scales the font in one step from the
 * measured width; wrapped texts go through SetBlock, which shrinks it step by step against the
 * height. Both only shrink, so SetLine and SetBlock first put the designed size back, or a label
 * would stay small after one long text.
 */
#include "ui/kit/ui_style.h"

#include <algorithm>
#include <cmath>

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

// A box lower than 2.2 font sizes counts as one line: at size 40 that is under 88 units.
eng::Text* Label(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string text,
                 float fontSize, eng::Color color, eng::TextAnchor align) {
  eng::Text* t = eng::Ui::CreateText(std::move(name), parent, pos, size, std::move(text), fontSize, color, align);
  // a line that fits in one language fits in the other: a longer translation in a room of one
  // line gets a smaller size (a room of several lines wraps as it is)
  if (t && t->text.find('\n') == std::string::npos && size.y < fontSize * 2.2f) FitLine(t, size.x);
  return t;
}

eng::Button* Btn(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string label,
                 eng::Color color, float fontSize) {
  eng::Button* b = eng::Ui::CreateButton(std::move(name), parent, pos, size, std::move(label), color);
  if (auto* t = b->transform().Find("Face/Text"))
    if (auto* text = t->gameObject().GetComponent<eng::Text>()) {
      text->fontSize = fontSize;
      text->outlineWidth = 3;
      text->outlineColor = eng::Color(0, 0, 0, 0.25f);
      // Leaves 28 units of the button's width free, 14 on each side of the centred caption.
      FitLine(text, size.x - 28);
    }
  return b;
}

void FitLine(eng::Text* text, float width) {
  if (!text || text->text.empty() || width <= 0) return;
  // Size 50 measuring 400 in a width of 300 becomes floor(50 * 300 / 400) = 37; measuring 1000 it
  // stops at 30, not 15.
  const float natural = text->preferredWidth();
  if (natural <= width) return;
  // never below 60 % of the designed size: a longer text than that needs a wider room
  text->fontSize = std::max(text->fontSize * 0.6f, std::floor(text->fontSize * width / natural));
}

void SetLine(eng::Text* text, const std::string& line, float designedSize) {
  if (!text) return;
  text->text = line;
  text->fontSize = designedSize;
  FitLine(text, text->rectTransform().sizeDelta().x);
}

void SetBlock(eng::Text* text, const std::string& block, float designedSize) {
  if (!text) return;
  text->text = block;
  text->fontSize = designedSize;
  // With a designed size of 34 the limit is 20.4, so the whole steps can end at 20, just under it.
  const float room = text->rectTransform().rect().h;
  while (text->fontSize > designedSize * 0.6f && text->preferredHeight() > room) text->fontSize -= 1;
}

void Anchor(eng::RectTransform* rt, eng::Vec2 anchor, eng::Vec2 pos) {
  // With the pivot equal to the anchor, pos is the gap between matching points: anchor (1, 1) and
  // pos (-20, -20) put the element 20 units in from the top right corner.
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

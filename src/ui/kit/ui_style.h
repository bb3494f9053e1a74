// The look shared by the game's screens: one flat palette and small builders for the panels,
// labels and buttons that the screens are made of (portrait, 1080 x 1920 reference pixels).
#pragma once
#include <string>

#include "engine/ui.h"

namespace ui::uistyle {

inline const eng::Color kInk = eng::Color::Hex(0x23303B);
inline const eng::Color kCream = eng::Color::Hex(0xFFF6E5);
inline const eng::Color kOrange = eng::Color::Hex(0xFF9F1C);
inline const eng::Color kGreen = eng::Color::Hex(0x2EC4B6);
inline const eng::Color kRed = eng::Color::Hex(0xEF476F);
inline const eng::Color kBlue = eng::Color::Hex(0x3A86FF);
inline const eng::Color kPurple = eng::Color::Hex(0x8E5CFF);
inline const eng::Color kGold = eng::Color::Hex(0xFFD166);
inline const eng::Color kGrey = eng::Color::Hex(0x90A4AE);
inline const eng::Color kShade{0.05f, 0.07f, 0.1f, 0.62f};

// The root of a panel template: a rectangle filling its parent (the screen manager's canvas).
eng::RectTransform* FullScreen(eng::GameObject& root);
// A rounded card.
eng::Image* Card(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, eng::Color color,
                 float corner = 0.18f);
eng::Text* Label(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string text,
                 float fontSize, eng::Color color = kInk, eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// A chunky flat button with a darker base under it and a centred label (child "Text").
eng::Button* Btn(eng::Transform* parent, std::string name, eng::Vec2 pos, eng::Vec2 size, std::string label,
                 eng::Color color = kOrange, float fontSize = 56);
// Shrinks a label's font size until its widest line fits the width (to 60 % of its size at
// most). Btn fits its label so; Label fits a one-line text to its rectangle.
void FitLine(eng::Text* text, float width);
// Shows `line` in a label of one line at its designed size, fitted to the label's width (for
// texts set after the label was made, such as names of design data in either language).
void SetLine(eng::Text* text, const std::string& line, float designedSize);
// Shows `block` wrapped in its label at its designed size, smaller (to 60 % at most) until its
// lines fit the label's height (a longer description in the other language).
void SetBlock(eng::Text* text, const std::string& block, float designedSize);
// Recolours a button made by Btn (its face, and its lip a shade darker).
void SetButtonColor(eng::Button* b, eng::Color c);
eng::Text* ButtonLabel(eng::Button* b);
// Anchors an element to a corner or edge of its parent: anchor (0..1 each), pivot the same.
void Anchor(eng::RectTransform* rt, eng::Vec2 anchor, eng::Vec2 pos);

}  // namespace ui::uistyle

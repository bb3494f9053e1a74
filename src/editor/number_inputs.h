// The level editor's number fields: the text typed into an input, read as a whole number or a
// float, and a float shown as the designer typed it.
#pragma once
#include <optional>
#include <string>

#include "engine/object.h"

namespace eng {
class InputField;
}  // namespace eng

namespace editor {
// Whole-number text (surrounding blanks allowed): nullopt when empty or not a number in range.
std::optional<int> ParseInt(const std::string& text);
std::optional<float> ParseFloat(const std::string& text);
std::string InputText(const eng::Ref<eng::InputField>& field);
// "0.1", "999", "2.5": a float as the designer typed it.
std::string FloatText(float v);
}  // namespace editor

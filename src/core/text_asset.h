// LoadTextAsset: text assets of the fight (tables, level files) by resource path without extension.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core::textasset {
// The text of a packed resource ("CSV/monster_hp", "Datas/Lv3"); nullopt (logged by the
// loader) when there is none.
std::optional<std::string> LoadTextAsset(std::string_view path);
}  // namespace core::textasset

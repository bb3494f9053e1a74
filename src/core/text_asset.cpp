/*
 * Hands the path to the engine's resource loader and returns its result unchanged.
 */
#include "core/text_asset.h"

#include "engine/resources.h"

namespace core::textasset {

std::optional<std::string> LoadTextAsset(std::string_view path) { return eng::Resources::LoadText(path); }

}  // namespace core::textasset

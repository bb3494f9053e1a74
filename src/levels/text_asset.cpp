/*
 * Loads a text asset by path, through the engine's resource loader where that header exists and
 * otherwise from the source data folder, trying .csv, .txt and .json in that order.
 */
#include "levels/text_asset.h"

#if __has_include("engine/resources.h")
#include "engine/resources.h"
#else
#include <fstream>
#include <sstream>

#include "engine/log.h"
#endif

namespace levels {

std::optional<std::string> LoadTextAsset(std::string_view path) {
#if __has_include("engine/resources.h")
  return eng::Resources::LoadText(path);
#else
  // Until the resource loader lands: read straight from the source data folder.
  for (const char* ext : {".csv", ".txt", ".json"}) {
    std::ifstream in(std::string(SWARMTAIL_SOURCE_DATA) + "/" + std::string(path) + ext, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file still counts as found and gives an empty string.
    return s.str();
  }
  eng::Log::Error("resource not found: " + std::string(path));
  return std::nullopt;
#endif
}

}  // namespace levels

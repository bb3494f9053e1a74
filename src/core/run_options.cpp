/*
 * Stores the options of the run and answers queries about the named looks among them. Looks()
 * holds the accepted values as text for messages, while Valid holds the rules that are enforced.
 * CheckLook turns a name and value into an accepted pair or an error message. The Show functions
 * read the stored map without validating, so values should pass CheckLook before SetRunOptions
 * stores them.
 */
#include "core/run_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace core::game {
namespace {
RunOptions g_options;

// A whole number from 1 to 99 (rows, kinds).
bool SmallWhole(const std::string& v) {
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // Parsing stops at the first character that doesn't fit, so the end test refuses "12x"; a number
  // too large for int is refused through ec.
  return ec == std::errc() && end == v.data() + v.size() && n >= 1 && n <= 99;
}
bool PositiveSeconds(const std::string& v) {
  char* end = nullptr;
  const double s = std::strtod(v.c_str(), &end);
  // "1.5" passes; "2s" fails the end test, and "inf" and "nan" fail isfinite.
  return !v.empty() && end == v.c_str() + v.size() && std::isfinite(s) && s > 0 && s <= 86400;
}
bool OneOf(const std::string& v, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (v == n) return true;
  return false;
}
// A new row in Looks() needs a branch here as well, or the final return refuses each value given
// for it.
bool Valid(const std::string& name, const std::string& v) {
  if (name == "lucky_showcase") return OneOf(v, {"open", "cards", "preview", "detail", "bag", "recycle"});
  if (name == "hud_gallery") return OneOf(v, {"advert", "update", "forced", "gift", "qq", "endless", "skill"});
  if (name == "endless_look") return v == "cap";
  if (name == "endless_tab") return OneOf(v, {"player", "skill", "companions", "money"});
  if (name == "skill_panel_open" || name == "bug_gallery_kind") return SmallWhole(v);
  if (name == "autoplay_map") return v == "map" || SmallWhole(v);
  if (name == "autoplay_pause") return PositiveSeconds(v);
  if (name == "autoplay_gameover") return OneOf(v, {"revive", "restart"});
  if (name == "hints") return OneOf(v, {"off", "always"});
  return false;
}
}  // namespace

void SetRunOptions(const RunOptions& o) { g_options = o; }
const RunOptions& Options() { return g_options; }

const std::vector<Look>& Looks() {
  static const std::vector<Look> looks = {
      {"lucky_showcase", "open|cards|preview|detail|bag|recycle", "open", "the lucky-draw screen in one state"},
      {"hud_gallery", "advert|update|forced|gift|qq|endless|skill", "", "one panel in the HudGallery scene"},
      {"endless_look", "cap", "cap", "endless runs start at the monster cap"},
      {"endless_tab", "player|skill|companions|money", "", "the endless start screen's tab"},
      {"skill_panel_open", "ROW (from 1)", "", "that row of the skill panel opened"},
      {"bug_gallery_kind", "KIND (from 1)", "", "the BugGallery scene's battle preview kind"},
      {"autoplay_map", "map|KIND", "map", "the bot stops on the collection map (and a kind's card)"},
      {"autoplay_pause", "SECONDS", "", "the bot opens the pause menu that far into the fight"},
      {"autoplay_gameover", "revive|restart", "revive", "the leader falls in the fight; the bot stays on the game-over panel"},
      {"hints", "off|always", "", "first-time hints: none, or each again although seen"},
  };
  return looks;
}

// Returns an empty string on success. The value is changed in place: an empty one for
// lucky_showcase becomes "open".
std::string CheckLook(const std::string& name, std::string& value) {
  const Look* look = nullptr;
  for (const Look& l : Looks())
    if (name == l.name) look = &l;
  if (!look) return "--show " + name + ": unknown look (see --help)";
  if (value.empty()) {
    // An empty bareValue marks a look that can't be given without a value, such as endless_tab.
    if (!*look->bareValue) return "--show " + name + " needs a value: " + name + "=" + look->values;
    value = look->bareValue;
  }
  if (!Valid(name, value)) return "--show " + name + "=" + value + ": expected " + look->values;
  return "";
}

// The reference points into g_options or at the static empty string, so don't hold it across
// SetRunOptions. An absent look and one stored empty read the same.
const std::string& Show(const std::string& name) {
  static const std::string none;
  auto it = g_options.show.find(name);
  return it == g_options.show.end() ? none : it->second;
}
int ShowInt(const std::string& name, int fallback) {
  const std::string& v = Show(name);
  // The fallback covers only an empty value: autoplay_map stored as "map" gives 0, because atoi
  // finds no digits.
  return v.empty() ? fallback : std::atoi(v.c_str());
}
float ShowFloat(const std::string& name, float fallback) {
  const std::string& v = Show(name);
  return v.empty() ? fallback : float(std::strtod(v.c_str(), nullptr));
}

}  // namespace core::game

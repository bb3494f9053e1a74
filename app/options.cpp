/*
 * Turns argv into a filled Options, or stops at the first problem with its one-line text in error.
 * ParseOptions walks the arguments once, splitting --name=value forms, and hands each --set text
 * to ParseSetting; numbers go through two strict readers that accept a text only as a whole. Rules
 * that tie options together are checked after the walk, so the order of the options does not
 * matter. On failure the output may already be partly filled, so a caller must use it only after
 * true.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/run_options.h"

namespace app {
namespace {

// A lone "-" is not an option, so "--report -" can mean standard output. Anything longer that
// starts with a dash is one, even "-5", so a negative value has to be written inline, as in
// --seed=-5.
bool IsOption(std::string_view s) { return s.size() > 1 && s[0] == '-'; }

// from_chars stops at the first character it cannot use, so the end must be compared too: "12x"
// parses 12 and is still refused. A number too large for T fails through ec, and an unsigned T
// refuses a minus sign. Leading spaces and "+" are refused as well.
template <class T>
bool Whole(std::string_view s, T& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// As Whole, for decimals. from_chars also reads "inf" and "nan" as numbers, and isfinite keeps
// them out of the range checks of the callers: nan < 0 is false, so it would pass as a time.
bool Number(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

// The text promises a scene list "below", which the caller prints after it.
const char* Usage() {
  return "usage: swarmtail [--data DIR] [--prefs FILE] [--scene NAME] [--dev] [--seed N]\n"
         "                 [--set KEY=int:V|float:V|str:V ...] [--show LOOK[=VALUE] ...]\n"
         "                 [--headless (--seconds S | --frames N) [--realtime]] [--autoplay]\n"
         "                 [--report FILE|-] [--screenshot FILE.png --at SECONDS] [--log FILE]\n"
         "\n"
         "  --data DIR            the data folder (default: an installed program's own share/swarmtail/data,\n"
         "                        else data/ of the source tree)\n"
         "  --prefs FILE          the store of progress and settings (default: prefs.sqlite in the user's\n"
         "                        preference folder); a new file starts afresh\n"
         "  --scene NAME          the first scene (default FightNormal; the scenes are listed below)\n"
         "  --dev                 a development run: the level editor writes level files under the data folder\n"
         "  --seed N              seeds the game's random source (default: a fresh seed, shown in the report)\n"
         "  --set KEY=TYPE:V ...  writes values into the store for good before the first scene loads;\n"
         "                        TYPE is int (32-bit), float or str\n"
         "  --show LOOK[=VALUE]   shows a look in this run only (never stored); repeat for several:\n"
         "      lucky_showcase=open|cards|preview|detail|bag|recycle  the lucky-draw screen in one state\n"
         "                       (bare: open)\n"
         "      hud_gallery=advert|update|forced|gift|qq|endless|skill  one panel in the HudGallery scene\n"
         "      endless_look[=cap]          endless runs start at the monster cap\n"
         "      endless_tab=player|skill|companions|money  the endless start screen's tab\n"
         "      skill_panel_open=ROW        that row of the skill panel opened (from 1)\n"
         "      bug_gallery_kind=KIND       the BugGallery scene's battle preview kind (from 1)\n"
         "      autoplay_map[=map|KIND]     the bot stops on the collection map (and a kind's card)\n"
         "      autoplay_pause=SECONDS      the bot opens the pause menu that far into the fight\n"
         "      autoplay_gameover[=revive|restart]  the leader falls in the fight; the bot stays on the\n"
         "                       game-over panel (bare: revive; restart: after one revive)\n"
         "      hints=off|always            first-time hints: none, or each again although seen\n"
         "  --headless            no window and no sound, frames of 1/60 s; needs --seconds or --frames\n"
         "  --seconds S, --frames N  how long the run lasts\n"
         "  --realtime            headless frames keep pace with the real clock (the game server sees\n"
         "                        the same time pass as the game)\n"
         "  --autoplay            a bot plays\n"
         "  --report FILE|-       writes the run report (JSON) to a file or standard output at the end\n"
         "  --screenshot FILE.png --at SECONDS  saves the picture of the first frame at or after that time\n"
         "  --log FILE            also writes every log line to a file\n"
         "  --help                this text\n"
         "  --version             the game's version\n";
}

// The key ends at the first '=' and the type at the first ':' after it, so a string value may hold
// both: "a=str:x=1:2" gives key "a" and value "x=1:2".
bool ParseSetting(const std::string& text, Setting& out, std::string& error) {
  auto eq = text.find('=');
  if (eq == std::string::npos) {
    error = "--set " + text + ": expected KEY=int:V, KEY=float:V or KEY=str:V";
    return false;
  }
  out.key = text.substr(0, eq);
  if (out.key.empty()) {
    error = "--set " + text + ": the key is empty";
    return false;
  }
  std::string typed = text.substr(eq + 1);
  auto colon = typed.find(':');
  if (colon == std::string::npos) {
    error = "--set " + text + ": the value needs a type: int:V, float:V or str:V";
    return false;
  }
  std::string type = typed.substr(0, colon);
  std::string value = typed.substr(colon + 1);
  if (type == "int") {
    int32_t v = 0;
    if (!Whole(value, v)) {
      error = "--set " + text + ": \"" + value + "\" is not a 32-bit integer";
      return false;
    }
    // The static type picks the variant's alternative, and the caller chooses the store's setter
    // by that alternative.
    out.value = v;
  } else if (type == "float") {
    double d = 0;
    // The bound is the largest finite float. Checking it on the double comes before the narrowing
    // below, as a value such as 1e39 does not fit a float.
    if (!Number(value, d) || std::abs(d) > 3.4028234663852886e38) {
      error = "--set " + text + ": \"" + value + "\" is not a number";
      return false;
    }
    out.value = float(d);
  } else if (type == "str") {
    // Taken as it stands, and it may be empty: "name=str:" sets an empty string.
    out.value = value;
  } else {
    error = "--set " + text + ": unknown type \"" + type + "\" (int, float or str)";
    return false;
  }
  return true;
}

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;  // --name=value
    if (name.rfind("--", 0) == 0) {
      auto eq = name.find('=');
      if (eq != std::string::npos) {
        // The value is copied out before the name is cut, as resize drops it from the string.
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // the option's value: inline, or the next argument unless that is an option itself
    auto value = [&](const char* what, std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        // Clearing it marks the inline value as used; one still set at the end of the round is an
        // error.
        inlineValue.reset();
      } else if (i + 1 < args.size() && (!IsOption(args[i + 1]) || args[i + 1] == "-")) {
        out = args[++i];
      } else {
        error = name + " needs " + what;
        return false;
      }
      // Refuses both "--data=" and an empty argument, so an empty string in Options keeps meaning
      // "not given".
      if (out.empty()) {
        error = name + " needs " + what;
        return false;
      }
      return true;
    };
    std::string v;
    if (name == "--data") {
      if (!value("a folder", o.data)) return false;
    } else if (name == "--prefs") {
      if (!value("a file", o.prefs)) return false;
    } else if (name == "--scene") {
      if (!value("a scene name", o.scene)) return false;
    } else if (name == "--dev") {
      o.dev = true;
    } else if (name == "--autoplay") {
      o.autoplay = true;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--realtime") {
      o.realtime = true;
    } else if (name == "--seed") {
      if (!value("a whole number", v)) return false;
      uint64_t s = 0;
      int64_t neg = 0;
      // Unsigned is tried first to cover the full 64-bit range. A negative seed then wraps:
      // --seed=-1 becomes 2^64 - 1.
      if (Whole(v, s)) o.seed = s;
      else if (Whole(v, neg)) o.seed = uint64_t(neg);
      else {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return false;
      }
    } else if (name == "--set") {
      // Remembered to tell whether this --set added anything, since earlier ones may have filled
      // the list.
      size_t before = o.settings.size();
      auto add = [&](const std::string& text) {
        Setting s;
        if (!ParseSetting(text, s, error)) return false;
        for (const core::game::Look& l : core::game::Looks())
          if (s.key == l.name) {
            error = "--set " + text + ": " + l.name + " is a look of one run, not a stored setting; use --show " +
                    l.name + "=VALUE";
            return false;
          }
        o.settings.push_back(std::move(s));
        return true;
      };
      // Both forms can be mixed: "--set=a=int:1 b=int:2" adds a here and b in the loop below,
      // which runs up to the next option.
      if (inlineValue) {
        if (!add(*inlineValue)) return false;
        inlineValue.reset();
      }
      while (i + 1 < args.size() && !IsOption(args[i + 1]))
        if (!add(args[++i])) return false;
      if (o.settings.size() == before) {
        error = "--set needs KEY=int:V, KEY=float:V or KEY=str:V";
        return false;
      }
    } else if (name == "--show") {
      if (!value("LOOK[=VALUE]", v)) return false;
      const auto eq = v.find('=');
      std::string look = v.substr(0, eq), shown = eq == std::string::npos ? "" : v.substr(eq + 1);
      // An empty text stands for a bare look from here on, so "look=" is refused rather than read
      // as the bare form.
      if (eq != std::string::npos && shown.empty()) {
        error = "--show " + v + ": the value is empty";
        return false;
      }
      if (std::string problem = core::game::CheckLook(look, shown); !problem.empty()) {
        error = problem;
        return false;
      }
      // A look given twice keeps its last value.
      o.show[look] = shown;
    } else if (name == "--seconds") {
      double s = 0;
      if (!value("a number of seconds", v)) return false;
      if (!Number(v, s) || s < 0) {
        error = "--seconds needs a number of seconds, not \"" + v + "\"";
        return false;
      }
      o.seconds = s;
    } else if (name == "--frames") {
      int64_t n = 0;
      if (!value("a number of frames", v)) return false;
      if (!Whole(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (name == "--report") {
      if (!value("a file or -", o.report)) return false;
    } else if (name == "--screenshot") {
      if (!value("a .png file", o.screenshot)) return false;
    } else if (name == "--at") {
      double s = 0;
      if (!value("a number of seconds", v)) return false;
      if (!Number(v, s) || s < 0) {
        error = "--at needs a number of seconds, not \"" + v + "\"";
        return false;
      }
      o.at = s;
    } else if (name == "--log") {
      if (!value("a file", o.log)) return false;
    } else if (name == "--help" || name == "-h") {
      // Parsing goes on, so a bad argument elsewhere still fails the command line.
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (IsOption(name)) {
      error = "unknown option " + name;
      return false;
    } else {
      error = "unexpected argument " + name;
      return false;
    }
    // Catches flags given a value: "--dev=1" leaves the inline value unused.
    if (inlineValue) {
      error = name + " takes no value";
      return false;
    }
  }
  if (o.seconds && o.frames) {
    error = "--seconds and --frames cannot be combined";
    return false;
  }
  if (o.realtime && !o.headless) {
    error = "--realtime needs --headless";
    return false;
  }
  if (o.headless && !o.seconds && !o.frames) {
    error = "--headless needs --seconds S or --frames N";
    return false;
  }
  // True when just one of the two is present; the message then names the missing one.
  if (!o.screenshot.empty() != o.at.has_value()) {
    error = o.at ? "--at needs --screenshot FILE.png" : "--screenshot needs --at SECONDS";
    return false;
  }
  if (!o.screenshot.empty()) {
    std::string_view s = o.screenshot;
    // The length test comes first because size() - 4 would wrap for shorter names. It also demands
    // a character before the extension: ".png" is refused, "a.png" passes.
    if (s.size() < 5 || (s.substr(s.size() - 4) != ".png" && s.substr(s.size() - 4) != ".PNG")) {
      error = "--screenshot needs a .png file name, not \"" + o.screenshot + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace app

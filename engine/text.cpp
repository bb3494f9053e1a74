// Text: the font, rich-text parsing, layout (measuring and wrapping) and string textures.
//
// Guarantees: see text.h. Layout measures with advances taken at a fixed metrics size and
// scaled linearly, with kerning off both when measuring and when rasterising, so what is
// measured is what is drawn at any size. Missing glyphs are swapped for a replacement box
// during layout, so the drawn text and its measured width agree.
//
// [SECTION] font   [SECTION] rich text   [SECTION] utf-8   [SECTION] layout
// [SECTION] string textures
#include "engine/text.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/log.h"
#include "engine/detail/sprite_internal.h"
#include "engine/detail/text_internal.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] font
// ---------------------------------------------------------------------------------------------
namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kMetricsPx = 64;
constexpr size_t kMaxFonts = 48;  // open sizes (each holds its own glyph cache)

struct FontState {
  std::string path = kDefaultFont;
  bool tried = false;
  bool ok = false;
  TTF_Font* metrics = nullptr;
  struct SizedFont {
    TTF_Font* font;
    uint64_t lastUse;
  };
  std::map<std::pair<int, int>, SizedFont> bySize;  // (px, outline) -> font, at most kMaxFonts
  uint64_t uses = 0;
  std::unordered_map<char32_t, float> advance;      // per em
  std::unordered_map<char32_t, bool> provided;
  std::set<char32_t> warned;
  float lineSkip = 1.2f, ascent = 0.9f, height = 1.2f;  // per em
  char32_t replacement = U'?';
  // The font file mapped into memory: glyphs load without a read call each (the file is
  // read through the page cache, and only the pages used stay resident).
  void* mapped = nullptr;
  size_t mappedSize = 0;
  ~FontState() { CloseAll(); }
  void CloseAll() {
    if (!TTF_WasInit()) return;
    for (auto& [k, f] : bySize) TTF_CloseFont(f.font);
    bySize.clear();
    if (metrics) TTF_CloseFont(metrics);
    metrics = nullptr;
    if (mapped) munmap(mapped, mappedSize);
    mapped = nullptr;
    mappedSize = 0;
  }
  void Map() {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st{};
    if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
      void* m = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (m != MAP_FAILED) {
        mapped = m;
        mappedSize = size_t(st.st_size);
      }
    }
    ::close(fd);
  }
  TTF_Font* Open(int px) const {
    if (!mapped) return TTF_OpenFont(path.c_str(), px);
    SDL_RWops* rw = SDL_RWFromConstMem(mapped, int(mappedSize));
    return rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  }
};
FontState& F() {
  static FontState f;
  return f;
}

bool EnsureFont() {
  FontState& f = F();
  if (f.tried) return f.ok;
  f.tried = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("The text library could not start: ") + TTF_GetError());
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(f.path, ec)) {
    Log::Error("The font file " + f.path + " is missing (install the fonts-wqy-microhei package)");
    return false;
  }
  f.Map();
  f.metrics = f.Open(kMetricsPx);
  if (!f.metrics) {
    Log::Error("The font file " + f.path + " could not be opened: " + TTF_GetError());
    return false;
  }
  TTF_SetFontKerning(f.metrics, 0);
  TTF_SetFontHinting(f.metrics, TTF_HINTING_LIGHT);
  f.lineSkip = float(TTF_FontLineSkip(f.metrics)) / kMetricsPx;
  f.ascent = float(TTF_FontAscent(f.metrics)) / kMetricsPx;
  f.height = float(TTF_FontHeight(f.metrics)) / kMetricsPx;
  f.ok = true;
  f.replacement = TTF_GlyphIsProvided32(f.metrics, 0x25A1) ? char32_t(0x25A1) : U'?';
  return true;
}

TTF_Font* FontAt(int px, int outline) {
  if (!EnsureFont()) return nullptr;
  FontState& f = F();
  auto key = std::make_pair(px, outline);
  auto it = f.bySize.find(key);
  if (it != f.bySize.end()) {
    it->second.lastUse = ++f.uses;
    return it->second.font;
  }
  if (f.bySize.size() >= kMaxFonts) {  // the least recently used size goes
    auto old = f.bySize.begin();
    for (auto i = f.bySize.begin(); i != f.bySize.end(); ++i)
      if (i->second.lastUse < old->second.lastUse) old = i;
    TTF_CloseFont(old->second.font);
    f.bySize.erase(old);
  }
  TTF_Font* font = f.Open(px);
  if (!font) return nullptr;
  TTF_SetFontKerning(font, 0);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  f.bySize.emplace(key, FontState::SizedFont{font, ++f.uses});
  return font;
}

bool Provided(char32_t cp) {
  FontState& f = F();
  if (!EnsureFont()) return cp < 128;
  auto it = f.provided.find(cp);
  if (it != f.provided.end()) return it->second;
  bool p = cp > 0xFFFF ? TTF_GlyphIsProvided32(f.metrics, Uint32(cp)) != 0 : TTF_GlyphIsProvided(f.metrics, Uint16(cp)) != 0;
  f.provided.emplace(cp, p);
  return p;
}

// Advance of one code point, per em.
float Advance(char32_t cp) {
  FontState& f = F();
  auto it = f.advance.find(cp);
  if (it != f.advance.end()) return it->second;
  float adv;
  int minx, maxx, miny, maxy, a;
  if (EnsureFont() && TTF_GlyphMetrics32(f.metrics, Uint32(cp), &minx, &maxx, &miny, &maxy, &a) == 0)
    adv = float(a) / kMetricsPx;
  else
    adv = cp < 128 ? 0.5f : 1.f;  // estimate without a font
  f.advance.emplace(cp, adv);
  return adv;
}

// A code point the font can draw: the replacement box for a missing glyph (logged once).
char32_t Drawable(char32_t cp) {
  if (cp == U' ' || cp == U'\t') return cp;
  if (Provided(cp)) return cp;
  FontState& f = F();
  if (f.ok && f.warned.insert(cp).second) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    Log::Warning(std::string("The font ") + f.path + " has no glyph for " + buf + ": drawn as a box");
  }
  return f.ok ? f.replacement : cp;
}
}  // namespace

bool Typeset::HasGlyph(char32_t cp) { return Provided(cp); }
const std::string& Typeset::FontPath() { return F().path; }
bool Typeset::FontAvailable() { return EnsureFont(); }
namespace {
uint64_t g_fontVersion = 0;
}  // namespace
void Typeset::SetFontPath(const std::string& path) {
  ++g_fontVersion;
  FontState& f = F();
  f.CloseAll();
  f.advance.clear();
  f.provided.clear();
  f.warned.clear();
  f.tried = false;
  f.ok = false;
  f.path = path.empty() ? kDefaultFont : path;
  f.lineSkip = 1.2f;
  f.ascent = 0.9f;
  f.height = 1.2f;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] rich text
// ---------------------------------------------------------------------------------------------
std::optional<Color> RichText::ParseColor(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  if (!s.empty() && s[0] == '#') {
    std::string_view hex = s.substr(1);
    if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3 && hex.size() != 4) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + uint32_t(d);
    }
    if (hex.size() <= 4) {  // #RGB / #RGBA
      uint32_t n = uint32_t(hex.size());
      auto nib = [&](uint32_t i) { return float((v >> (4 * (n - 1 - i))) & 15) / 15.f; };
      return Color(nib(0), nib(1), nib(2), n == 4 ? nib(3) : 1.f);
    }
    if (hex.size() == 6) return Color::Hex(v);
    return Color::RGB(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
  }
  static const std::map<std::string, uint32_t, std::less<>> names = {
      {"aqua", 0x00ffff},      {"black", 0x000000}, {"blue", 0x0000ff},   {"brown", 0xa52a2a},
      {"cyan", 0x00ffff},      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
      {"grey", 0x808080},      {"gray", 0x808080},  {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
      {"magenta", 0xff00ff},   {"maroon", 0x800000}, {"navy", 0x000080},  {"olive", 0x808000},
      {"orange", 0xffa500},    {"purple", 0x800080}, {"red", 0xff0000},   {"silver", 0xc0c0c0},
      {"teal", 0x008080},      {"white", 0xffffff}, {"yellow", 0xffff00}};
  std::string lower;
  for (char c : s) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  auto it = names.find(lower);
  if (it == names.end()) return std::nullopt;
  return Color::Hex(it->second);
}

std::vector<TextRun> RichText::Parse(std::string_view s) {
  std::vector<TextRun> out;
  std::vector<Color> stack;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    std::optional<Color> c = stack.empty() ? std::nullopt : std::optional<Color>(stack.back());
    if (!out.empty() && out.back().color == c) out.back().text += cur;
    else out.push_back({cur, c});
    cur.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        if (tag.size() > 6 && tag.substr(0, 6) == "color=") {
          if (auto c = ParseColor(tag.substr(6))) {
            flush();
            stack.push_back(*c);
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && !stack.empty()) {
          flush();
          stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    cur += s[i++];
  }
  flush();
  return out;
}

std::string RichText::Strip(std::string_view s) {
  std::string out;
  for (auto& r : Parse(s)) out += r.text;
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] utf-8
// ---------------------------------------------------------------------------------------------
namespace {
// Scripts written without spaces: a line may break before or after any of these.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Punctuation that must not start a line (it stays with the character before it).
bool NoLineStart(char32_t c) {
  static const std::u32string s = U"，。、；：？！）》」』】〉”’,.;:?!)]}%";
  return s.find(c) != std::u32string::npos;
}
}  // namespace

std::u32string Typeset::DecodeUtf8(std::string_view s, bool replaceInvalid) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { if (replaceInvalid) out += U'\uFFFD'; ++i; continue; }
    if (i + size_t(n) > s.size()) { if (replaceInvalid) out += U'\uFFFD'; break; }
    bool bad = false;
    for (int k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc >> 6) != 2) { bad = true; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) { if (replaceInvalid) out += U'\uFFFD'; ++i; continue; }
    out += cp;
    i += size_t(n);
  }
  return out;
}
void Typeset::AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) out += char(cp);
  else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
  }
}
std::string Typeset::EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) AppendUtf8(cp, out);
  return out;
}


// ---------------------------------------------------------------------------------------------
// [SECTION] layout
// ---------------------------------------------------------------------------------------------
namespace {
struct Glyph {
  char32_t cp;
  int run;      // index into the colours
  float adv;    // units
};
}  // namespace

TextLayout Typeset::Layout(std::string_view text, const TextStyle& style, float maxWidth) {
  EnsureFont();
  const FontState& f = F();
  TextLayout out;
  float size = std::max(0.f, style.size);
  out.lineHeight = f.lineSkip * size * style.lineSpacing;
  out.ascent = f.ascent * size;
  std::vector<TextRun> runs = style.richText ? RichText::Parse(text) : std::vector<TextRun>{{std::string(text), {}}};
  std::vector<Color> colours;
  std::vector<Glyph> glyphs;
  for (auto& r : runs) {
    Color c = r.color ? Color(r.color->r, r.color->g, r.color->b, r.color->a * style.color.a) : style.color;
    colours.push_back(c);
    for (char32_t cp : Typeset::DecodeUtf8(r.text)) {
      if (cp == U'\r') continue;
      if (cp == U'\t') cp = U' ';
      char32_t d = cp == U'\n' ? cp : Drawable(cp);
      glyphs.push_back({d, int(colours.size()) - 1, d == U'\n' ? 0 : Advance(d) * size});
    }
  }
  bool wrap = style.wrap && maxWidth > 0;
  // break into lines of glyph index ranges [b, e)
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  while (start <= glyphs.size()) {
    float w = 0;
    size_t i = start, lastBreak = std::string::npos;  // a line may end before glyph lastBreak
    bool hardBreak = false;
    for (; i < glyphs.size(); ++i) {
      char32_t c = glyphs[i].cp;
      if (c == U'\n') { hardBreak = true; break; }
      if (i > start) {
        char32_t p = glyphs[i - 1].cp;
        if ((c == U' ') || (p == U' ' && c != U' ') || ((BreaksAnywhere(c) || BreaksAnywhere(p)) && !NoLineStart(c)))
          lastBreak = i;
      }
      if (wrap && i > start && c != U' ' && w + glyphs[i].adv > maxWidth + 1e-4f) break;
      w += glyphs[i].adv;
    }
    if (hardBreak || i >= glyphs.size()) {
      lines.emplace_back(start, i);
      if (i >= glyphs.size()) break;
      start = i + 1;  // skip the newline
      if (start == glyphs.size()) { lines.emplace_back(start, start); break; }
      continue;
    }
    size_t end = lastBreak != std::string::npos && lastBreak > start ? lastBreak : i;
    lines.emplace_back(start, end);
    start = end;
    while (start < glyphs.size() && glyphs[start].cp == U' ') ++start;  // spaces vanish at a wrap
    if (start >= glyphs.size()) break;
  }
  for (auto [b, e] : lines) {
    // trailing spaces do not count towards the width
    size_t te = e;
    while (te > b && glyphs[te - 1].cp == U' ') --te;
    TextLine line;
    float x = 0;
    for (size_t i = b; i < te; ++i) {
      const Glyph& g = glyphs[i];
      const Color& c = colours[size_t(g.run)];
      if (line.spans.empty() || !(line.spans.back().color == c)) line.spans.push_back({"", c, x, 0});
      Typeset::AppendUtf8(g.cp, line.spans.back().text);
      line.spans.back().width += g.adv;
      x += g.adv;
    }
    line.width = x;
    out.width = std::max(out.width, x);
    out.lines.push_back(std::move(line));
  }
  out.height = out.lineHeight * float(out.lines.size());
  return out;
}

Vec2 Typeset::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  TextLayout l = Layout(text, style, maxWidth);
  return {l.width, l.height};
}

float Typeset::LineWidth(std::string_view text, const TextStyle& style) {
  TextStyle s = style;
  s.wrap = false;
  return Layout(text, s, 0).width;
}

Vec2 Typeset::AlignedOrigin(const TextLayout& layout, Rect box, TextAnchor a) {
  int col = int(a) % 3, row = int(a) / 3;
  float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - layout.width) / 2 : box.x + box.w - layout.width;
  float top = box.y + box.h;
  float y = row == 0 ? top : row == 1 ? top - (box.h - layout.height) / 2 : box.y + layout.height;
  return {x, y};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] string textures
// ---------------------------------------------------------------------------------------------
namespace rdetail {
void CopyArgbAsRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * size_t(srcPitch);
    uint8_t* d = dst + size_t(y) * size_t(dstPitch);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      uint32_t p;  // 0xAARRGGBB as a native word
      std::memcpy(&p, s, 4);
      const uint8_t rgba[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
      std::memcpy(d, rgba, 4);
    }
  }
}

namespace {
// Strings are rendered whole by the font library (white, with alpha) and packed into shared
// atlas pages: a new string costs one sub-rectangle upload instead of a texture of its own, and
// labels that share a page are submitted in one batch. Each string keeps a one-pixel border
// on its page repeating its edge, so filtering never reaches a neighbour and sees at the edge
// what a texture of its own would show. Memory is bounded: at most kMaxStrings strings (the
// least recently used go first), and kMaxPages pages beyond those that hold the strings of
// the last frame. A page drawn from in the frame being built is never changed under it: new
// strings that find no room take a new page. Between frames, once the pages are full, every
// page that is half strings not drawn in the last frame (or holes of dropped ones) is packed
// again with the rest, so counters that change every frame cannot crowd out the labels that
// stay; pages over the cap go once they have stayed empty a while. A string too large for a
// page gets its own texture.
constexpr int kPageSize = 512;
constexpr size_t kMaxPages = 8;       // 1 MB of pixels each
constexpr size_t kMaxStrings = 3000;
constexpr int kBorder = 1;

struct StrKey {
  std::string s;
  int px, outline;
  bool operator==(const StrKey&) const = default;
};
// A key looked up without copying its text.
struct StrKeyView {
  std::string_view s;
  int px, outline;
};
struct StrKeyHash {
  using is_transparent = void;
  size_t operator()(const StrKeyView& k) const {
    return std::hash<std::string_view>()(k.s) ^ (size_t(k.px) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.outline) << 20);
  }
  size_t operator()(const StrKey& k) const { return (*this)(StrKeyView{k.s, k.px, k.outline}); }
};
struct StrKeyEq {
  using is_transparent = void;
  static StrKeyView View(const StrKey& k) { return {k.s, k.px, k.outline}; }
  static StrKeyView View(const StrKeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const StrKeyView x = View(a), y = View(b);
    return x.px == y.px && x.outline == y.outline && x.s == y.s;
  }
};
struct StrEntry {
  TextTexture t;
  int page = -1;  // -1: a texture of its own
  std::list<StrKey>::iterator lru;
  uint64_t lastUsed = 0;  // frame
  int x = 0, y = 0;       // on the page, border included
};
struct Shelf {
  int y, h, x;  // top, height, next free x
};
struct Page {
  TextureId tex = 0;
  std::vector<Shelf> shelves;
  int nextY = 0;
  size_t freed = 0;  // area of the strings dropped from this page since it was packed
  uint64_t emptySince = 0;  // the frame it was left empty (0: in use)
  // Areas (border included) of the strings on the page: all of them, those used in the frame
  // being built, and those used in the frame before it and not yet in this one. The frame's
  // test for a page worth packing again reads these instead of visiting every string.
  size_t area = 0, drawn = 0, drawnBefore = 0;
};
// A page over the cap goes once it has stayed empty this many frames (not at once: under a
// steady stream of new strings it would be made again in the next frame).
constexpr uint64_t kEmptyFrames = 120;
struct StrCache {
  std::unordered_map<StrKey, StrEntry, StrKeyHash, StrKeyEq> map;
  std::list<StrKey> lru;  // most recent first
  std::vector<Page> pages;
  uint64_t frame = 1;
};
StrCache& SC() {
  static StrCache c;
  return c;
}

size_t BoxArea(const StrEntry& e) { return size_t(e.t.w + 2 * kBorder) * size_t(e.t.h + 2 * kBorder); }

void Forget(StrCache& c, std::unordered_map<StrKey, StrEntry, StrKeyHash, StrKeyEq>::iterator it) {
  const StrEntry& e = it->second;
  if (e.page < 0) {
    ReleaseTexture(e.t.tex);
  } else if (size_t(e.page) < c.pages.size()) {
    Page& p = c.pages[size_t(e.page)];
    const size_t box = BoxArea(e);
    p.freed += box;
    p.area -= box;
    if (e.lastUsed == c.frame) p.drawn -= box;
    else if (e.lastUsed + 1 == c.frame) p.drawnBefore -= box;
  }
  c.lru.erase(it->second.lru);
  c.map.erase(it);
}

// A free w x h rectangle (border included) on page p, or false.
bool Place(Page& p, int w, int h, int* x, int* y) {
  for (Shelf& sh : p.shelves)
    if (h <= sh.h && h * 4 >= sh.h * 3 && sh.x + w <= kPageSize) {
      *x = sh.x;
      *y = sh.y;
      sh.x += w;
      return true;
    }
  if (p.nextY + h > kPageSize) return false;
  p.emptySince = 0;
  p.shelves.push_back({p.nextY, h, w});
  *x = 0;
  *y = p.nextY;
  p.nextY += h;
  return true;
}

// Repeats a string's outermost pixels into its border (inner w x h at x+1, y+1): filtering at
// the string's edge then sees what a texture of its own shows there (its edge, clamped).
void Extrude(SDL_Surface* s, int x, int y, int w, int h) {
  auto px = [&](int cx, int cy) {
    return static_cast<uint8_t*>(s->pixels) + size_t(cy) * size_t(s->pitch) + size_t(cx) * 4;
  };
  for (int row = y + kBorder; row < y + kBorder + h; ++row) {
    std::memcpy(px(x, row), px(x + kBorder, row), 4);
    std::memcpy(px(x + kBorder + w, row), px(x + kBorder + w - 1, row), 4);
  }
  std::memcpy(px(x, y), px(x, y + kBorder), size_t(w + 2 * kBorder) * 4);
  std::memcpy(px(x, y + kBorder + h), px(x, y + kBorder + h - 1), size_t(w + 2 * kBorder) * 4);
}

// Room for a w x h rectangle: a page with space, else a new page. Returns the page index, or -1.
int Room(StrCache& c, int w, int h, int* x, int* y) {
  for (size_t i = 0; i < c.pages.size(); ++i)
    if (Place(c.pages[i], w, h, x, y)) return int(i);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return -1;
  Page p;
  p.tex = AddSurfaceTexture(s);
  if (!p.tex) return -1;
  c.pages.push_back(std::move(p));
  int page = int(c.pages.size()) - 1;
  return Place(c.pages[size_t(page)], w, h, x, y) ? page : -1;
}

const float kInvPage = 1.f / float(kPageSize);
void SetUv(StrEntry& e) {
  e.t.uv = {float(e.x + kBorder) * kInvPage, float(e.y + kBorder) * kInvPage, float(e.t.w) * kInvPage,
            float(e.t.h) * kInvPage};
}

// Between frames, when the pages are full: every page where strings not drawn in the last
// frame (and holes left by dropped ones) take half the rows used or more is packed again with only those strings (the rest
// are dropped), so counters that change every frame cannot crowd out the labels that stay.
// Only the moved strings are uploaded: a string's box (border included) is written whole
// whenever it is placed, so stale pixels outside the boxes are never sampled.
void Recycle(StrCache& c) {
  for (size_t pi = 0; pi < c.pages.size(); ++pi) {
    Page& p = c.pages[pi];
    // strings not drawn last frame, and the holes of strings dropped since the page was packed
    // (no string is used in the new frame yet: those that were not drawn last frame are the
    // rest of the page's area)
    const size_t dead = p.area - p.drawnBefore;
    if ((dead + p.freed) * 2 < size_t(p.nextY) * size_t(kPageSize)) continue;
    if (p.nextY == 0) continue;
    SDL_Surface* surf = SoftSurface(p.tex);
    if (!surf) continue;
    struct Kept {
      StrEntry* e;
      std::vector<uint8_t> px;
    };
    std::vector<Kept> kept;
    for (auto it = c.map.begin(); it != c.map.end();) {
      auto next = std::next(it);
      StrEntry& e = it->second;
      if (e.page == int(pi)) {
        if (e.lastUsed + 1 >= c.frame) {
          Kept k{&e, std::vector<uint8_t>(size_t(e.t.w) * size_t(e.t.h) * 4)};
          for (int row = 0; row < e.t.h; ++row)
            std::memcpy(&k.px[size_t(row) * size_t(e.t.w) * 4],
                        static_cast<const uint8_t*>(surf->pixels) + size_t(e.y + kBorder + row) * size_t(surf->pitch) +
                            size_t(e.x + kBorder) * 4,
                        size_t(e.t.w) * 4);
          kept.push_back(std::move(k));
        } else {
          Forget(c, it);
        }
      }
      it = next;
    }
    p.shelves.clear();
    p.nextY = 0;
    p.freed = 0;
    p.area = p.drawnBefore = 0;  // counted again as the kept strings are placed
    // tallest first packs the shelves tighter; they fit, as they took less than half before
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& x, const Kept& y) { return x.e->t.h > y.e->t.h; });
    for (Kept& k : kept) {
      StrEntry& e = *k.e;
      const int w = e.t.w + 2 * kBorder, h = e.t.h + 2 * kBorder;
      if (!Place(p, w, h, &e.x, &e.y)) {
        e.t.tex = 0;  // the page is not its own to release
        e.page = -1;
        Forget(c, c.map.find(*e.lru));
        continue;
      }
      p.area += BoxArea(e);
      p.drawnBefore += BoxArea(e);  // every kept string was drawn last frame
      SDL_Rect box{e.x, e.y, w, h};
      for (int row = 0; row < e.t.h; ++row)
        std::memcpy(static_cast<uint8_t*>(surf->pixels) + size_t(e.y + kBorder + row) * size_t(surf->pitch) +
                        size_t(e.x + kBorder) * 4,
                    &k.px[size_t(row) * size_t(e.t.w) * 4], size_t(e.t.w) * 4);
      Extrude(surf, e.x, e.y, e.t.w, e.t.h);
      UpdateTextureRect(p.tex, box);
      SetUv(e);
    }
  }
  for (Page& p : c.pages)
    if (p.nextY == 0 && p.emptySince == 0) p.emptySince = c.frame;
  // pages over the cap that stayed empty go
  for (size_t pi = c.pages.size(); pi-- > 0 && c.pages.size() > kMaxPages;) {
    if (c.pages[pi].nextY != 0 || c.pages[pi].emptySince + kEmptyFrames > c.frame) continue;
    ReleaseTexture(c.pages[pi].tex);
    c.pages.erase(c.pages.begin() + std::ptrdiff_t(pi));
    for (auto& [k, e] : c.map)
      if (e.page > int(pi)) --e.page;
  }
}

// Copies a rendered string onto a page; fills the entry's texture, place and uv.
bool PutOnPage(StrCache& c, SDL_Surface* s, StrEntry& e) {
  const int w = s->w + 2 * kBorder, h = s->h + 2 * kBorder;
  if (w > kPageSize || h > kPageSize) return false;
  int x = 0, y = 0;
  int page = Room(c, w, h, &x, &y);
  if (page < 0) return false;
  SDL_Surface* dst = SoftSurface(c.pages[size_t(page)].tex);
  if (!dst) return false;
  SDL_Rect box{x, y, w, h};
  uint8_t* at = static_cast<uint8_t*>(dst->pixels) + size_t(y + kBorder) * size_t(dst->pitch) + size_t(x + kBorder) * 4;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {
    CopyArgbAsRgba(static_cast<const uint8_t*>(s->pixels), s->pitch, at, dst->pitch, s->w, s->h);
  } else if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, at,
                               dst->pitch) != 0) {
    return false;
  }
  Extrude(dst, x, y, s->w, s->h);
  UpdateTextureRect(c.pages[size_t(page)].tex, box);
  e.page = page;
  e.x = x;
  e.y = y;
  c.pages[size_t(page)].area += size_t(w) * size_t(h);
  if (e.lastUsed == c.frame) c.pages[size_t(page)].drawn += size_t(w) * size_t(h);
  e.t.tex = c.pages[size_t(page)].tex;
  SetUv(e);
  return true;
}
}  // namespace

float FontHeightPerEm() { return F().height; }
uint64_t FontVersion() { return g_fontVersion; }

namespace {
// Strings drawn glyph by glyph in the frame being built and in the one before it.
// A frame renders at most so many strings drawn glyph by glyph before as wholes (the rest wait
// for the next frames, still drawn by their glyphs), and a string new in it is drawn by its
// glyphs only while at most so many of those have to be rendered in it: a screen of new labels
// costs no more than when every string was rendered whole at once.
constexpr int kWholePerFrame = 16;
constexpr int kNewGlyphsPerFrame = 96;
struct NewStrings {
  std::unordered_set<StrKey, StrKeyHash, StrKeyEq> now, before;
  int wholeLeft = kWholePerFrame, glyphsLeft = kNewGlyphsPerFrame;
};
NewStrings& NS() {
  static NewStrings n;
  return n;
}

// Where a glyph goes in a string rendered whole: the font library advances its pen by each
// glyph's advance in 64ths of a pixel (the shaper's, finer than the whole pixels of a glyph's
// metrics) and sets a glyph at the whole pixel its pen reached, its bitmap's left edge at the
// glyph's left bearing from there. The advance in 64ths is read once: a run of 65 of the
// glyph measures 64 advances more than one alone.
struct GlyphPlace {
  int advance64 = 0;
  int minX = 0;  // the left bearing, whole pixels
};
GlyphPlace PlaceOf(char32_t cp, int px) {
  static std::unordered_map<uint64_t, GlyphPlace> places;
  const uint64_t key = (uint64_t(cp) << 10) | uint64_t(px & 1023);
  if (auto it = places.find(key); it != places.end()) return it->second;
  GlyphPlace g;
  if (TTF_Font* font = FontAt(px, 0)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) {
      g.minX = minx;
      g.advance64 = adv * 64;
    }
    std::string one, run;
    Typeset::AppendUtf8(cp, one);
    for (int i = 0; i < 65; ++i) run += one;
    int w1 = 0, w65 = 0, h = 0;
    if (TTF_SizeUTF8(font, one.c_str(), &w1, &h) == 0 && TTF_SizeUTF8(font, run.c_str(), &w65, &h) == 0 && w65 >= w1)
      g.advance64 = w65 - w1;
  }
  if (places.size() >= 20000) places.clear();  // bounded: sizes and characters seen
  places.emplace(key, g);
  return g;
}
}  // namespace

bool DrawnWhole(const std::string& utf8, int px, int outlinePx) {
  StrCache& c = SC();
  if (c.map.find(StrKeyView{utf8, px, 0}) != c.map.end()) return true;
  NewStrings& n = NS();
  const StrKeyView k{utf8, px, outlinePx};
  if (n.now.find(k) != n.now.end()) return false;  // drawn by its glyphs once already this frame
  if (n.before.find(k) != n.before.end() && n.wholeLeft > 0) {
    --n.wholeLeft;
    return true;
  }
  int fresh = 0;  // glyphs not rendered yet
  std::string one;
  for (char32_t cp : Typeset::DecodeUtf8(utf8)) {
    if (cp == U' ' || cp == U'\t') continue;
    one.clear();
    Typeset::AppendUtf8(cp, one);
    fresh += c.map.find(StrKeyView{one, px, 0}) == c.map.end();
    if (outlinePx > 0) fresh += c.map.find(StrKeyView{one, px, outlinePx}) == c.map.end();
  }
  if (fresh > n.glyphsLeft) return true;
  n.glyphsLeft -= fresh;
  n.now.insert(StrKey{utf8, px, outlinePx});
  return false;
}

void StringGlyphs(const std::string& utf8, int px, int outlinePx, std::vector<GlyphPiece>& out) {
  out.clear();
  int pen64 = 0, left = 0;  // left: the whole string's left edge from the first pen position
  std::string one;
  for (char32_t cp : Typeset::DecodeUtf8(utf8)) {
    const GlyphPlace g = PlaceOf(cp, px);
    const int at = pen64 >> 6;
    left = std::min(left, at + g.minX);
    pen64 += g.advance64;
    if (cp == U' ' || cp == U'\t') continue;
    one.clear();
    Typeset::AppendUtf8(cp, one);
    GlyphPiece piece;
    piece.t = StringTexture(one, px, outlinePx);
    piece.x = at + std::min(0, g.minX);  // a glyph reaching left of its pen widens its texture
    if (piece.t.tex) out.push_back(piece);
  }
  for (GlyphPiece& piece : out) piece.x -= left;
}

// Called between frames only: a texture evicted mid-frame could still be in the draw list.
void TrimTextCache() {
  StrCache& c = SC();
  ++c.frame;
  NewStrings& n = NS();
  n.before.swap(n.now);
  n.now.clear();
  n.wholeLeft = kWholePerFrame;
  n.glyphsLeft = kNewGlyphsPerFrame;
  for (Page& p : c.pages) {
    p.drawnBefore = p.drawn;
    p.drawn = 0;
  }
  if (c.map.size() >= kMaxStrings)
    while (c.map.size() > kMaxStrings * 3 / 4 && !c.lru.empty()) Forget(c, c.map.find(c.lru.back()));
  if (c.pages.size() >= kMaxPages) Recycle(c);
}

TextCacheStats TextCacheUse() {
  StrCache& c = SC();
  TextCacheStats st;
  st.strings = c.map.size();
  st.pages = c.pages.size();
  st.pixelBytes = c.pages.size() * size_t(kPageSize) * size_t(kPageSize) * 4;
  for (auto& [k, e] : c.map)
    if (e.page < 0) st.pixelBytes += size_t(e.t.w) * size_t(e.t.h) * 4;
  return st;
}

TextTexture StringTexture(const std::string& utf8, int px, int outlinePx) {
  StrCache& c = SC();
  auto it = c.map.find(StrKeyView{utf8, px, outlinePx});
  if (it != c.map.end()) {
    StrEntry& e = it->second;
    c.lru.splice(c.lru.begin(), c.lru, e.lru);
    if (e.lastUsed != c.frame) {
      if (e.page >= 0 && size_t(e.page) < c.pages.size()) {
        Page& p = c.pages[size_t(e.page)];
        p.drawn += BoxArea(e);
        if (e.lastUsed + 1 == c.frame) p.drawnBefore -= BoxArea(e);
      }
      e.lastUsed = c.frame;
    }
    return e.t;
  }
  StrEntry e;
  e.lastUsed = c.frame;
  if (TTF_Font* font = FontAt(px, outlinePx)) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      e.t.w = s->w;
      e.t.h = s->h;
      e.t.pad = outlinePx;
      if (PutOnPage(c, s, e)) {
        SDL_FreeSurface(s);
      } else {
        e.page = -1;
        e.t.uv = {0, 0, 1, 1};
        e.t.tex = AddSurfaceTexture(s);
      }
    }
  }
  StrKey key{utf8, px, outlinePx};
  c.lru.push_front(key);
  e.lru = c.lru.begin();
  TextTexture t = e.t;
  c.map.emplace(std::move(key), std::move(e));
  return t;
}
}  // namespace rdetail


}  // namespace eng

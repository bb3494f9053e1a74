// Text: TrueType text with CJK glyphs, rich-text colour tags, measuring, wrapping and alignment.
//
// Guarantees:
// - Sizes are in the units of the space a text is drawn in (reference pixels for screen-space
//   UI, world units for world text); measuring and wrapping do not depend on the window size.
// - Rich text: "<color=yellow>...</color>", "<color=#RRGGBB>...</color>" and "#RRGGBBAA" nest;
//   a tag that is malformed or unknown stays in the text as written.
// - A character the font lacks is logged once (naming the code point and the font file) and
//   drawn as a visible replacement box, never as nothing.
// - The font is the CJK font of the system's fonts-wqy-microhei package at its installed path;
//   when missing, one error names the file and text measures with a fallback estimate and
//   draws nothing.
//
// [SECTION] styles   [SECTION] rich text   [SECTION] layout
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] styles
// ---------------------------------------------------------------------------------------------
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
  float size = 32;                 // em size in the units of the drawing space
  Color color = Color::White();    // base colour (rich-text tags override per run)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;                // wrap at the box width (when the box has a width)
  bool richText = true;            // parse <color> tags
  float lineSpacing = 1.f;         // multiple of the font's natural line height
  float outlineWidth = 0;          // > 0: an outline of this width (units of the space)
  Color outlineColor = Color::Black();
  bool shadow = false;             // a drop shadow offset by shadowOffset (units, y up)
  Vec2 shadowOffset{2, -2};
  Color shadowColor{0, 0, 0, 0.5f};
};

// ---------------------------------------------------------------------------------------------
// [SECTION] rich text
// ---------------------------------------------------------------------------------------------
struct TextRun {
  std::string text;              // UTF-8, tags removed
  std::optional<Color> color;    // set inside a <color> tag
  bool operator==(const TextRun&) const = default;
};

namespace RichText {
// Splits text into runs of one colour. Without tags: one run (or none for an empty text).
std::vector<TextRun> Parse(std::string_view text);
// The text with its tags removed.
std::string Strip(std::string_view text);
// "yellow", "#RRGGBB", "#RRGGBBAA" (and the other usual names) -> colour.
std::optional<Color> ParseColor(std::string_view name);
}  // namespace RichText

// ---------------------------------------------------------------------------------------------
// [SECTION] layout
// ---------------------------------------------------------------------------------------------
struct TextSpan {
  std::string text;  // UTF-8
  Color color;       // final colour (style colour or tag colour, alpha multiplied)
  float x = 0;       // offset from the line's left edge, units
  float width = 0;   // units
};
struct TextLine {
  std::vector<TextSpan> spans;
  float width = 0;  // units
};
struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;       // widest line, units
  float height = 0;      // lines * line height, units
  float lineHeight = 0;  // units
  float ascent = 0;      // baseline below the line's top, units
};

namespace Typeset {
// UTF-8 to code points. A malformed or cut-off sequence becomes U+FFFD when `replaceInvalid`,
// else it is skipped (a stray byte, or the cut-off tail).
std::u32string DecodeUtf8(std::string_view s, bool replaceInvalid = true);
void AppendUtf8(char32_t cp, std::string& out);
std::string EncodeUtf8(const std::u32string& s);
// Lays text out at style.size. maxWidth <= 0 or !style.wrap: lines break only at '\n'.
// Wrapping breaks at spaces, and between any two CJK characters; a word longer than the
// width is broken by character.
TextLayout Layout(std::string_view text, const TextStyle& style, float maxWidth = 0);
// Width and height of the laid-out text (units).
Vec2 Measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
// Advance of one line of plain text (no wrapping, tags honoured when style.richText).
float LineWidth(std::string_view text, const TextStyle& style);
// Where the layout's top-left corner goes inside a box (lower-left x,y; y up).
Vec2 AlignedOrigin(const TextLayout& layout, Rect box, TextAnchor a);
// Whether the font has a glyph for the code point.
bool HasGlyph(char32_t cp);
// The font file in use and whether it loaded.
const std::string& FontPath();
bool FontAvailable();
// Overrides the font file (tests of the missing-font path); "" restores the default.
void SetFontPath(const std::string& path);
}  // namespace Typeset

}  // namespace eng

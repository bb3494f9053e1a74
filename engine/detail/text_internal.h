// The string textures of the text (text.cpp), which the frame renderer draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_types.h"
#include "engine/math.h"

namespace eng::rdetail {

// ---- text: string textures rendered white ----
struct TextTexture {
  TextureId tex = 0;
  int w = 0, h = 0;   // pixels
  int pad = 0;        // outline pixels around the glyphs
  Rect uv{0, 0, 1, 1};  // where on the texture (an atlas page shared with other strings)
};
// The text rendered at px pixels (em), with an outline of outlinePx pixels when > 0.
TextTexture StringTexture(const std::string& utf8, int px, int outlinePx);
// Whether the string (with an outline of outlinePx when > 0) is drawn whole this frame: it is
// one already rendered, or one drawn in the frame before (a few of those a frame). A string new
// in this frame (a counter that changes every frame is new in every one) is drawn glyph by glyph
// from StringGlyphs instead, which renders nothing once its glyphs are known, unless too many
// glyphs would be new in this frame: then it is rendered whole at once.
bool DrawnWhole(const std::string& utf8, int px, int outlinePx);
// The string's glyphs, each rendered alone (a texture of the one character) and placed where
// the string rendered whole has it: x is the pixels from the whole string's left edge to the
// glyph's texture's left edge. Spaces have none.
struct GlyphPiece {
  TextTexture t;
  int x = 0;
};
void StringGlyphs(const std::string& utf8, int px, int outlinePx, std::vector<GlyphPiece>& out);
// Copies w x h pixels from ARGB8888 (the font library's output) to RGBA32 rows: the same
// bytes as SDL_ConvertPixels gives, without its per-call set-up.
void CopyArgbAsRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
// Font height (ascent - descent) per em.
float FontHeightPerEm();
// Changes whenever the font is replaced (layouts made with the old one are stale).
uint64_t FontVersion();
// Drops the least recently used string textures when the cache is full (between frames).
void TrimTextCache();
struct TextCacheStats {
  size_t strings = 0, pages = 0, pixelBytes = 0;
};
TextCacheStats TextCacheUse();

}  // namespace eng::rdetail

// The drawing vocabulary that sprites, text, the renderer and the display share: texture ids,
// the corners of drawn triangles, and what a drawn frame held.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math.h"

namespace eng {

// A texture known to the renderer: 0 is "no texture" (solid colour from the vertices).
using TextureId = uint32_t;

// A corner of a drawn triangle: sprite meshes and the frame's draw list are made of these.
struct Vertex {
  Vec2 position;  // in the current space (before the current transform)
  Color color;
  Vec2 uv;        // 0..1, top-left origin of the texture
};

// What a drawn frame held: sprites and text blocks submitted (spritesLeftOut of the sprites
// lay wholly outside their clip and drew nothing), and the batches, triangle vertices and
// indices handed to the backend (Display::LastFrameStats reads the last frame's).
struct FrameStats {
  int sprites = 0, spritesLeftOut = 0, texts = 0, batches = 0, vertices = 0, indices = 0;
  int textsByGlyphs = 0;      // runs of text new in the frame, drawn glyph by glyph
  size_t textCacheBytes = 0;  // pixels the string cache holds (CPU side; the GPU keeps a copy)
  size_t textStrings = 0;     // strings (and lone glyphs) the string cache holds
};

}  // namespace eng

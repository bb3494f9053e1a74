// The texture registry and the sprite meshes (sprite.cpp), shared with the text's string
// textures, the frame renderer and the window. Not for game code: it speaks SDL.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/draw_types.h"
#include "engine/math.h"

namespace eng {
class Sprite;
}

namespace eng::rdetail {

// ---- textures: surfaces kept on the CPU, realised lazily on the current SDL renderer ----
// Takes ownership of the surface (converted to RGBA32).
TextureId AddSurfaceTexture(SDL_Surface* s);
// A render target of w x h pixels.
TextureId AddTargetTexture(int w, int h);
void ReleaseTexture(TextureId id);
// The SDL texture on the current renderer (nullptr when none can be made).
SDL_Texture* Realize(TextureId id);
// After the CPU pixels of a surface texture changed inside r: updates a realised texture.
void UpdateTextureRect(TextureId id, SDL_Rect r);
// The renderer textures are realised on; changing it drops every realised texture.
void SetRenderer(SDL_Renderer* r);
SDL_Renderer* CurrentRenderer();
// A texture sprite's texture (loaded on first use; 0 when missing).
TextureId SpriteTexture(const Sprite& s, Rect* uv);

// ---- sprite meshes: unit box, triangles ----
struct Mesh {
  std::vector<Vertex> v;       // positions in -0.5..0.5, uv in 0..1
  std::vector<uint32_t> idx;
  // When every part is a convex polygon of one colour: its vertex ranges, in contour order.
  // The drawer may then triangulate each part again in output space (wide strips from its
  // topmost point, whatever the rotation), which rasterises far faster in software.
  std::vector<std::pair<uint32_t, uint32_t>> convexParts;
  bool allConvex = false;
  TextureId tex = 0;  // a shape drawn from a texture of its own (the soft glow)
};
// The soft round texture of glows (white, alpha fading to the rim).
TextureId GlowTexture();
// The cached mesh of a sprite drawn at a given aspect ratio (width / height, in pixels);
// round shapes get more segments the larger their radius in output pixels.
const Mesh& SpriteMesh(const Sprite& s, float aspect, float pixelRadius = 1000);

// The CPU pixels of a texture (a loaded image, a string, or a render texture's own surface,
// made on first use), RGBA32; nullptr when unknown.
SDL_Surface* SoftSurface(TextureId id);

}  // namespace eng::rdetail

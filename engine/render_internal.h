// Internals shared by the renderer's files (render.cpp, sprite.cpp, text.cpp, window.cpp).
// Not for game code: it speaks SDL.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render.h"

namespace eng::rdetail {

// ---- textures: surfaces kept on the CPU, realised lazily on the current SDL renderer ----
// Takes ownership of the surface (converted to RGBA32).
TextureId AddSurfaceTexture(SDL_Surface* s);
// A render target of w x h pixels.
TextureId AddTargetTexture(int w, int h);
void ReleaseTexture(TextureId id);
// The SDL texture on the current renderer (nullptr when none can be made).
SDL_Texture* Realize(TextureId id);
// The renderer textures are realised on; changing it drops every realised texture.
void SetRenderer(SDL_Renderer* r);
SDL_Renderer* CurrentRenderer();
// A texture sprite's texture (loaded on first use; 0 when missing).
TextureId SpriteTexture(const Sprite& s, Rect* uv);

// ---- sprite meshes: unit box, triangles ----
struct Mesh {
  std::vector<Vertex> v;       // positions in -0.5..0.5, uv in 0..1
  std::vector<uint32_t> idx;
};
// The cached mesh of a sprite drawn at a given aspect ratio (width / height, in pixels).
const Mesh& SpriteMesh(const Sprite& s, float aspect);

// ---- text: string textures rendered white ----
struct TextTexture {
  TextureId tex = 0;
  int w = 0, h = 0;   // pixels
  int pad = 0;        // outline pixels around the glyphs
};
// The text rendered at px pixels (em), with an outline of outlinePx pixels when > 0.
TextTexture StringTexture(const std::string& utf8, int px, int outlinePx);
// Font height (ascent - descent) per em.
float FontHeightPerEm();
// Drops the least recently used string textures when the cache is full (between frames).
void TrimTextCache();

// ---- input fed by the window ----
void KeyEvent(int sdlKeycode, bool down);

// ---- the frame ----
// Draws every camera and the overlay into the renderer's current output.
void RenderWorld(SDL_Renderer* r, int outW, int outH, SDL_Rect letterbox);

}  // namespace eng::rdetail

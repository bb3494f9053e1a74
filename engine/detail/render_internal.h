// Internals shared by the renderer's files (render.cpp, sprite.cpp, text.cpp, window.cpp).
// Not for game code: it speaks SDL.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/window.h"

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

// ---- text: string textures rendered white ----
struct TextTexture {
  TextureId tex = 0;
  int w = 0, h = 0;   // pixels
  int pad = 0;        // outline pixels around the glyphs
  Rect uv{0, 0, 1, 1};  // where on the texture (an atlas page shared with other strings)
};
// The text rendered at px pixels (em), with an outline of outlinePx pixels when > 0.
TextTexture StringTexture(const std::string& utf8, int px, int outlinePx);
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

// ---- input fed by the window ----
void KeyEvent(int sdlKeycode, bool down);

// ---- the frame ----
// Where a frame's triangles go: an SDL renderer, or the engine's own software rasteriser.
class Backend {
 public:
  virtual ~Backend() = default;
  // 0: the screen; otherwise a render texture.
  virtual bool SetTarget(TextureId target) = 0;
  virtual void Clear(SDL_Rect rc, Color c) = 0;
  // Triangles in target pixels; SDL_BLENDMODE_NONE for opaque untextured batches.
  virtual void Geometry(TextureId tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex* v, int nv, const int* idx,
                        int ni) = 0;
};
class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(SDL_Renderer* r) : r_(r) {}
  ~SdlBackend() override;  // leaves no clip set
  bool SetTarget(TextureId target) override;
  void Clear(SDL_Rect rc, Color c) override;
  void Geometry(TextureId tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex* v, int nv, const int* idx,
                int ni) override;

 private:
  SDL_Renderer* r_;
  SDL_Rect clip_{};
  bool clipSet_ = false;
};
// Draws into RGBA32 surfaces: the screen surface given here, render textures kept on the CPU.
class SoftBackend final : public Backend {
 public:
  explicit SoftBackend(SDL_Surface* screen) : screen_(screen), cur_(screen) {}
  bool SetTarget(TextureId target) override;
  void Clear(SDL_Rect rc, Color c) override;
  void Geometry(TextureId tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex* v, int nv, const int* idx,
                int ni) override;

 private:
  SDL_Surface* screen_;
  SDL_Surface* cur_;
};
// The CPU pixels of a texture (a loaded image, a string, or a render texture's own surface,
// made on first use), RGBA32; nullptr when unknown.
SDL_Surface* SoftSurface(TextureId id);
// Draws every camera and the overlay into the backend's screen.
void RenderWorld(Backend& be, int outW, int outH, SDL_Rect letterbox);
// What the last RenderWorld drew.
Display::FrameStats LastStats();

}  // namespace eng::rdetail

// The frame's backends and the world drawer (render.cpp, render_soft.cpp), which the window
// drives. Not for game code: it speaks SDL.
#pragma once
#include <SDL.h>

#include "engine/draw_types.h"
#include "engine/math.h"

namespace eng::rdetail {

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
// Draws every camera and the overlay into the backend's screen.
void RenderWorld(Backend& be, int outW, int outH, SDL_Rect letterbox);
// What the last RenderWorld drew.
FrameStats LastStats();

}  // namespace eng::rdetail

// Rendering: cameras, renderers and the frame's draw list.
//
// A rendered frame, in order:
//   1. cameras with a target texture, by depth: each clears its texture (background colour)
//      and draws the world renderers its culling mask accepts;
//   2. cameras drawing to the screen, by depth, into the letterboxed reference frame
//      (1080 x 1920, portrait): the first clears to its background colour;
//   3. overlay renderers (screen-space canvases) above everything, by their sorting order.
// Within one pass, draws sort by sorting layer, then sorting order, then depth (the
// transform's z, larger drawn first), then submission order (renderer creation order, and the
// order of calls inside one renderer's Draw). Consecutive triangles with the same texture,
// clip and blend are submitted together.
//
// Coordinates: World space is the camera's world units (y up). Screen space is reference
// pixels of the current target, origin bottom-left, y up: 1080 x 1920 for the screen, the
// texture's pixel size for a render target.
//
// [SECTION] draw list   [SECTION] sorting layers   [SECTION] renderers   [SECTION] camera
// [SECTION] sprite renderer   [SECTION] world text
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/text.h"

namespace eng {

class Camera;

// Reference resolution of the screen (portrait).
constexpr float kReferenceWidth = 1080.f;
constexpr float kReferenceHeight = 1920.f;

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const;
  static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotation(float deg);
  // translate * rotate * scale
  static Affine2 TRS(Vec2 t, float deg, Vec2 s);
  // A transform's local-to-world matrix.
  static Affine2 Of(const Transform& t);
};

// ---------------------------------------------------------------------------------------------
// [SECTION] draw list
// ---------------------------------------------------------------------------------------------
enum class BlendMode { Alpha, Additive };

// How much of a sprite to draw (filled images, health bars, cooldown wheels).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
struct SpriteDrawOptions {
  bool flipX = false;
  bool flipY = false;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;   // 0..1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left (where the sweep starts).
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 direction
  BlendMode blend = BlendMode::Alpha;
};

class DrawList {
 public:
  enum class Space { World, Screen };
  // Round and convex shapes get a one-pixel soft fringe (on by default).
  static inline bool antialiasing = true;

  // ---- state for the calls that follow (reset for each renderer) ----
  void SetSpace(Space s);
  Space space() const { return space_; }
  // The sort key of the calls that follow; the engine sets the renderer's own before Draw.
  void SetSorting(int layerValue, int order, float depth = 0);
  int sortingLayerValue() const { return layer_; }
  int sortingOrder() const { return order_; }
  // A transform applied to submitted positions (composed with the current one).
  void PushTransform(const Affine2& m);
  void PopTransform();
  // Clip the calls that follow to a rectangle of the current space (intersected with the
  // current clip; under a rotation, its bounding box on the target).
  void PushClip(Rect r);
  void PopClip();

  // ---- submission ----
  // Triangles of one texture (0: untextured), indices into `v`.
  void Triangles(TextureId tex, std::span<const Vertex> v, std::span<const uint32_t> idx,
                 BlendMode blend = BlendMode::Alpha);
  // A solid or textured rectangle (uv: 0..1, top-left origin).
  void FillRect(Rect r, Color c, TextureId tex = 0, Rect uv = {0, 0, 1, 1});
  // A sprite stretched over rect r, tinted.
  void DrawSprite(const Sprite& s, Rect r, Color tint = Color::White(), const SpriteDrawOptions& o = {});
  // Text inside a box (lower-left x,y; y up), aligned by style.alignment; wraps at the box
  // width when style.wrap. Returns the layout used.
  TextLayout DrawText(std::string_view text, const TextStyle& style, Rect box);
  void DrawTextLayout(const TextLayout& layout, const TextStyle& style, Rect box);
  // A line segment of a given width (debug gizmos, lasers).
  void Line(Vec2 a, Vec2 b, float width, Color c);

  // ---- the target ----
  // Size of the current target in screen-space units (1080 x 1920 for the screen).
  Vec2 screenSize() const { return refSize_; }
  // Output pixels per unit of the current space at the current transform (for crisp text).
  float pixelsPerUnit() const;
  // The camera of the current pass (nullptr in the overlay pass).
  const Camera* camera() const { return camera_; }

  // ---- used by the frame renderer ----
  struct Command {
    int layer, order;
    float depth;
    uint64_t seq;
    TextureId tex;
    BlendMode blend;
    bool opaque;       // untextured and every vertex fully opaque
    int clip;          // index into clips(), -1: the target's frame
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct OutVertex {  // output pixels, y down
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  struct ClipRect { int x, y, w, h; };
  // Starts a pass: maps to output pixels for world (worldToOut) and screen (screenToOut)
  // coordinates; frame: the pass's output rectangle (pixels).
  void Begin(const Affine2& worldToOut, const Affine2& screenToOut, Vec2 refSize, ClipRect frame,
             const Camera* cam);
  void BeginItem(int layer, int order, float depth, uint64_t seq);
  void Clear();
  const std::vector<Command>& commands() const { return cmds_; }
  std::span<const OutVertex> vertices() const { return {verts_.get(), nVerts_}; }
  std::span<const uint32_t> indices() const { return {idx_.get(), nIdx_}; }
  const std::vector<ClipRect>& clips() const { return clips_; }
  ClipRect frame() const { return frame_; }
  // Commands in drawing order (stable sort of their keys).
  std::vector<uint32_t> SortedOrder() const;

 private:
  Affine2 Current() const;
  // The command the next triangles join (the last one, when they share its key), or a new one
  // starting at the given vertex and index.
  Command& Open(TextureId tex, BlendMode blend, bool opaque, uint32_t firstVertex, uint32_t firstIndex);
  // Room for n more output vertices or indices (uncleared; valid until the next call).
  OutVertex* AddVertices(size_t n);
  uint32_t* AddIndices(size_t n);
  Space space_ = Space::World;
  int layer_ = 0, order_ = 0;
  float depth_ = 0;
  uint64_t seq_ = 0;
  uint32_t sub_ = 0;
  Affine2 worldToOut_, screenToOut_;
  Vec2 refSize_{kReferenceWidth, kReferenceHeight};
  ClipRect frame_{0, 0, 0, 0};
  const Camera* camera_ = nullptr;
  std::vector<Affine2> xform_;
  std::vector<int> clipStack_;
  std::vector<Command> cmds_;
  // the output vertices and indices: room kept between frames, grown without clearing
  std::unique_ptr<OutVertex[]> verts_;
  std::unique_ptr<uint32_t[]> idx_;
  size_t nVerts_ = 0, roomVerts_ = 0, nIdx_ = 0, roomIdx_ = 0;
  std::vector<ClipRect> clips_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] sorting layers
// ---------------------------------------------------------------------------------------------
// Named layers drawn in registration order; "Default" is always there (value 0).
namespace SortingLayers {
// Adds a layer above the existing ones (no-op if present); returns its value.
int Add(std::string_view name);
// The layer's value; an unknown name logs one warning and reads as "Default".
int Value(std::string_view name);
bool Has(std::string_view name);
std::vector<std::string> Names();
}  // namespace SortingLayers

// ---------------------------------------------------------------------------------------------
// [SECTION] renderers
// ---------------------------------------------------------------------------------------------
// Base of everything drawn: sprites, world text, particles, skeleton looks and canvases.
// A renderer draws while it is enabled and its object is active in the hierarchy.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Emits this renderer's triangles. The list's space is World, its sorting key this
  // renderer's, and no transform is pushed.
  virtual void Draw(DrawList& list) = 0;
  // Whether a camera's pass includes this renderer (default: its layer in the culling mask).
  virtual bool VisibleTo(const Camera& cam) const;
  // Overlay renderers are drawn once, above every camera, in screen space.
  bool overlay() const { return overlay_; }
  int sortingLayerValue() const;
  uint64_t submissionIndex() const { return seq_; }

  // Every live renderer (enabled or not), in creation order.
  static std::vector<Renderer*> All();

 protected:
  void SetOverlay(bool o) { overlay_ = o; }

 private:
  friend struct RendererAccess;
  bool overlay_ = false;
  uint64_t seq_;
  size_t listIndex_ = 0;  // its place in the list of renderers (see render.cpp)
  mutable std::string cachedLayerName_;
  mutable int cachedLayer_ = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] camera
// ---------------------------------------------------------------------------------------------
class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };
  Camera();
  ~Camera() override;

  float orthographicSize = 5;                // half the visible height, world units
  float depth = 0;                           // lower draws first
  uint32_t cullingMask = 0xFFFFFFFFu;        // bit per GameObject layer
  Color backgroundColor = Color::RGB(49, 77, 121);
  ClearFlags clearFlags = ClearFlags::SolidColor;
  std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

  // The enabled camera tagged "MainCamera" (else the first enabled screen camera), or nullptr.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled and active, by depth
  // Whether any enabled camera filming `layer` may see the circle: its world rectangle, as
  // the cameras stood when first asked this frame, widened by `radius`. True when no camera is
  // enabled at all (nothing can tell). For looks that need not pose what nobody sees.
  static bool AnySees(Vec2 center, float radius, int layer);

  // Size of this camera's target in screen-space units (1080 x 1920 for the screen).
  Vec2 targetSize() const;
  float aspect() const { Vec2 s = targetSize(); return s.x / s.y; }
  // Screen points are reference pixels of the target (origin bottom-left).
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  // Viewport points: 0..1 over the target.
  Vec2 WorldToViewportPoint(Vec2 world) const;
  Vec2 ViewportToWorldPoint(Vec2 viewport) const;
  // World -> screen-space units of the target.
  Affine2 WorldToScreenMatrix() const;
  // The world rectangle the camera sees (ignores rotation: its bounding box).
  Rect WorldBounds() const;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] sprite renderer
// ---------------------------------------------------------------------------------------------
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color = Color::White();   // tint, with alpha
  bool flipX = false;
  bool flipY = false;
  Vec2 size{0, 0};                // world units before the transform's scale; 0: native size
  BlendMode blend = BlendMode::Alpha;

  Vec2 drawSize() const;          // size, or the sprite's native size
  Rect bounds() const;            // world bounding box
  void Draw(DrawList& list) override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] world text
// ---------------------------------------------------------------------------------------------
// Text in the world (hit-point numbers over monsters): centred on the transform's position
// by default, following its rotation and scale.
class WorldText : public Renderer {
 public:
  std::string text;
  float size = 0.5f;                      // em size, world units
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;  // which point of the text sits on the position
  float outlineWidth = 0;                 // world units
  Color outlineColor = Color::Black();
  bool richText = true;

  void Draw(DrawList& list) override;

 private:
  // The layout of the last draw, kept while the text, the style it depends on and the font
  // stay the same (most labels keep their text for many frames).
  TextLayout layout_;
  std::string layoutText_;
  float layoutSize_ = 0;
  Color layoutColor_;
  bool layoutRich_ = false, layoutMade_ = false;
  uint64_t layoutFont_ = 0;
};

}  // namespace eng

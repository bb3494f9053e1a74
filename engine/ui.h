// The UI toolkit: canvases, rectangles, graphics, widgets and the pointer event system.
//
// Guarantees:
// - Coordinates: a screen-overlay canvas spans the reference resolution (1080 x 1920,
//   portrait) and an element's world position (its Transform position) is its screen position
//   in reference pixels, origin bottom-left, y up. A camera canvas spans its camera's view.
// - RectTransform keeps the Transform's local position as the truth: anchoredPosition is the
//   pivot's offset from the anchor reference point inside the parent's rectangle. Resizing a
//   rectangle keeps its children's anchored positions (stretching children resize with it).
// - Drawing: canvases draw above the world by their sorting order (overlay) or among the world's
//   renderers (camera); inside one canvas elements draw in hierarchy order (parents before
//   children, siblings in order). Inactive objects and disabled graphics neither draw nor take
//   events; a CanvasGroup multiplies alpha and can make its subtree ignore pointers.
// - Events: the topmost raycast target under the pointer (higher canvas first, then later in
//   hierarchy order) receives it; an object none of whose handlers takes an event passes it to
//   its nearest parent that does. Drags begin once the pointer has moved kDragThreshold
//   reference pixels from where it went down; a drag taken by another object ends the press
//   without a click. Non-interactable selectables swallow clicks and do nothing.
// - Every press and release of the frame's input reaches the event system in order, however
//   short the tap. A press or drag whose object is hidden or destroyed is let go: that object
//   gets nothing more from it (widgets drop their own drag state in OnDisable), no click
//   follows and no other object takes the drag over.
// - Widgets run on unscaled time (menus work while the game's time scale is 0).
//
// [SECTION] events   [SECTION] RectTransform   [SECTION] Canvas   [SECTION] graphics
// [SECTION] selectables   [SECTION] InputField   [SECTION] ScrollRect   [SECTION] event system
// [SECTION] building helpers
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace eng {

class RectTransform;
class Canvas;
class Graphic;

// ---------------------------------------------------------------------------------------------
// [SECTION] events
// ---------------------------------------------------------------------------------------------
// A list of listeners (button clicks, value changes). Listeners added or removed while it is
// being invoked take effect from the next invocation.
template <class... A>
class UiEvent {
 public:
  int AddListener(std::function<void(A...)> fn) {
    int id = next_++;
    ls_.emplace_back(id, std::move(fn));
    return id;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < ls_.size(); ++i)
      if (ls_[i].first == id) { ls_.erase(ls_.begin() + long(i)); return; }
  }
  void RemoveAllListeners() { ls_.clear(); }
  int listenerCount() const { return int(ls_.size()); }
  void Invoke(A... args) const {
    auto copy = ls_;
    for (auto& l : copy) l.second(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> ls_;
  int next_ = 1;
};

struct PointerEventData {
  int pointerId = 0;        // 0: the mouse; touches count up from 1
  Vec2 position;            // reference pixels of the screen
  Vec2 delta;               // since the previous event of this pointer
  Vec2 pressPosition;       // where it went down
  float scrollDelta = 0;    // wheel steps (OnScroll)
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer
  Ref<GameObject> pointerPress;           // the object that took the press
  Ref<GameObject> pointerDrag;            // the object that took the drag
  Ref<GameObject> rawPointerPress;        // the raycast target under the press
  bool used = false;
  void Use() { used = true; }
  // Called by the default handler methods: this object does not take the event, so it goes on
  // to the nearest parent that does.
  void Pass() { passed_ = true; }
  bool passed() const { return passed_; }
  void ClearPass() { passed_ = false; }

 private:
  bool passed_ = false;
};

// Implemented by components that react to pointers. Override what the component handles; the
// defaults pass the event to the parent.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) { e.Pass(); }
  virtual void OnPointerUp(PointerEventData& e) { e.Pass(); }
  virtual void OnPointerClick(PointerEventData& e) { e.Pass(); }
  virtual void OnBeginDrag(PointerEventData& e) { e.Pass(); }
  virtual void OnDrag(PointerEventData& e) { e.Pass(); }
  virtual void OnEndDrag(PointerEventData& e) { e.Pass(); }
  virtual void OnScroll(PointerEventData& e) { e.Pass(); }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] RectTransform
// ---------------------------------------------------------------------------------------------
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  // Setters keep the anchored position (the rectangle moves with a new pivot or anchors).
  void SetAnchorMin(Vec2 a);
  void SetAnchorMax(Vec2 a);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetSizeDelta(Vec2 s);
  void SetAnchoredPosition(Vec2 p);
  // Size along one axis whatever the anchors (sizeDelta adjusted).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(Vec2 size);  // both axes
  // Edges relative to the anchors: lower-left corner and upper-right corner offsets.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 o);
  void SetOffsetMax(Vec2 o);
  // One call for the usual layouts: anchors, pivot, anchored position and size delta.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Fills the parent (anchors 0..1, no offsets).
  void Stretch(float inset = 0);

  // The rectangle in local units, relative to the pivot (x, y: lower-left corner).
  Rect rect() const;
  Vec2 size() const;
  // Lower-left, upper-left, upper-right, lower-right in world space.
  void GetWorldCorners(Vec2 out[4]) const;
  Rect worldBounds() const;  // axis-aligned box of the world corners
  // Whether a world point lies inside the rectangle (rotation and scale honoured).
  bool ContainsWorldPoint(Vec2 world) const;

  RectTransform* parentRect() const;
  Canvas* canvas() const;  // the canvas this element belongs to (nearest in its parents)

 private:
  friend class Canvas;
  Vec2 AnchorReference(const RectTransform* parent) const;
  void ChangeKeeping(const std::function<void()>& change);
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
};

namespace RectTransformUtility {
// Screen point (reference pixels) -> world point on the element's canvas plane.
Vec2 ScreenToCanvasWorld(const RectTransform& rt, Vec2 screen);
Vec2 CanvasWorldToScreen(const RectTransform& rt, Vec2 world);
// Screen point -> the element's local coordinates (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2* local);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2* world);
bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen);
}  // namespace RectTransformUtility

// ---------------------------------------------------------------------------------------------
// [SECTION] Canvas
// ---------------------------------------------------------------------------------------------
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Renderer {
 public:
  Canvas();
  ~Canvas() override;
  RenderMode renderMode() const { return mode_; }
  // Camera mode: the canvas spans `camera`'s view and draws among the world's renderers at its
  // sorting layer and order.
  void SetRenderMode(RenderMode mode, Camera* camera = nullptr);
  Camera* worldCamera() const { return camera_.get(); }
  // A nested canvas draws with its parent canvas unless it overrides the sorting.
  bool overrideSorting = false;
  Vec2 referenceResolution() const { return {kReferenceWidth, kReferenceHeight}; }
  // Reference pixels per screen pixel of the layout: pointer positions are already in
  // reference pixels, so this is 1.
  float scaleFactor() const { return 1.f; }
  bool isRootCanvas() const;
  // The canvas that draws this one (itself, or its nearest ancestor canvas when nested).
  Canvas* drawingCanvas();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void Draw(DrawList& list) override;
  bool VisibleTo(const Camera& cam) const override;

  // Places a camera canvas on its camera (done each frame; exposed for tests and tools).
  void FollowCamera();
  // Canvases that draw themselves, topmost first (the order events are offered in).
  static std::vector<Canvas*> TopmostFirst();

 private:
  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera_;
};

// Alpha and pointer switches for a subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips the drawing and the pointer hits of its children to its rectangle.
class RectMask2D : public Component {};

// ---------------------------------------------------------------------------------------------
// [SECTION] graphics
// ---------------------------------------------------------------------------------------------
// Something a canvas draws. The canvas calls DrawUi for each component implementing this, on
// each object in hierarchy order, and DrawUiAfterChildren once the object's children are drawn.
struct UiDrawContext {
  DrawList& list;
  float alpha;  // canvas-group alpha of this subtree
};
class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void DrawUi(UiDrawContext&) {}
  virtual void DrawUiAfterChildren(UiDrawContext&) {}
};

class Graphic : public Component, public UiDrawable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // The selectable's transition tint (pressed or disabled look), multiplied with color.
  Color transitionTint = Color::White();

  RectTransform& rectTransform();
  const RectTransform& rectTransform() const;
  Canvas* canvas() const;
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Whether a world point on the canvas plane hits this graphic (the rectangle by default).
  virtual bool HitTest(Vec2 world) const;
  void Awake() override;
  void DrawUi(UiDrawContext& ctx) override;

 protected:
  // Local rect (relative to the pivot) under the element's transform; c: final colour.
  virtual void DrawContent(DrawList& list, Rect local, Color c) = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  Sprite sprite;  // empty: a plain colour rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;          // see SpriteDrawOptions
  bool fillClockwise = true;
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

  // Sizes the rectangle to the sprite's native size (100 reference pixels per sprite unit).
  void SetNativeSize();
  void SetFill(float amount) { fillAmount = Mathf::Clamp01(amount); }
  // The area actually drawn (local units), after preserveAspect.
  Rect drawRect() const;
  // Filled images only take pointers on their visible part (bars: the filled length).
  bool HitTest(Vec2 world) const override;

 protected:
  void DrawContent(DrawList& list, Rect local, Color c) override;
};

// A texture shown as is, such as a camera's render target.
class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;
  TextureId textureId = 0;  // used when texture is null
  Rect uvRect{0, 0, 1, 1};
  void SetNativeSize();

 protected:
  void DrawContent(DrawList& list, Rect local, Color c) override;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;  // reference pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;            // wrap at the rectangle's width (else overflow)
  float lineSpacing = 1;
  float outlineWidth = 0;      // reference pixels; 0: none
  Color outlineColor = Color::Black();
  bool shadow = false;
  Vec2 shadowOffset{3, -3};
  Color shadowColor{0, 0, 0, 0.45f};

  Text() { raycastTarget = false; }  // labels let pointers through to their widget
  void SetText(std::string t) { text = std::move(t); }
  TextStyle style(Color c) const;
  // The size the text takes (width unwrapped, height at the rectangle's width when wrapping).
  float preferredWidth() const;
  float preferredHeight() const;

 protected:
  void DrawContent(DrawList& list, Rect local, Color c) override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] selectables
// ---------------------------------------------------------------------------------------------
// Base of the interactive widgets: interactable switch, pressed look (a darker tint on the
// target graphic and a slight shrink of the whole widget), disabled look.
class Selectable : public Component, public PointerHandler {
 public:
  Ref<Graphic> targetGraphic;          // default: the Graphic on this object
  Color normalColor = Color::White();
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float pressedScale = 0.95f;          // drawn size while pressed (hits keep the full size)

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable here and in every parent CanvasGroup.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // The drawing scale to apply to this widget's subtree now.
  float visualScale() const;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyLook();
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // Clicks from code (keyboard shortcuts, tests); ignored when not interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the checkmark: drawn while on
  Ref<ToggleGroup> group;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                 // notifies listeners when it changes
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;

 private:
  void Apply(bool on, bool notify);
  bool isOn_ = false;
};

// Keeps at most one toggle of its members on (tabs).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void Register(Toggle* t);
  void NotifyOn(Toggle* t);
  bool AnyTogglesOn() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] InputField
// ---------------------------------------------------------------------------------------------
class InputField : public Selectable, public UiDrawable {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;   // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;     // characters (not bytes); 0: no limit
  Color caretColor = Color::Hex(0x263238);
  float caretWidth = 4;
  float caretBlinkRate = 0.94f;  // blinks per second (shown for the first half of each)
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string t);  // filtered and limited; notifies onValueChanged
  bool isFocused() const { return focused_; }
  int caretPosition() const { return caret_; }  // in characters
  void SetCaretPosition(int p);

  void ActivateInputField();
  void DeactivateInputField();  // ends the edit (onEndEdit)
  // Editing, as the keyboard does it while focused.
  void InsertText(std::string_view utf8);
  void Backspace();
  void DeleteForward();
  void MoveCaret(int delta);
  void Paste();   // the clipboard's text
  void Submit();  // Enter: ends the edit

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void DrawUiAfterChildren(UiDrawContext& ctx) override;

 private:
  void Refresh();
  bool Accepts(char32_t cp, const std::u32string& current, size_t at) const;
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] ScrollRect
// ---------------------------------------------------------------------------------------------
class ScrollRect : public Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 60;     // reference pixels per wheel step
  UiEvent<Vec2> onValueChanged;     // normalized position

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }
  // 0..1 along each scrollable axis (x: 0 left; y: 0 bottom, 1 top).
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);

  void LateUpdate() override;
  void OnDisable() override;  // a hidden list lets go of its drag
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // How far the content lies outside the allowed range (viewport units); zero when inside.
  Vec2 Overshoot(Vec2 contentPos) const;

 private:
  RectTransform* View() const;
  void SetContentPosition(Vec2 p);
  Rect ContentBoundsInView(Vec2 contentPos) const;
  bool dragging_ = false;
  Vec2 dragStartContent_;
  Vec2 dragStartPointer_;
  Vec2 prevPos_;
  Vec2 velocity_;
  Vec2 lastNormalized_{-1, -1};
};

// ---------------------------------------------------------------------------------------------
// [SECTION] event system
// ---------------------------------------------------------------------------------------------
namespace EventSystem {
constexpr float kDragThreshold = 5;  // reference pixels

// Feeding (the engine feeds these from engine/input.h once a frame; tests may call them
// directly). Events are delivered at once.
void PointerDown(int pointerId, Vec2 screen);
void PointerMove(int pointerId, Vec2 screen);
void PointerUp(int pointerId, Vec2 screen);
void Scroll(Vec2 screen, float steps);
// Ends every press and drag as if the pointers were lifted where they are (focus loss).
void CancelAll();

// The topmost raycast target under a screen point (nullptr: none), and all of them, topmost first.
GameObject* RaycastTop(Vec2 screen);
std::vector<GameObject*> RaycastAll(Vec2 screen);
// Whether the pointer (any pointer for -1) is pressed over a UI element, or, for the mouse,
// hovering one.
bool IsPointerOverGameObject(int pointerId = -1);
// The object taking keyboard focus (a focused input field), or nullptr.
GameObject* currentSelectedGameObject();
void SetSelectedGameObject(GameObject* g);
// Whether the engine feeds the event system from engine/input.h each frame (on by default).
void SetReadsInput(bool on);
// Makes sure the per-frame driver exists (canvases call it).
void Ensure();
}  // namespace EventSystem

// ---------------------------------------------------------------------------------------------
// [SECTION] building helpers
// ---------------------------------------------------------------------------------------------
namespace Ui {
// A root canvas object (screen overlay) with the given sorting order.
Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
// An empty element under parent: centred anchors and pivot, the given size and position.
RectTransform* CreateElement(std::string name, Transform* parent, Vec2 anchoredPosition = {},
                             Vec2 size = {100, 100});
Image* CreateImage(std::string name, Transform* parent, Vec2 anchoredPosition, Vec2 size, Color color,
                   Sprite sprite = {});
Text* CreateText(std::string name, Transform* parent, Vec2 anchoredPosition, Vec2 size, std::string text,
                 float fontSize = 40, Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter);
// A flat rounded button with a centred label (child "Text").
Button* CreateButton(std::string name, Transform* parent, Vec2 anchoredPosition, Vec2 size, std::string label,
                     Color color = Color::Hex(0x42A5F5), Color labelColor = Color::White());
// A switch with a rounded track and a knob; the knob is the toggle's graphic (child "Checkmark").
Toggle* CreateToggle(std::string name, Transform* parent, Vec2 anchoredPosition, std::string label, bool on);
// A field with a rounded background, a text child "Text" and a placeholder child "Placeholder".
InputField* CreateInputField(std::string name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                             std::string placeholder);
// A vertical list: a masked viewport (this object) and a "Content" child anchored to its top.
ScrollRect* CreateScrollView(std::string name, Transform* parent, Vec2 anchoredPosition, Vec2 size,
                             float contentHeight);
// The rounded panel look shared by widgets (cornerRadius as a fraction of the shorter side).
Sprite RoundedSprite(float cornerRadius = 0.3f);
}  // namespace Ui

}  // namespace eng

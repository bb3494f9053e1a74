// UI graphics and widgets: Image, RawImage, Text, Selectable, Button, Toggle, InputField,
// ScrollRect, and the helpers that build them in the game's flat, rounded look.
//
// [SECTION] graphics   [SECTION] selectables   [SECTION] toggles   [SECTION] InputField
// [SECTION] ScrollRect   [SECTION] building helpers
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] graphics
// ---------------------------------------------------------------------------------------------
RectTransform& Graphic::rectTransform() {
  // Creates the RectTransform on demand, so callers get a reference and need no null check. The
  // const overload casts const away and comes here too, so even a hit test or a size query can add
  // the component.
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  return *rt;
}
const RectTransform& Graphic::rectTransform() const { return const_cast<Graphic*>(this)->rectTransform(); }
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }
void Graphic::Awake() { rectTransform(); }
bool Graphic::HitTest(Vec2 world) const { return rectTransform().ContainsWorldPoint(world); }

void Graphic::DrawUi(UiDrawContext& ctx) {
  // transitionTint is multiplied in while drawing and never written into color, so a widget's
  // state change leaves the colour set by its owner intact.
  Color c = color * transitionTint;
  c.a *= ctx.alpha;
  // Only drawing stops at near-zero alpha. HitTest does not look at colour, so a fully transparent
  // image can still be hit; CreateToggle relies on this for its row.
  if (c.a <= 0.001f) return;
  ctx.list.PushTransform(Affine2::Of(transform()));
  DrawContent(ctx.list, rectTransform().rect(), c);
  ctx.list.PopTransform();
}

namespace {
const Sprite& PlainBox() {
  static const Sprite s = Sprite::Box(Color::White());
  return s;
}
}  // namespace

// With preserveAspect, the smaller of the two ratios fits the sprite inside the rect, and the
// spare room is split evenly. A 50x50 sprite in a 200x100 rect gets k = min(4, 2) = 2, so it draws
// at 100x100, starting 50 in from the left.
Rect Image::drawRect() const {
  Rect r = rectTransform().rect();
  if (!preserveAspect || !sprite.valid()) return r;
  Vec2 n = sprite.nativeSize();
  if (n.x <= 0 || n.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  float k = std::min(r.w / n.x, r.h / n.y);
  Vec2 s{n.x * k, n.y * k};
  return {r.x + (r.w - s.x) / 2, r.y + (r.h - s.y) / 2, s.x, s.y};
}

void Image::SetNativeSize() {
  if (!sprite.valid()) return;
  Vec2 n = sprite.nativeSize();
  // One native sprite unit becomes 100 UI units: a native width of 1.28 gives 128.
  rectTransform().SetSize({n.x * 100, n.y * 100});
}

bool Image::HitTest(Vec2 world) const {
  if (!Graphic::HitTest(world)) return false;
  if (type != Type::Filled) return true;
  // A Filled image can be hit only where it is filled, so at zero nothing is hit. Radial fills
  // skip the edge test below and accept the whole rect, not just the visible sector.
  if (fillAmount <= 0) return false;
  if (fillAmount >= 1 || fillMethod == FillMethod::Radial360 || fillMethod == FillMethod::None) return true;
  Rect r = drawRect();
  Vec2 p = transform().InverseTransformPoint(world);
  if (fillMethod == FillMethod::Horizontal) {
    // The edge is measured from the side the fill grows from. With x = 0, width 200 and fillAmount
    // 0.25, origin 0 puts it at 50 and accepts points to its left; any other origin puts it at 150
    // and accepts points to its right.
    float edge = fillOrigin == 0 ? r.x + r.w * fillAmount : r.x + r.w * (1 - fillAmount);
    return fillOrigin == 0 ? p.x <= edge : p.x >= edge;
  }
  float edge = fillOrigin == 0 ? r.y + r.h * fillAmount : r.y + r.h * (1 - fillAmount);
  return fillOrigin == 0 ? p.y <= edge : p.y >= edge;
}

void Image::DrawContent(DrawList& list, Rect, Color c) {
  // The rect passed in is ignored because drawRect() applies preserveAspect. HitTest uses the same
  // call, so the fill edge it tests matches the drawn one.
  Rect r = drawRect();
  SpriteDrawOptions o;
  if (type == Type::Filled) {
    if (fillAmount <= 0) return;
    o.fill = fillMethod;
    o.fillAmount = Mathf::Clamp01(fillAmount);
    o.fillOrigin = fillOrigin;
    o.fillClockwise = fillClockwise;
  }
  // A fill without a sprite still goes through DrawSprite, using the plain white box, because the
  // fill options travel only with that call. Without a fill, a flat rectangle is enough.
  if (sprite.valid()) list.DrawSprite(sprite, r, c, o);
  else if (o.fill != FillMethod::None) list.DrawSprite(PlainBox(), r, c, o);
  else list.FillRect(r, c);
}

void RawImage::SetNativeSize() {
  // The texture object wins over the raw textureId when both are set; DrawContent picks in the
  // same order.
  TextureId id = texture ? texture->id() : textureId;
  int w = texture ? texture->width() : Textures::Width(id), h = texture ? texture->height() : Textures::Height(id);
  // The size covers only the part of the texture that uvRect shows: 256 pixels wide with uvRect.w
  // = 0.5 gives 128. Nothing is changed while either dimension is unknown or zero.
  if (w > 0 && h > 0) rectTransform().SetSize({float(w) * uvRect.w, float(h) * uvRect.h});
}

void RawImage::DrawContent(DrawList& list, Rect local, Color c) {
  TextureId id = texture ? texture->id() : textureId;
  if (id == 0) return;
  list.FillRect(local, c, id, uvRect);
}

TextStyle Text::style(Color c) const {
  TextStyle s;
  s.size = fontSize;
  s.color = c;
  s.alignment = alignment;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  s.outlineWidth = outlineWidth;
  // c already holds the tint and the canvas alpha, so scaling outline and shadow by c.a fades them
  // together with the letters. A shadow alpha of 0.22 at c.a = 0.5 becomes 0.11.
  s.outlineColor = outlineColor.WithAlpha(outlineColor.a * c.a);
  s.shadow = shadow;
  s.shadowOffset = shadowOffset;
  s.shadowColor = shadowColor.WithAlpha(shadowColor.a * c.a);
  return s;
}

float Text::preferredWidth() const { return Typeset::Measure(text, style(color), 0).x; }
float Text::preferredHeight() const {
  // Height depends on the rect's current width when wrapping, so set the width before asking for
  // it. Without wrapping, 0 is passed as the width, as preferredWidth does.
  return Typeset::Measure(text, style(color), wrap ? rectTransform().rect().w : 0).y;
}

void Text::DrawContent(DrawList& list, Rect local, Color c) {
  if (text.empty()) return;
  list.DrawText(text, style(c), local);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] selectables
// ---------------------------------------------------------------------------------------------
void Selectable::Awake() {
  // Falls back to a Graphic on the same object only when none was assigned; the building helpers
  // assign one where the visible part is a child.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyLook();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // Walks from this object up to the root, and one enabled CanvasGroup with interactable off is
  // enough to block the widget. Disabled groups count for nothing, including their
  // ignoreParentGroups.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto* cg : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!cg->interactable) return false;
      // Only marks the stop, so the remaining groups on this same object are still checked before
      // the walk ends.
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Drops a press in progress, so the widget does not come back looking pressed when it is enabled
  // again.
  if (!on) pressed_ = false;
  ApplyLook();
}

float Selectable::visualScale() const { return pressed_ && IsInteractable() ? pressedScale : 1.f; }

void Selectable::ApplyLook() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const bool on = IsInteractable();
  // Disabled takes priority over pressed, so a group that blocks the widget in the middle of a
  // press shows at once.
  g->transitionTint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
  // a disabled widget fades as a whole: its own backing graphic too
  if (Graphic* own = GetComponent<Graphic>(); own && own != g) own->transitionTint = on ? Color::White() : disabledColor;
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook();
}
// Polled each frame because a CanvasGroup further up can change without telling this widget;
// IsInteractable is worked out afresh every time.
void Selectable::LateUpdate() { ApplyLook(); }

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = IsInteractable();
  ApplyLook();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}
void Button::Press() {
  // Lets code trigger the button under the same conditions as a click: a disabled or blocked
  // button ignores it.
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] toggles
// ---------------------------------------------------------------------------------------------
namespace {
// The checkmark shows while on; a checkmark object of its own (a knob with parts) goes whole.
void ShowMark(Toggle& t, Graphic* g, bool on) {
  if (!g) return;
  g->SetEnabled(on);
  // The object is switched only if it is neither the toggle's own nor one of its ancestors.
  // Otherwise turning the toggle off would deactivate the toggle itself, and it could not be
  // clicked on again.
  if (&g->gameObject() != &t.gameObject() && !t.transform().IsChildOf(&g->transform()))
    g->gameObject().SetActive(on);
}
}  // namespace

void Toggle::Awake() {
  Selectable::Awake();
  ShowMark(*this, graphic.get(), isOn_);
  if (ToggleGroup* tg = group.get()) tg->Register(this);
}

void Toggle::Apply(bool on, bool notify) {
  // Registers again here because the group may have been assigned after Awake; Register ignores
  // duplicates.
  if (ToggleGroup* tg = group.get()) tg->Register(this);
  bool changed = on != isOn_;
  // State and mark are updated before the group or any listener is told, so code called from here
  // already sees the new value. The mark is refreshed even when nothing changed, which is how a
  // newly built toggle gets the right look.
  isOn_ = on;
  ShowMark(*this, graphic.get(), on);
  if (on && changed)
    if (ToggleGroup* tg = group.get()) tg->NotifyOn(this);
  // The group partners have been turned off by now, so their events come before this one. notify
  // silences only this toggle: NotifyOn uses SetIsOn on the others, so they still raise theirs.
  if (changed && notify) onValueChanged.Invoke(on);
}
void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  if (isOn_) {
    ToggleGroup* tg = group.get();
    // This rule guards clicks only. SetIsOn(false) from code, which NotifyOn itself uses, can
    // still turn the toggle off.
    if (tg && !tg->allowSwitchOff) return;  // a tab stays selected
  }
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
  // Entries are never removed from the list, so a toggle that is destroyed or moved to another
  // group stays in it. Members filters those out on each use.
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.push_back(t);
}
namespace {
// Starts with the registered toggles that still point at this group, then searches the scene for
// ones whose group was set but that have not registered yet. That search runs on each call, so
// avoid calling AnyTogglesOn every frame in a large scene.
std::vector<Toggle*> Members(const ToggleGroup* g, const std::vector<Ref<Toggle>>& registered) {
  std::vector<Toggle*> out;
  for (auto& r : registered)
    if (Toggle* t = r.get(); t && t->group.get() == g) out.push_back(t);
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t->group.get() == g && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}
}  // namespace

void ToggleGroup::NotifyOn(Toggle* t) {
  // Held as Refs because each SetIsOn below runs listeners, and those may destroy toggles later in
  // the list. The loop therefore checks both existence and state again just before each call.
  std::vector<Ref<Toggle>> others;
  for (Toggle* o : Members(this, toggles_))
    if (o != t) others.emplace_back(o);
  for (auto& r : others)
    if (Toggle* o = r.get(); o && o->isOn()) o->SetIsOn(false);
}
bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Members(this, toggles_))
    if (t->isOn()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] InputField
// ---------------------------------------------------------------------------------------------
namespace {
// the field drops malformed bytes rather than showing a replacement mark
std::u32string Decode(std::string_view s) { return Typeset::DecodeUtf8(s, false); }
std::string Encode(const std::u32string& s) { return Typeset::EncodeUtf8(s); }
}  // namespace

// Tests one code point against cur, the text before insertion, with at as the index it would take.
// A minus passes only at index 0 with none already there, a decimal point only while cur has none.
bool InputField::Accepts(char32_t cp, const std::u32string& cur, size_t at) const {
  if (cp < 0x20 || cp == 0x7F) return false;  // control characters, newlines: single line
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::IntegerNumber:
      if (cp == '-') return at == 0 && (cur.empty() || cur[0] != '-');
      return cp >= '0' && cp <= '9';
    case ContentType::DecimalNumber:
      if (cp == '-') return at == 0 && (cur.empty() || cur[0] != '-');
      if (cp == '.') return cur.find(U'.') == std::u32string::npos;
      return cp >= '0' && cp <= '9';
    case ContentType::Alphanumeric:
      return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  }
  return true;
}

void InputField::Awake() {
  Selectable::Awake();
  Refresh();
}

void InputField::SetText(std::string t) {
  std::u32string in = Decode(t), kept;
  // Filters one code point at a time against what was kept so far, so the rules see the growing
  // result. In a DecimalNumber field \"1.2.3\" becomes \"1.23\", as the second point is refused
  // and the 3 still fits. A characterLimit of 0 or less means no limit.
  for (char32_t cp : in) {
    if (characterLimit > 0 && int(kept.size()) >= characterLimit) break;
    if (Accepts(cp, kept, kept.size())) kept.push_back(cp);
  }
  std::string nt = Encode(kept);
  // The caret is pulled back if the text got shorter but not moved to the end. It counts code
  // points, whereas text_ is UTF-8 bytes, hence the decoding wherever the two meet.
  caret_ = std::min(caret_, int(kept.size()));
  // Compared after filtering, so input that boils down to the current text raises no
  // onValueChanged. This also stops a listener that sets the same text again from looping.
  if (nt == text_) { Refresh(); return; }
  text_ = std::move(nt);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int p) {
  // Clamping here lets callers overshoot: MoveCaret may step past either end, and the End key
  // simply passes a huge number.
  caret_ = std::clamp(p, 0, int(Decode(text_).size()));
  // Restarts the blink cycle, so the caret is visible right after it moves.
  focusTime_ = Time::unscaledTime;
}

void InputField::InsertText(std::string_view utf8) {
  std::u32string cur = Decode(text_);
  size_t at = size_t(std::clamp(caret_, 0, int(cur.size())));
  bool changed = false;
  for (char32_t cp : Decode(utf8)) {
    // Reaching the limit ends the insertion, whereas a refused character is only skipped. Pasting
    // two lines \"ab\" and \"cd\" therefore gives \"abcd\", since the newline is dropped.
    if (characterLimit > 0 && int(cur.size()) >= characterLimit) break;
    if (!Accepts(cp, cur, at)) continue;
    cur.insert(cur.begin() + long(at), cp);
    ++at;
    changed = true;
  }
  // Caret and blink are updated even if nothing was accepted; the event further down fires once
  // for the whole insertion, not per character.
  caret_ = int(at);
  focusTime_ = Time::unscaledTime;
  if (!changed) return;
  text_ = Encode(cur);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  std::u32string cur = Decode(text_);
  if (caret_ <= 0 || cur.empty()) return;
  caret_ = std::min(caret_, int(cur.size()));
  // Removes the code point before the caret. With the caret at 3 in \"hello\", the l at index 2
  // goes, leaving \"helo\" and the caret at 2.
  cur.erase(cur.begin() + (caret_ - 1));
  --caret_;
  text_ = Encode(cur);
  focusTime_ = Time::unscaledTime;
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::DeleteForward() {
  std::u32string cur = Decode(text_);
  if (caret_ >= int(cur.size())) return;
  // Removes the code point after the caret, so the caret index stays as it is.
  cur.erase(cur.begin() + caret_);
  text_ = Encode(cur);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::MoveCaret(int delta) { SetCaretPosition(caret_ + delta); }

void InputField::Paste() {
  // The clipboard belongs to SDL's video subsystem, so without it, as in a headless run, pasting
  // does nothing.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return;
  char* clip = SDL_GetClipboardText();
  if (!clip) return;
  // SDL's buffer has to be released with SDL_free. Copying it first means it is already freed when
  // InsertText runs listeners.
  std::string s(clip);
  SDL_free(clip);
  InsertText(s);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // The caret jumps to the end only when focus is gained. Activating a field that is already
  // focused keeps the caret where it is and just restarts the blink.
  if (!focused_) {
    focused_ = true;
    caret_ = int(Decode(text_).size());
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  }
  focusTime_ = Time::unscaledTime;
  EventSystem::SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before anything else, so if a listener disables the field and OnDisable calls back in
  // here, the early return keeps onEndEdit from firing twice.
  focused_ = false;
#ifdef __ANDROID__
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();  // hides the on-screen keyboard
#endif
  // The selection is cleared only if it is still this field, so another object selected in the
  // meantime keeps it.
  if (EventSystem::currentSelectedGameObject() == &gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling a focused field counts as the end of editing, so onEndEdit fires from here as well.
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) ActivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  // A field that becomes blocked while being edited, for example by a CanvasGroup above it, loses
  // focus with its text kept.
  if (!IsInteractable()) { DeactivateInputField(); return; }
  Ref<Component> self(this);
  const std::string& typed = Input::inputString();
  // Typed text goes in before the editing keys are handled, so a backspace in the same frame
  // removes the character just typed.
  if (!typed.empty()) InsertText(typed);
  bool ctrl = Input::GetKey("left ctrl") || Input::GetKey("right ctrl");
  if (ctrl && Input::GetKeyDown("v")) Paste();
  if (Input::GetKeyDown("backspace")) Backspace();
  if (Input::GetKeyDown("delete")) DeleteForward();
  if (Input::GetKeyDown("left")) MoveCaret(-1);
  if (Input::GetKeyDown("right")) MoveCaret(1);
  if (Input::GetKeyDown("home")) SetCaretPosition(0);
  if (Input::GetKeyDown("end")) SetCaretPosition(1 << 30);
  if (!self) return;
  // Escape ends editing exactly as Return does: the text stays and onEndEdit fires; nothing is
  // rolled back.
  if (Input::GetKeyDown("return") || Input::GetKeyDown("escape")) Submit();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Copies text_ to the visible Text each frame, so anything written straight to textComponent is
  // overwritten. Change the field through SetText instead.
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    t->richText = false;  // what the player types is shown as typed
    if (contentType == ContentType::Password) {
      std::string dots;
      // One dot per code point, not per byte, so caret_ is a valid index into the shown dots as
      // well as into the real text.
      for (size_t i = Decode(text_).size(); i > 0; --i) dots += "\xE2\x80\xA2";
      t->text = dots;
    } else {
      t->text = text_;
    }
  }
  if (Graphic* p = placeholder.get()) {
    bool show = text_.empty();
    if (p->enabled() != show) p->SetEnabled(show);
  }
}

void InputField::DrawUiAfterChildren(UiDrawContext& ctx) {
  Text* t = textComponent.get();
  if (!focused_ || !t || !t->gameObject().activeInHierarchy()) return;
  // Time since the last caret action, counted in blink cycles; the caret shows during the first
  // half of each. At a rate of 1 it is on for half a second, then off for half a second. Unscaled
  // time keeps it blinking while the game is paused.
  double phase = std::fmod((Time::unscaledTime - focusTime_) * caretBlinkRate, 1.0);
  if (phase >= 0.5) return;
  RectTransform& rt = t->rectTransform();
  Rect box = rt.rect();
  TextStyle st = t->style(t->color);
  st.wrap = false;
  // Works on the shown text rather than text_, so in a password field the caret lines up with the
  // dots.
  std::u32string shown = Decode(t->text);
  int at = std::clamp(caret_, 0, int(shown.size()));
  TextLayout all = Typeset::Layout(t->text, st, 0);
  Vec2 origin = Typeset::AlignedOrigin(all, box, st.alignment);
  float lh = all.lineHeight > 0 ? all.lineHeight : st.size * 1.2f;
  // The caret sits after the measured width of everything before it, starting from where the
  // alignment places the line. origin.y is the line's top, so the bar is drawn from lh below it
  // upwards.
  float x = origin.x + Typeset::LineWidth(Encode(shown.substr(0, size_t(at))), st);
  Color c = caretColor;
  c.a *= ctx.alpha;
  // The caret rectangle is in the Text's local space, so that transform is pushed, not the field's
  // own.
  ctx.list.PushTransform(Affine2::Of(t->transform()));
  ctx.list.FillRect({x, origin.y - lh, caretWidth, lh}, c);
  ctx.list.PopTransform();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] ScrollRect
// ---------------------------------------------------------------------------------------------
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBoundsInView(Vec2 contentPos) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  // Gives the bounds the content would have at contentPos without moving it: the current corners
  // are measured and then shifted. One unit of anchoredPosition is taken as one unit in the
  // viewport's local space.
  Vec2 shift = contentPos - c->anchoredPosition();
  Vec2 wc[4];
  c->GetWorldCorners(wc);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& p : wc) {
    Vec2 l = v->transform().InverseTransformPoint(p);
    x0 = std::min(x0, l.x); x1 = std::max(x1, l.x);
    y0 = std::min(y0, l.y); y1 = std::max(y1, l.y);
  }
  return {x0 + shift.x, y0 + shift.y, x1 - x0, y1 - y0};
}

// Returns how far pos lies outside the allowed range, signed so that pos minus the result is in
// range; an axis that does not scroll gives 0. With a view from 0 to 400 and content 1000 wide, a
// left edge at 30 gives 30, and one at -650 puts the right edge at 350 and gives -50.
Vec2 ScrollRect::Overshoot(Vec2 pos) const {
  RectTransform* v = View();
  if (!v || !content) return {};
  Rect b = ContentBoundsInView(pos);
  Rect view = v->rect();
  Vec2 o{};
  if (horizontal) {
    if (b.w <= view.w) o.x = b.x - view.x;  // smaller than the view: held at the left
    else if (b.x > view.x) o.x = b.x - view.x;
    else if (b.x + b.w < view.x + view.w) o.x = b.x + b.w - (view.x + view.w);
  }
  if (vertical) {
    float top = b.y + b.h, vtop = view.y + view.h;
    if (b.h <= view.h) o.y = top - vtop;  // smaller than the view: held at the top
    else if (b.y > view.y) o.y = b.y - view.y;
    else if (top < vtop) o.y = top - vtop;
  }
  return o;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  // A locked axis keeps its current value, so callers may pass a full position without checking
  // the flags.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
}

namespace {
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Softens a pull past the edge: the further it goes, the less the content follows, and it never
  // reaches a full view size. Pulling 100 in a view of 1000 gives (1 - 1/1.055) * 1000, about 52.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!content || !v) { e.Pass(); return; }
  dragging_ = true;
  // Grabbing the content stops any glide still running.
  velocity_ = {};
  dragStartContent_ = content->anchoredPosition();
  // from where the finger went down, so the content stays under it past the drag threshold
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.pressPosition, &dragStartPointer_);
  // LateUpdate derives the velocity from prevPos_, so it must start at the grab position or the
  // first frame would measure the wrong movement.
  prevPos_ = dragStartContent_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!dragging_ || !content || !v) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, &local)) return;
  // Worked out from the drag's start each time, not added to the last position, so the rubber band
  // is applied once to the true finger distance instead of piling up. The pointer is measured in
  // the viewport, which does not move with the content.
  Vec2 pos = dragStartContent_ + (local - dragStartPointer_);
  Vec2 o = Overshoot(pos);
  if (movementType == MovementType::Clamped) {
    pos = pos - o;
  } else if (movementType == MovementType::Elastic) {
    Rect view = v->rect();
    // The overshoot is taken off in full and its softened form put back, so within the limits the
    // content follows the finger exactly.
    if (o.x != 0) pos.x = pos.x - o.x + RubberDelta(o.x, view.w);
    if (o.y != 0) pos.y = pos.y - o.y + RubberDelta(o.y, view.h);
  }
  SetContentPosition(pos);
}

// velocity_ is left as it is, so LateUpdate can carry on with the throw.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }
void ScrollRect::OnDisable() { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) { e.Pass(); return; }
  Vec2 pos = content->anchoredPosition();
  float d = e.scrollDelta * scrollSensitivity;
  // The wheel drives the vertical axis if there is one and the horizontal axis only otherwise. y
  // points up, so a positive delta moves the content down and brings earlier rows into view.
  if (vertical) pos.y -= d;
  else if (horizontal) pos.x += d;
  // Elastic mode is held to the limits here too: wheel steps stop at the edge instead of
  // stretching past it.
  if (movementType != MovementType::Unrestricted) pos = pos - Overshoot(pos);
  velocity_ = {};
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  float dt = Time::unscaledDeltaTime;
  Vec2 pos = c->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vec2 o = Overshoot(pos);
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? pos.x : pos.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? o.x : o.y;
      if (movementType == MovementType::Elastic && off != 0) {
        // springs back over about `elasticity` seconds
        float k = std::min(1.f, dt / std::max(0.01f, elasticity) * 0.5f);
        p -= off * k;
        if (std::fabs(off * (1 - k)) < 0.5f) p -= off * (1 - k);
        // Past the edge the spring takes over from the throw; leftover speed would push against
        // it.
        vel = 0;
        moved = true;
      } else if (inertia && vel != 0) {
        // Raising the rate to dt makes it the share of speed left after one second, whatever the
        // frame rate: a rate of 0.25 over half a second leaves half. Speeds below 1 unit per
        // second are cut to zero, so the glide ends.
        vel *= std::pow(decelerationRate, dt);
        if (std::fabs(vel) < 1) vel = 0;
        p += vel * dt;
        moved = true;
      } else {
        vel = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Measured again because the inertia step may have carried pos over an edge. The speed is
      // cleared on that axis only, so a diagonal throw keeps sliding along the other one.
      Vec2 oc = Overshoot(pos);
      if (oc.x != 0) velocity_.x = 0;
      if (oc.y != 0) velocity_.y = 0;
      pos = pos - oc;
      moved = moved || oc.x != 0 || oc.y != 0;
    }
    if (moved) SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 nv = (c->anchoredPosition() - prevPos_) / dt;
    // Blends the velocity over several frames instead of taking the last one, so a single jerky
    // frame does not decide the throw. At dt = 0.016 the newest movement weighs 16 percent.
    velocity_ = Vec2::Lerp(velocity_, nv, std::min(1.f, dt * 10));
  }
  prevPos_ = c->anchoredPosition();
  Vec2 n = normalizedPosition();
  if (n != lastNormalized_) {
    // An x below -0.5 is taken to mean that nothing was recorded yet, so the value is stored
    // without raising the event.
    bool first = lastNormalized_.x < -0.5f;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* v = View();
  if (!v || !content) return {0, 0};
  Rect b = ContentBoundsInView(content->anchoredPosition());
  Rect view = v->rect();
  Vec2 n{0, 0};
  // 0 is the left or bottom end and 1 the right or top. For a view 400 high and content 1000 high,
  // being at the top puts b.y 600 below view.y, giving 600 / 600 = 1. Content that fits is
  // skipped, which also avoids dividing by zero.
  if (b.w > view.w) n.x = (view.x - b.x) / (b.w - view.w);
  if (b.h > view.h) n.y = (view.y - b.y) / (b.h - view.h);
  else n.y = 1;  // a short list sits at its top
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return;
  Vec2 pos = c->anchoredPosition();
  Rect b = ContentBoundsInView(pos);
  Rect view = v->rect();
  // Inverts normalizedPosition: finds where the content's edge should be for n and moves by the
  // difference. With 600 to scroll, n.y = 0.25 puts the bottom edge 150 below the view's. Axes
  // that are locked or have nothing to scroll stay put.
  if (horizontal && b.w > view.w) pos.x += (view.x - Mathf::Clamp01(n.x) * (b.w - view.w)) - b.x;
  if (vertical && b.h > view.h) pos.y += (view.y - Mathf::Clamp01(n.y) * (b.h - view.h)) - b.y;
  velocity_ = {};
  SetContentPosition(pos);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

// ---------------------------------------------------------------------------------------------
// [SECTION] building helpers
// ---------------------------------------------------------------------------------------------
namespace Ui {

Sprite RoundedSprite(float r) { return Sprite::Box(Color::White(), r); }

Canvas* CreateCanvas(std::string name, int sortingOrder) {
  GameObject* g = CreateGameObject(std::move(name));
  g->AddComponent<RectTransform>();
  Canvas* c = g->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

RectTransform* CreateElement(std::string name, Transform* parent, Vec2 ap, Vec2 size) {
  GameObject* g = CreateGameObject(std::move(name), parent);
  // Added before any graphic, so that Graphic::Awake finds this RectTransform instead of creating
  // one.
  auto* rt = g->AddComponent<RectTransform>();
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, ap, size);
  return rt;
}

Image* CreateImage(std::string name, Transform* parent, Vec2 ap, Vec2 size, Color color, Sprite sprite) {
  RectTransform* rt = CreateElement(std::move(name), parent, ap, size);
  auto* img = rt->gameObject().AddComponent<Image>();
  img->color = color;
  img->sprite = std::move(sprite);
  return img;
}

Text* CreateText(std::string name, Transform* parent, Vec2 ap, Vec2 size, std::string text, float fontSize,
                 Color color, TextAnchor align) {
  RectTransform* rt = CreateElement(std::move(name), parent, ap, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

namespace {
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

Button* CreateButton(std::string name, Transform* parent, Vec2 ap, Vec2 size, std::string label, Color color,
                     Color labelColor) {
  // a darker lip under a rounded face, the face darkens and the button shrinks a little when pressed
  const float lip = std::max(6.f, size.y * 0.08f);
  Image* base = CreateImage(std::move(name), parent, ap, size, Darker(color, 0.72f), RoundedSprite(0.28f));
  GameObject& g = base->gameObject();
  Image* face = CreateImage("Face", &g.transform(), {}, size, color, RoundedSprite(0.28f));
  face->rectTransform().Stretch();
  // Raises only the face's bottom edge, leaving a strip of the darker base visible as the lip.
  face->rectTransform().SetOffsetMin({0, lip});
  // Taps have to land on the base, the object that carries the Button.
  face->raycastTarget = false;
  Text* t = CreateText("Text", &face->transform(), {}, size, std::move(label), std::min(56.f, size.y * 0.42f), labelColor,
                       TextAnchor::MiddleCenter);
  t->rectTransform().Stretch(8);
  t->shadow = true;
  t->shadowOffset = {0, -3};
  t->shadowColor = Color(0, 0, 0, 0.22f);
  Button* b = g.AddComponent<Button>();
  // Without this, Awake's fallback would choose the base image and a press would tint the lip
  // instead of the face.
  b->targetGraphic = face;
  return b;
}

Toggle* CreateToggle(std::string name, Transform* parent, Vec2 ap, std::string label, bool on) {
  const Vec2 track{132, 72};
  const float kLabel = 260;
  // The row is 132 + 24 + 260 = 416 wide with its origin in the middle. The track's centre is at
  // -208 + 66 = -142, so it ends at -76; the label is centred at 78 and starts at -52, which
  // leaves the gap of 24.
  RectTransform* root = CreateElement(std::move(name), parent, ap, {track.x + 24 + kLabel, track.y});
  GameObject& g = root->gameObject();
  // the whole row takes the tap
  Image* hit = g.AddComponent<Image>();
  hit->color = Color::Clear();
  Image* off = CreateImage("Background", &g.transform(), {-root->size().x / 2 + track.x / 2, 0}, track,
                           Color::Hex(0xB0BEC5), RoundedSprite(0.5f));
  off->raycastTarget = false;
  // The knob is 60 across in a track 72 high, leaving a margin of 6 all round; its centre is at
  // -66 + 36 = -30 when off and at +30 when on.
  Image* offKnob = CreateImage("Knob", &off->transform(), {-track.x / 2 + track.y / 2, 0}, {track.y - 12, track.y - 12},
                               Color::White(), Sprite::Circle());
  offKnob->raycastTarget = false;
  // The on look is a complete track with its own knob, laid over the off one. ShowMark switches
  // this whole object, so the off look needs no hiding.
  Image* onTrack = CreateImage("Checkmark", &off->transform(), {}, track, Color::Hex(0x43A047), RoundedSprite(0.5f));
  onTrack->raycastTarget = false;
  Image* onKnob = CreateImage("Knob", &onTrack->transform(), {track.x / 2 - track.y / 2, 0},
                              {track.y - 12, track.y - 12}, Color::White(), Sprite::Circle());
  onKnob->raycastTarget = false;
  CreateText("Label", &g.transform(), {track.x / 2 + 12, 0}, {kLabel, track.y}, std::move(label), 40,
             Color::Hex(0x37474F), TextAnchor::MiddleLeft);
  Toggle* tg = g.AddComponent<Toggle>();
  tg->targetGraphic = off;
  tg->graphic = onTrack;
  // Must come after graphic is assigned, since this call is what shows or hides the mark for the
  // starting state.
  tg->SetIsOnWithoutNotify(on);
  return tg;
}

InputField* CreateInputField(std::string name, Transform* parent, Vec2 ap, Vec2 size, std::string placeholderText) {
  Image* bg = CreateImage(std::move(name), parent, ap, size, Color::White(),
                          RoundedSprite(0.25f).WithOutline(0.04f, Color::Hex(0x90A4AE)));
  GameObject& g = bg->gameObject();
  Text* ph = CreateText("Placeholder", &g.transform(), {}, size, std::move(placeholderText), size.y * 0.4f,
                        Color::Hex(0x9EA7AD), TextAnchor::MiddleLeft);
  ph->rectTransform().Stretch(28);
  ph->wrap = false;
  Text* t = CreateText("Text", &g.transform(), {}, size, "", size.y * 0.4f, Color::Hex(0x263238),
                       TextAnchor::MiddleLeft);
  t->rectTransform().Stretch(28);
  t->wrap = false;
  InputField* f = g.AddComponent<InputField>();
  f->textComponent = t;
  f->placeholder = ph;
  // Called once both texts are wired up, so that Refresh brings the visible text and the
  // placeholder in line from the start.
  f->SetText("");
  return f;
}

ScrollRect* CreateScrollView(std::string name, Transform* parent, Vec2 ap, Vec2 size, float contentHeight) {
  Image* bg = CreateImage(std::move(name), parent, ap, size, Color::Hex(0xECEFF1), RoundedSprite(0.06f));
  GameObject& g = bg->gameObject();
  g.AddComponent<RectMask2D>();
  RectTransform* content = CreateElement("Content", &g.transform(), {}, {0, contentHeight});
  // Anchored along the view's top edge with the pivot at the top, so the content is as wide as the
  // view and grows downwards when its height changes. Rows belong under this object, not under the
  // view itself.
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight});
  ScrollRect* s = g.AddComponent<ScrollRect>();
  // viewport is not assigned here, so View() falls back to this object's own rect, the same one
  // that carries the mask.
  s->content = content;
  return s;
}

}  // namespace Ui
}  // namespace eng

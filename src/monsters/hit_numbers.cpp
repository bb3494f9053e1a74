/*
 * Shows the damage of hits as numbers that rise from the monsters and fade. Report is the static
 * entry and hands each hit to the live instance, whose Add merges it into the monster's recent
 * number or finds a slot in a fixed pool. Update ages the numbers and moves them with their
 * monsters, and Draw composes each from digit layouts cached per look and size. Those layouts are
 * shared by all numbers, so Draw recolours them each time.
 */
#include "monsters/hit_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/time.h"

namespace {
constexpr eng::Color kHurt = eng::Color::Hex(0x9a1b1b);  // a red rim: a hit, never a monster's own hit points
constexpr eng::Color kPlain = eng::Color::Hex(0xfafaf5);
constexpr eng::Color kGold = eng::Color::Hex(0xffd23f);
constexpr eng::Color kEmber = eng::Color::Hex(0x7a1f00);
constexpr int kOrder = 50;  // above the bodies (3 to 6), their HP text (10) and the spawn warnings

// The ten digits of one look at one size, laid out once: every number is drawn from them.
struct Digits {
  eng::TextStyle style;
  std::array<eng::TextLayout, 10> digit;
  float gap = 0;  // between two digits, so neighbours' outlines never cover each other
  bool made = false;
};

// The index is two bits: 0 plain, 1 plain while popping, 2 strong, 3 strong while popping. A set
// is laid out on its first use and kept for the rest of the run.
Digits& DigitsFor(HitLook look, bool pop) {
  static std::array<Digits, 4> sets;
  Digits& d = sets[size_t(look == HitLook::Strong) * 2 + size_t(pop)];
  if (d.made) return d;
  const bool strong = look == HitLook::Strong;
  d.style.size = strong ? (pop ? 0.8f : 0.66f) : (pop ? 0.58f : 0.48f);
  d.style.alignment = eng::TextAnchor::UpperLeft;
  d.style.wrap = false;
  d.style.richText = false;
  d.style.outlineWidth = d.style.size * 0.14f;
  d.style.outlineColor = strong ? kEmber : kHurt;
  for (int i = 0; i < 10; ++i) d.digit[size_t(i)] = eng::Typeset::Layout(std::string(1, char('0' + i)), d.style);
  // Scales with the digits: a popping strong number of size 0.8 has an outline of 0.112 and a gap
  // of 0.056.
  d.gap = d.style.outlineWidth * 0.5f;
  d.made = true;
  return d;
}

// Fast at first, then slowing: halfway through its life a number has done 0.75 of its rise.
float EaseOut(float k) { return 1 - (1 - k) * (1 - k); }
}  // namespace

void HitNumbers::Awake() {
  if (_live && _live.get() != this) {
    eng::Destroy(this);
    return;
  }
  _live = this;
  sortingOrder = kOrder;
}

void HitNumbers::OnDestroy() {
  // Only the registered instance clears the reference; a duplicate destroyed in Awake leaves it
  // alone.
  if (_live.get() == this) _live.reset();
}

void HitNumbers::Report(eng::GameObject& monster, eng::Vec2 at, float head, int64_t damage, HitLook look) {
  // Zero and negative damage shows nothing, which also means Draw never meets a minus sign.
  if (damage <= 0) return;
  if (HitNumbers* h = _live.get()) h->Add(monster, at, head, damage, look);
}

void HitNumbers::Add(eng::GameObject& monster, eng::Vec2 at, float head, int64_t damage, HitLook look) {
  const eng::Ref<eng::GameObject> who(&monster);
  Number* same = nullptr;
  Number* free = nullptr;
  Number* oldestPlain = nullptr;
  // One pass finds everything the choice below may need: this monster's own number, the first free
  // slot and the oldest plain number of another monster.
  for (Number& n : numbers_) {
    if (!n.alive) {
      if (!free) free = &n;
    } else if (n.monster == who) {
      same = &n;
    } else if (n.look == HitLook::Normal && (!oldestPlain || n.age > oldestPlain->age)) {
      oldestPlain = &n;
    }
  }
  // The sum stops at INT64_MAX; the damage is compared with the room left because adding first
  // could overflow.
  if (same && same->age < kMergeSeconds) {
    // one number per monster: quick hits add up instead of piling over each other
    same->value = damage > INT64_MAX - same->value ? INT64_MAX : same->value + damage;
    // A merged number can turn strong but never back to plain.
    if (look == HitLook::Strong) same->look = HitLook::Strong;
    // Only the pop restarts, not the age. A steady stream of hits therefore starts a fresh number
    // once kMergeSeconds have passed since the first one.
    same->sincePop = 0;
    same->at = at;
    return;
  }
  // The monster's own older number is replaced first, which keeps it to one number per monster.
  // Next comes a free slot. In a full pool a strong hit takes the oldest plain number's place,
  // while a plain hit is dropped and counted.
  Number* slot = same ? same : free ? free : look == HitLook::Strong ? oldestPlain : nullptr;
  if (!slot) {
    ++dropped_;
    return;
  }
  *slot = Number{who, at, head, damage, 0, 0, look, true};
}

void HitNumbers::Update() {
  const float dt = eng::Time::deltaTime;
  for (Number& n : numbers_) {
    if (!n.alive) continue;
    n.age += dt;
    n.sincePop += dt;
    if (n.age >= kLifeSeconds) {
      n.alive = false;
      n.monster.reset();
      continue;
    }
    // it follows its monster while the monster is there, and stays where it was after
    if (eng::GameObject* m = n.monster.get()) n.at = m->transform().position();
  }
}

int HitNumbers::Alive() const {
  return int(std::count_if(numbers_.begin(), numbers_.end(), [](const Number& n) { return n.alive; }));
}

int HitNumbers::CountOn(const eng::GameObject& monster) const {
  // The cast only serves the reference's constructor; the monster is compared, not changed.
  const eng::Ref<eng::GameObject> who(const_cast<eng::GameObject*>(&monster));
  return int(std::count_if(numbers_.begin(), numbers_.end(), [&](const Number& n) { return n.alive && n.monster == who; }));
}

std::optional<int64_t> HitNumbers::ValueOn(const eng::GameObject& monster) const {
  const eng::Ref<eng::GameObject> who(const_cast<eng::GameObject*>(&monster));
  for (const Number& n : numbers_)
    if (n.alive && n.monster == who) return n.value;
  return std::nullopt;
}

void HitNumbers::Draw(eng::DrawList& list) {
  // Room enough for the 19 digits of INT64_MAX.
  char text[24];
  for (const Number& n : numbers_) {
    if (!n.alive) continue;
    const float k = n.age / kLifeSeconds;
    // Opaque for the first 55% of its life, then fading evenly: at k = 0.775 the alpha is 0.5.
    const float alpha = k < 0.55f ? 1.f : std::max(0.f, 1 - (k - 0.55f) / 0.45f);
    if (alpha <= 0) continue;
    Digits& d = DigitsFor(n.look, n.sincePop < kPopSeconds);
    const auto [end, ec] = std::to_chars(text, text + sizeof text, n.value);
    if (ec != std::errc()) continue;
    float width = 0;
    for (const char* c = text; c < end; ++c) width += d.digit[size_t(*c - '0')].width + d.gap;
    // The loop adds a gap after the last digit too; without taking it off the number would sit
    // left of centre.
    width -= d.gap;
    const float height = d.digit[0].height;
    float x = n.at.x - width / 2;
    const float y = n.at.y + n.head + kRise * EaseOut(k);
    const eng::Color colour = (n.look == HitLook::Strong ? kGold : kPlain).WithAlpha(alpha);
    for (const char* c = text; c < end; ++c) {
      // Taken by reference, since the colour has to reach the cached layout that is drawn on the
      // next lines.
      eng::TextLayout& glyph = d.digit[size_t(*c - '0')];
      // the cached layout's colour is the one drawn: set it for this number
      for (eng::TextLine& line : glyph.lines)
        for (eng::TextSpan& span : line.spans) span.color = colour;
      list.DrawTextLayout(glyph, d.style, {x, y, glyph.width, height});
      x += glyph.width + d.gap;
    }
  }
}

namespace monsters {
void BuildHitNumbers() { eng::CreateGameObject("HitNumbers")->AddComponent<HitNumbers>(); }
}  // namespace monsters

// Floating damage numbers over the monsters that take hits, drawn by one renderer for the whole
// field.
//
// Guarantees:
// - A monster carries at most one number at a time. Hits on it within `kMergeSeconds` of its
//   number's start add to that number; a later hit starts the number afresh with its own damage.
// - At most `kMaxAlive` numbers live at once. A hit on a monster without a number when all are
//   taken shows nothing, unless it is a strong hit: that takes the place of the oldest plain one.
// - A number lives `kLifeSeconds` of the fight's frame time (the frames' real deltas, scaled by
//   the time scale, so a paused fight holds its numbers and 30, 60 or 144 frames a second look
//   alike): it pops in, rises over the monster's head and fades out.
// - Drawing makes no text per number: the digits are laid out once per look and size, and every
//   number is drawn from those ten glyphs, so the text atlas holds a few dozen glyph strings
//   however many different numbers the fight shows.
// - Without a live `HitNumbers` in the scene, reports do nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/render.h"
#include "monsters/hit_look.h"

class HitNumbers : public eng::Renderer {
 public:
  static constexpr int kMaxAlive = 40;
  static constexpr float kMergeSeconds = 0.25f;
  static constexpr float kLifeSeconds = 0.6f;
  static constexpr float kPopSeconds = 0.08f;  // drawn a size larger right after a hit lands
  static constexpr float kRise = 0.55f;        // world units over the life

  static inline eng::Ref<HitNumbers> _live;

  struct Number {
    eng::Ref<eng::GameObject> monster;
    eng::Vec2 at;        // over the monster's head, followed while it lives
    float head = 0.6f;   // how far over its position the number starts
    int64_t value = 0;
    float age = 0;
    float sincePop = 0;  // since the last hit that joined it
    HitLook look = HitLook::Normal;
    bool alive = false;
  };

  // A hit of `damage` on `monster` (its position `at`, its body's radius `head`).
  static void Report(eng::GameObject& monster, eng::Vec2 at, float head, int64_t damage, HitLook look);

  int Alive() const;
  // The number on a monster now, if it has one.
  std::optional<int64_t> ValueOn(const eng::GameObject& monster) const;
  // How many live numbers a monster carries (at most one).
  int CountOn(const eng::GameObject& monster) const;
  const std::array<Number, kMaxAlive>& numbers() const { return numbers_; }
  // Hits shown as nothing because every number was taken.
  int dropped() const { return dropped_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Draw(eng::DrawList& list) override;

 private:
  void Add(eng::GameObject& monster, eng::Vec2 at, float head, int64_t damage, HitLook look);
  std::array<Number, kMaxAlive> numbers_{};
  int dropped_ = 0;
};

namespace monsters {
// The scene part: the field's hit-number renderer.
void BuildHitNumbers();
}  // namespace monsters

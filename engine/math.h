// Small value types of the engine: 2D vectors, colours, rectangles and the usual scalar
// helpers. Angles are degrees about the screen axis, 0 pointing up, positive counter-clockwise.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Holds the value arithmetic that the transforms build on: vectors, colours and rectangles that
// are copied rather than shared, and scalar functions that keep no state. HeadingToDir and Rotate
// use the same turning sense, so rotating the up vector by an angle gives the direction of that
// heading, and DirToHeading leads back. Angle differences go through WrapAngle, which makes the
// stepping and blending helpers take the short way round.
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // A vector no longer than 1e-6 yields the zero vector instead of a division by almost nothing,
  // so callers cannot count on a length of one.
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // t is not clamped here, unlike in Mathf::Lerp: 1.5 lands half the distance beyond b.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float m = d.magnitude();
    // Returning the target itself lets repeated steps end exactly on it without overshooting. From
    // (0, 0) to (3, 4) with a step of 2 the distance is 5, so the result is (1.2, 1.6). The second
    // test keeps coinciding points from a division by zero when maxDelta is negative.
    if (m <= maxDelta || m < 1e-9f) return target;
    return cur + d / m * maxDelta;
  }
  // Signed angle in degrees from a to b (counter-clockwise positive).
  static float SignedAngle(Vec2 a, Vec2 b) {
    // Cross product over dot product: the lengths cancel, so neither vector need be normalized. Up
    // (0, 1) to left (-1, 0) gives atan2(1, 0), which is 90.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;
  }
  static float Angle(Vec2 a, Vec2 b) { return std::fabs(SignedAngle(a, b)); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Unit vector of a heading (0 = up, counter-clockwise positive).
inline Vec2 HeadingToDir(float deg) {
  float r = deg * kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}
// Heading of a direction (0 = up, counter-clockwise positive), in (-180, 180].
inline float DirToHeading(Vec2 d) { return std::atan2(-d.x, d.y) * kRad2Deg; }
inline Vec2 Rotate(Vec2 v, float deg) {
  if (deg == 0.f) return v;  // what the turn below gives for any finite v, without its sine and cosine
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color RGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  // Reads 0xRRGGBB and ignores the top eight bits; alpha comes separately. 0xFF8000 becomes red 1,
  // green 128/255 and blue 0.
  static constexpr Color Hex(uint32_t rgb, float a = 1.f) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
  }
  constexpr Color WithAlpha(float na) const { return {r, g, b, na}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
  // All four edges count as inside, so a point on the border shared by two touching rectangles is
  // in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

namespace Mathf {
// The upper bound is applied last, so it wins if lo exceeds hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Wraps an angle into (-180, 180].
inline float WrapAngle(float deg) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 270 becomes -90, and -180 becomes 180.
  deg = std::fmod(deg, 360.f);
  if (deg > 180.f) deg -= 360.f;
  if (deg <= -180.f) deg += 360.f;
  return deg;
}
inline float DeltaAngle(float cur, float target) { return WrapAngle(target - cur); }
// Works on the short way round but does not wrap its result: 350 towards 10 has a difference of
// 20, so a step of 5 gives 355. Within reach it returns the target as passed in.
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
  float d = DeltaAngle(cur, target);
  if (std::fabs(d) <= maxDelta) return target;
  return cur + (d > 0 ? maxDelta : -maxDelta);
}
// The result may leave the wrapped range: halfway from 350 to 10 is 360.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Rounds half to even, as the game's integer conversions of halves do.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
// Folds t into a triangle wave between 0 and len: with len 3, t = 4 gives 6 - 4 = 2. len must not
// be zero, as fmod would then return NaN.
inline float PingPong(float t, float len) {
  float l2 = len * 2;
  float m = std::fmod(std::fabs(t), l2);
  return m > len ? l2 - m : m;
}
// The curve is flat at both ends: a quarter of the way in t, the blend has covered only 0.15625.
inline float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  t = t * t * (3 - 2 * t);
  return a + (b - a) * t;
}
}  // namespace Mathf

}  // namespace eng

// The gallery scene "UiGallery": every sprite shape, text in Chinese and English with rich
// text, sorting and a camera filming into a texture, for people to look at and for tests.
#pragma once

namespace eng::Gallery {
// Registers the scene "UiGallery" (idempotent).
void Register();

// Where the gallery puts things, in world units (the gallery camera shows 100 reference pixels
// per unit, centred on the origin): tests read pixels at these places.
struct Spot {
  float x, y;
};
constexpr float kCameraSize = 9.6f;
constexpr Spot kCircle{-3.9f, 7.45f};        // a solid red circle (#E53935)
constexpr Spot kSortFront{3.9f, -0.9f};     // two overlapping boxes: green on top of blue
constexpr Spot kFilmed{3.9f, -3.05f};        // the picture of the second camera (a yellow star on teal)
// The band of the screen left for the UI toolkit's widget rows: reference pixels y < 560.
constexpr float kWidgetBandTop = 560;
}  // namespace eng::Gallery

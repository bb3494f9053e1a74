// EdgeMarkers: small arrows at the edge of the fight's view pointing at monsters that are off
// screen (and not just past the edge beside monsters in view), each in its monster's colour, so
// the player always knows where the fight is.
//
// Drawn by the fight camera's object in world space, above the field and under the screens.
// The top band under the fight HUD (currency bar and hearts) is kept clear: markers sit below it.
#pragma once
#include "engine/render.h"

class EdgeMarkers : public eng::Renderer {
 public:
  // at most this many markers, the nearest monsters first
  static constexpr int kMaxMarkers = 12;
  // an off-screen monster this near (world units) to one in view gets no marker of its own
  static constexpr float kBesideSeen = 2.5f;
  // world units between a marker's centre and the view's edge; more at the top for the HUD
  float inset = 0.7f;
  float topInset = 3.4f;
  float size = 0.95f;

  struct Marker {
    eng::Vec2 at;
    float angle;  // degrees, 0 pointing up
    eng::Color color;
  };
  // The markers for a view centred at `centre` with half extents `half` (tests, tools).
  std::vector<Marker> Markers(eng::Vec2 centre, eng::Vec2 half) const;

  void Draw(eng::DrawList& list) override;
};

// The widget band of the "UiGallery" scene: every UI widget in its normal, pressed, disabled,
// on and off looks, a focused text field, a scrolling list, fills and particles.
#pragma once
#include <memory>

namespace eng {
class RenderTexture;
namespace Gallery {
// Builds the widgets into the band below kWidgetBandTop; `film` (may be null) is shown in a
// RawImage.
void BuildWidgets(std::shared_ptr<RenderTexture> film);
}  // namespace Gallery
}  // namespace eng

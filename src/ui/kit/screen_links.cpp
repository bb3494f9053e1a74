/*
 * Forwards each call to the hook set in Screens; while that hook is empty it does nothing, or
 * returns null or false.
 */
#include "ui/kit/screen_links.h"

namespace ui::links {

eng::Transform* MainScreen() { return Screens::mainScreen ? Screens::mainScreen() : nullptr; }
void Pause() {
  if (Screens::pause) Screens::pause();
}
bool BackToMainScreen() { return Screens::backToMainScreen && Screens::backToMainScreen(); }
void EndlessBackToStart() {
  if (Screens::endlessBackToStart) Screens::endlessBackToStart();
}

}  // namespace ui::links

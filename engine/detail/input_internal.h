// What the window feeds the input that game code never sees (input.cpp takes it).
#pragma once

namespace eng::rdetail {

// A key by its SDL key code, pressed or released; queued like the injected keys.
void KeyEvent(int sdlKeycode, bool down);

}  // namespace eng::rdetail

// The editor scene under test: a development run on a temporary data folder, driven as a
// designer drives it, with pointer presses, typed text and keys through the engine's input.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "levels/level_data.h"
#include "support/headless.h"

namespace eng {
class GameObject;
}

namespace test {

class EditorScene : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens "EditScene" (a development run unless dev is false).
  void Open(bool dev = true);

  // The scene object at a path below "EditorCanvas" (or an absolute path with a leading '/').
  eng::GameObject* Obj(const std::string& path);
  std::string TextOf(const std::string& path);
  // A press and release at a screen point (reference pixels), a frame each.
  void Click(eng::Vec2 screen);
  void ClickPath(const std::string& path);
  void ClickWorld(eng::Vec2 world);
  void Drag(eng::Vec2 fromWorld, eng::Vec2 toWorld);
  // Focuses the field by a click, clears it and types the text, then Enter.
  void Type(const std::string& path, const std::string& text);
  void Key(const std::string& name);
  // Sets a field's text directly (tests of the panels' rules, not of typing).
  void Set(const std::string& path, const std::string& text);
  void HoldKey(const std::string& name, bool down);

  // Writes a level file into the temporary data folder.
  void WriteLevel(const LevelFileData& d);
  std::vector<eng::GameObject*> Placed();
  int PlacedOfKind(int kind);
  bool Logged(const std::string& line);  // an exact captured line
  std::optional<LevelFileData> Level(int lv);

  std::string dir;
};

LevelFileData SmallLevel(int lv, int waves);

}  // namespace test

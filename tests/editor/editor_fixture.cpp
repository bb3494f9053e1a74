/*
 * Runs the editor scene headless on a temporary data folder and drives it through injected input.
 * The input helpers inject an event and then run a frame, so the scene's code has handled it
 * before the test looks at the result. Paths are resolved by Obj, which the text, click and field
 * helpers share. A test calls Open after SetUp, because SetUp prepares the folder and the run
 * options but loads no scene.
 */
#include "editor/editor_fixture.h"

#include <filesystem>

#include "boot.h"
#include "editor/level_editor.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "levels/level_json.h"
#include "monsters/monster_health.h"
#include "support/headless.h"

namespace test {

void EditorScene::SetUp() {
  Headless::SetUp();
  test::RegisterGameOnce();
  dir = TempDir();
  LevelJson::SetDataFolder(dir);
  core::game::SetRunOptions({.autoplay = false, .dev = true});
  eng::Input::Reset();
}

void EditorScene::TearDown() {
  eng::Input::Reset();
  Headless::TearDown();
  // The data folder and the run options outlive one test, so both are put back before the
  // directory is deleted.
  LevelJson::SetDataFolder("");
  core::game::SetRunOptions({});
  std::error_code ec;
  // The error_code overload reports a failed delete in ec instead of throwing out of the teardown.
  std::filesystem::remove_all(dir, ec);
}

void EditorScene::Open(bool dev) {
  core::game::SetRunOptions({.autoplay = false, .dev = dev});
  eng::SceneManager::LoadScene("EditScene");
  Frames(3);
}

eng::GameObject* EditorScene::Obj(const std::string& path) {
  // "Kinds/b3" looks up "EditorCanvas/Kinds/b3", while "/Main/A" looks up "Main/A".
  return path.starts_with("/") ? eng::Find(path.substr(1)) : eng::Find("EditorCanvas/" + path);
}

std::string EditorScene::TextOf(const std::string& path) {
  eng::GameObject* g = Obj(path);
  auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
  // A missing object or text yields a string naming the path, so a failed comparison shows which
  // lookup went wrong.
  return t ? t->text : "<none: " + path + ">";
}

void EditorScene::Click(eng::Vec2 screen) {
  eng::Input::InjectPointerDown(0, screen);
  Frames(1);
  eng::Input::InjectPointerUp(0, screen);
  Frames(1);
}

void EditorScene::ClickPath(const std::string& path) {
  eng::GameObject* g = Obj(path);
  // A failed ASSERT leaves this helper, not the test that called it.
  ASSERT_NE(g, nullptr) << path;
  auto* rt = g->GetComponent<eng::RectTransform>();
  ASSERT_NE(rt, nullptr) << path;
  const eng::Rect r = rt->worldBounds();
  Click({r.x + r.w / 2, r.y + r.h / 2});
}

void EditorScene::ClickWorld(eng::Vec2 world) { Click(eng::Camera::main()->WorldToScreenPoint(world)); }

void EditorScene::Drag(eng::Vec2 fromWorld, eng::Vec2 toWorld) {
  const eng::Vec2 a = eng::Camera::main()->WorldToScreenPoint(fromWorld);
  const eng::Vec2 b = eng::Camera::main()->WorldToScreenPoint(toWorld);
  eng::Input::InjectPointerDown(0, a);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    // Moves in sixths of the way: from x 0 to 60 the pointer visits 10, 20 and so on to 60, so the
    // last move already lies on the release point.
    eng::Input::InjectPointerMove(0, a + (b - a) * (float(i) / 6.f));
    Frames(1);
  }
  eng::Input::InjectPointerUp(0, b);
  Frames(1);
}

void EditorScene::Type(const std::string& path, const std::string& text) {
  ClickPath(path);
  eng::GameObject* g = Obj(path);
  auto* f = g ? g->GetComponent<eng::InputField>() : nullptr;
  ASSERT_NE(f, nullptr) << path;
  ASSERT_TRUE(f->isFocused()) << path;
  // An index far past the text puts the caret at the end, because a backspace at the start would
  // remove nothing.
  f->SetCaretPosition(1 << 30);
  while (!f->text().empty()) {
    const size_t before = f->text().size();
    Key("backspace");
    // Each press must shorten the text; without this check a field that ignores backspace would
    // loop forever.
    ASSERT_LT(f->text().size(), before);
  }
  eng::Input::InjectText(text);
  Frames(1);
  Key("return");
  ASSERT_FALSE(f->isFocused());
  ASSERT_EQ(f->text(), text) << path;
}

void EditorScene::Set(const std::string& path, const std::string& text) {
  eng::GameObject* g = Obj(path);
  auto* f = g ? g->GetComponent<eng::InputField>() : nullptr;
  ASSERT_NE(f, nullptr) << path;
  // Needs no focus and sends no Enter, unlike Type.
  f->SetText(text);
}

std::optional<LevelFileData> EditorScene::Level(int lv) { return LevelJson::GetLevelData(lv); }

void EditorScene::Key(const std::string& name) {
  eng::Input::InjectKeyDown(name);
  Frames(1);
  eng::Input::InjectKeyUp(name);
  Frames(1);
}

void EditorScene::HoldKey(const std::string& name, bool down) {
  if (down) eng::Input::InjectKeyDown(name);
  else eng::Input::InjectKeyUp(name);
  Frames(1);
}

void EditorScene::WriteLevel(const LevelFileData& d) {
  // The number inside the data picks the file name, so d.lv must be set first.
  ASSERT_TRUE(LevelJson::WriteFileAtomic(LevelJson::LevelPath(d.lv), levels::ToJson(d)));
}

std::vector<eng::GameObject*> EditorScene::Placed() { return LevelEditor::PlacedMonsters(); }

int EditorScene::PlacedOfKind(int kind) {
  int n = 0;
  for (eng::GameObject* g : Placed())
    if (const MonsterHealth* hp = g->GetComponent<MonsterHealth>(); hp && hp->id == kind) ++n;
  return n;
}

bool EditorScene::Logged(const std::string& line) {
  for (const eng::LogLine& l : eng::Log::Captured())
    if (l.text == line) return true;
  return false;
}

// Builds two entries per wave. For wave 2 these are kind 3 at (2, -2) after 1 s, and kind 3 at
// (-2, 2) after 1 s with a repeat count of 2, 0.5 s apart. The first wave waits 0 s and later ones
// 20 s. The first entry's kind, w % 8 + 1, stays within 1 to 8: wave 7 gives 8 and wave 8 gives 1.
LevelFileData SmallLevel(int lv, int waves) {
  LevelFileData d;
  d.lv = lv;
  d.beijing = 0;
  for (int w = 1; w <= waves; ++w) {
    d.lv_bo.push_back(w == 1 ? 0.f : 20.f);
    d.Mons.push_back(SpawnEntry{w, w % 8 + 1, 0, 0.5f * float(w), float(w), -float(w), 0, 0.f});
    d.Mons.push_back(SpawnEntry{w, 3, 0, 1.f, -2.f, float(w), 2, 0.5f});
  }
  return d;
}

}  // namespace test

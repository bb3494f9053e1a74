// The placement tools: each shape's positions, the ring guide, undo, the badge's drag and
// deletes, modifier clicks and the unsaved-changes watcher.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/editor_fixture.h"
#include "editor/placement_tools.h"
#include "editor/spawn_nodes.h"
#include "editor/level_editor.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"

namespace {

using eng::Vec2;

// Compares in order, so the sequence of points counts as well as their places. The size check
// comes first because the loop indexes both lists.
void ExpectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
  }
}

TEST(Shapes, PositionsForTypedInputsAndDefaults) {
  const Vec2 at{1, 2};
  editor::ShapeParams defaults;
  // Starts from fresh defaults in each case, so a change to one field cannot leak into the next.
  auto with = [](auto change) {
    editor::ShapeParams p;
    change(p);
    return p;
  };
  // Rows are centred on the click: 4 points 2 apart span 6, so around x = 1 they run from -2 to 4.
  // Columns go down from the top, and grids fill a column before the next one. A grid's size comes
  // from heng (columns) and shu (rows); the count of 9 in the 2 x 1 case has no effect. A ring
  // starts one step past 0 degrees: with 90 the points lie at 90, 180, 270 and 360.
  const struct {
    const char* name;
    int shape;
    editor::ShapeParams params;
    bool node;
    std::vector<Vec2> points;
  } cases[] = {
      {"single", editor::kSingle, defaults, false, {{1, 2}}},
      {"row of 5, 0.5 apart", editor::kRow, defaults, true, {{0, 2}, {0.5f, 2}, {1, 2}, {1.5f, 2}, {2, 2}}},
      {"row of 1 sits on the click", editor::kRow, with([](auto& p) { p.count = 1; }), true, {{1, 2}}},
      {"row of 0 is an empty node", editor::kRow, with([](auto& p) { p.count = 0; }), true, {}},
      {"row of 4 stays centred", editor::kRow, with([](auto& p) { p.count = 4; p.interval = 2; }), true,
       {{-2, 2}, {0, 2}, {2, 2}, {4, 2}}},
      {"column top to bottom", editor::kColumn, with([](auto& p) { p.count = 3; p.interval = 2; }), true,
       {{1, 4}, {1, 2}, {1, 0}}},
      {"grid 3 x 3, column by column", editor::kGrid, defaults, true,
       {{0.5f, 2.5f}, {0.5f, 2}, {0.5f, 1.5f}, {1, 2.5f}, {1, 2}, {1, 1.5f}, {1.5f, 2.5f}, {1.5f, 2}, {1.5f, 1.5f}}},
      {"grid 2 columns x 1 row", editor::kGrid, with([](auto& p) { p.heng = 2; p.shu = 1; p.interval = 1; p.count = 9; }),
       true, {{0.5f, 2}, {1.5f, 2}}},
      {"grid of no columns", editor::kGrid, with([](auto& p) { p.heng = 0; }), true, {}},
      {"ring 90 degrees, radius 2", editor::kRing, with([](auto& p) { p.jiaodu = 90; p.banjin = 2; }), true,
       {{1, 4}, {-1, 2}, {1, 0}, {3, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const editor::ShapePoints s = editor::PointsOf(c.shape, c.params, at);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.node, c.node);
    ExpectPoints(s.points, c.points);
  }
  // the default ring: 12 monsters, the last at 360 degrees
  const editor::ShapePoints ring = editor::PointsOf(editor::kRing, defaults, at);
  ASSERT_EQ(ring.points.size(), 12u);
  // The 12 points are 30 degrees apart, and at 360 degrees the point lies a radius of 3 right of
  // the centre: 1 + 3 = 4.
  EXPECT_NEAR(ring.points.back().x, 4, 1e-4);
  EXPECT_NEAR(ring.points.back().y, 2, 1e-4);
}

TEST(Shapes, RefusesShapesThatNeverEndOrFloodTheField) {
  auto with = [](auto change) {
    editor::ShapeParams p;
    change(p);
    return p;
  };
  // A ring step of 0 or below never reaches 360 degrees, and 0.0001 would make 3.6 million points.
  // The 50000 x 50000 grid has 2.5 billion cells, more than a 32-bit int holds, so a limit check
  // must not multiply in int.
  const struct {
    int shape;
    editor::ShapeParams p;
  } cases[] = {
      {editor::kRing, with([](auto& p) { p.jiaodu = 0; })},
      {editor::kRing, with([](auto& p) { p.jiaodu = -30; })},
      {editor::kRing, with([](auto& p) { p.jiaodu = 0.0001f; })},
      {editor::kRow, with([](auto& p) { p.count = 100000; })},
      {editor::kGrid, with([](auto& p) { p.heng = 50000; p.shu = 50000; })},
  };
  for (const auto& c : cases) {
    const editor::ShapePoints s = editor::PointsOf(c.shape, c.p, {});
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.points.empty());
    EXPECT_FALSE(s.error.empty());
  }
}

class Placing : public test::EditorScene {
 protected:
  void SetUp() override {
    EditorScene::SetUp();
    Open();
  }
  // Hides the inherited Click(Vec2) inside this class; ClickWorld and ClickPath belong to the base
  // and still call the pointer version.
  ClickBackground& Click() { return *ClickBackground::_clickBackground.get(); }
  // Shape and Kind choose through the tool objects directly, so no pointer press reaches the scene
  // before the click under test.
  void Shape(int s) { FormationEditor::_formationEditor->Choose(s); }
  void Kind(int k) { MonsterKindBar::_editMonSpos->Choose(k); }
  bool Warned() { return UnsavedWarning::_unsavedWarning->showing(); }
};

TEST_F(Placing, TheRingGuideGivesTheRingsPositions) {
  Kind(6);
  Shape(editor::kRing);
  Set("Shapes/jiaodu", "45");
  Set("Shapes/banjin", "4");
  ClickWorld({1, -2});
  std::vector<Vec2> got;
  SpawnNode* node = nullptr;
  for (eng::GameObject* g : Placed()) {
    got.push_back(g->transform().position());
    EXPECT_EQ(g->GetComponent<MonsterHealth>()->id, 6);
    ASSERT_NE(g->transform().parent(), nullptr);
    SpawnNode* n = g->transform().parent()->gameObject().GetComponent<SpawnNode>();
    ASSERT_NE(n, nullptr) << "a ring is grouped under a node";
    if (!node) node = n;
    EXPECT_EQ(n, node) << "one node for the ring";
  }
  // Sends the point through the same world-to-screen conversion as the click, so rounding there
  // does not count as a wrong ring centre.
  const Vec2 click = eng::Camera::main()->ScreenToWorldPoint(eng::Camera::main()->WorldToScreenPoint({1, -2}));
  editor::ShapeParams p;
  p.jiaodu = 45;
  p.banjin = 4;
  ExpectPoints(got, editor::PointsOf(editor::kRing, p, click).points);
  EXPECT_TRUE(node->AllEdit);
  // The guide may outlive the click by a frame, so its absence is checked after two more.
  Frames(2);
  EXPECT_EQ(eng::Find("RingGuide(Clone)"), nullptr) << "the guide goes once used";
}

TEST_F(Placing, ZUndoesTheLastPlacementOnly) {
  Shape(editor::kSingle);
  ClickWorld({-4, 4});
  Shape(editor::kGrid);
  ClickWorld({3, 3});
  // One single monster and a 3 x 3 grid. A single undo must take away the nine together and leave
  // the first.
  ASSERT_EQ(Placed().size(), 10u);
  HoldKey("z", true);
  HoldKey("z", false);
  ASSERT_EQ(Placed().size(), 1u);
  EXPECT_NEAR(Placed()[0]->transform().position().x, -4, 0.05);
  Key("z");  // nothing more to undo
  EXPECT_EQ(Placed().size(), 1u);
}

TEST_F(Placing, ModifierClicksNeverPlaceButWarn) {
  for (const char* key : {"left ctrl", "left shift"}) {
    // Hides the warning before each key, so the second key cannot pass on the first one's warning.
    UnsavedWarning::_unsavedWarning->WarningEnd();
    HoldKey(key, true);
    ClickWorld({0, 0});
    HoldKey(key, false);
    EXPECT_TRUE(Placed().empty()) << key;
    EXPECT_TRUE(Warned()) << key;
  }
}

TEST_F(Placing, TheBadgeDragsAndDeletes) {
  Kind(2);
  Shape(editor::kRow);
  Set("Shapes/interval", "2");
  // Spacing 2 around x = 0 puts the row at -4, -2, 0, 2 and 4.
  ClickWorld({0, 6});  // five kind-2 monsters in a node
  Kind(4);
  Shape(editor::kSingle);
  ClickWorld({-5, -6});
  Kind(2);
  ClickWorld({5, -6});  // a single kind-2 monster
  ASSERT_EQ(Placed().size(), 7u);

  // drag the kind-4 monster
  Drag({-5, -6}, {-2, -9});
  EXPECT_EQ(Placed().size(), 7u) << "a drag places nothing";
  // Index 5 is the sixth placement, the kind-4 monster, after the row's five.
  const Vec2 moved = Placed()[5]->transform().position();
  EXPECT_NEAR(moved.x, -2, 0.1);
  EXPECT_NEAR(moved.y, -9, 0.1);

  // Ctrl on a badge deletes that monster
  HoldKey("left ctrl", true);
  ClickWorld(moved);
  HoldKey("left ctrl", false);
  Frames(1);
  EXPECT_EQ(PlacedOfKind(4), 0);
  EXPECT_EQ(Placed().size(), 6u);

  // Shift on a badge deletes every monster of its kind, in a node or not
  HoldKey("left shift", true);
  // Presses the lone kind-2 monster; the five in the row must go with it, which leaves the field
  // empty.
  ClickWorld({5, -6});
  HoldKey("left shift", false);
  Frames(1);
  EXPECT_TRUE(Placed().empty());
  // The node notices that it is empty some time later, not in the frame of the deletion.
  Seconds(0.5);
  EXPECT_TRUE(SpawnNode::All().empty()) << "the emptied node removed itself";
}

TEST_F(Placing, AChangedSpawnSettingShowsTheWarning) {
  ClickWorld({0, 0});
  Seconds(0.5);
  // Placing has already raised the warning, so it is hidden first; what shows afterwards comes
  // from the changed count alone.
  UnsavedWarning::_unsavedWarning->WarningEnd();
  Placed()[0]->GetComponent<MonsterHealth>()->CountS = 4;
  Seconds(0.25);
  EXPECT_TRUE(Warned());
}

TEST_F(Placing, KeysChooseShapesOnlyWhileNoFieldIsBeingTyped) {
  Key("o");
  EXPECT_EQ(FormationEditor::xuanzeID, editor::kColumn);
  // Clicking the name field focuses it, so the "p" that follows is typing and must leave the
  // column chosen. Return ends the typing, and "u" works as a shortcut again.
  ClickPath("Presets/jiedianName");
  Key("p");
  EXPECT_EQ(FormationEditor::xuanzeID, editor::kColumn);
  Key("return");
  Key("u");
  EXPECT_EQ(FormationEditor::xuanzeID, editor::kSingle);
}

// Checks through the real field and click that a refused shape places nothing at all, rather than
// a shortened row.
TEST_F(Placing, AFloodIsRefusedWithALogLine) {
  Shape(editor::kRow);
  Set("Shapes/count", "100000");
  ClickWorld({0, 0});
  EXPECT_TRUE(Placed().empty());
  EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
}

}  // namespace

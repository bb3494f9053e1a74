// The small components over the canvas: the experience bar's numbers, particle order, the star.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "support/headless.h"
#include "ui/kit/canvas_particles.h"
#include "ui/hud/exp_bar_levels.h"

namespace {

using CanvasEffects = test::Headless;

TEST_F(CanvasEffects, ExperienceBarNumbers) {
  eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas");
  eng::Transform* root = &canvas->transform();
  eng::GameObject* bar = eng::CreateGameObject("ExpBar", root);
  // The bar stays inactive while its labels and images are assigned, so code that runs on
  // activation finds them filled in.
  bar->SetActive(false);
  auto* e = bar->AddComponent<ExpBarLevels>();
  const auto text = [&](const char* n) { return eng::Ui::CreateText(n, root, {}, {100, 50}, "", 30); };
  e->Textmain = text("m");
  e->Textmain1 = text("m1");
  e->Textmain2 = text("m2");
  e->image_1 = eng::CreateGameObject("image_1", root);
  e->image_2 = eng::CreateGameObject("image_2", root);
  // This label and the next are children of their images, so hiding an image hides its number with
  // it. That is why the loop below checks the images' active state and not the labels'.
  e->Textmain_1 = eng::Ui::CreateText("m_1", &e->image_1->transform(), {}, {100, 50}, "", 30);
  e->Textmain_2 = eng::Ui::CreateText("m_2", &e->image_2->transform(), {}, {100, 50}, "", 30);
  bar->SetActive(true);
  EXPECT_EQ(ExpBarLevels::_expBarLevels.get(), e);

  struct Case {
    int level;
    std::vector<std::string> shown;  // m_2, m_1, m, m1, m2 ("" hidden)
  };
  // The five places show level - 2 to level + 2, and a number below 1 has no place. Level 2 would
  // begin with 0, so that slot is hidden and the rest read 1, 2, 3, 4. Level 10 covers the step
  // from one digit to two.
  const std::vector<Case> cases = {
      {1, {"", "", "1", "2", "3"}},
      {2, {"", "1", "2", "3", "4"}},
      {3, {"1", "2", "3", "4", "5"}},
      {10, {"8", "9", "10", "11", "12"}},
  };
  // One bar serves the cases in turn, so an image hidden at level 1 has to come back when a later
  // level needs it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    e->ShowLevelText(c.level);
    EXPECT_EQ(e->image_2->activeSelf(), !c.shown[0].empty());
    EXPECT_EQ(e->image_1->activeSelf(), !c.shown[1].empty());
    if (!c.shown[0].empty()) {
      // The text is compared only while its image is shown; what a hidden label holds does not
      // matter.
      EXPECT_EQ(e->Textmain_2->text, c.shown[0]);
    }
    if (!c.shown[1].empty()) {
      EXPECT_EQ(e->Textmain_1->text, c.shown[1]);
    }
    EXPECT_EQ(e->Textmain->text, c.shown[2]);
    EXPECT_EQ(e->Textmain1->text, c.shown[3]);
    EXPECT_EQ(e->Textmain2->text, c.shown[4]);
  }

  // a second bar in the scene removes itself
  eng::Ref<ExpBarLevels> second = eng::CreateGameObject("ExpBar2")->AddComponent<ExpBarLevels>();
  // The newcomer is held by a Ref, which turns false once it is destroyed, where a raw pointer
  // would dangle. The static must still point to the first bar.
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(ExpBarLevels::_expBarLevels.get(), e);
}

TEST_F(CanvasEffects, ParticlesDrawJustAboveTheirCanvas) {
  eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas", 7);
  eng::GameObject* fx = eng::CreateGameObject("Sparkles", &canvas->transform());
  auto* a = eng::CreateGameObject("a", &fx->transform())->AddComponent<eng::SpriteRenderer>();
  auto* b = eng::CreateGameObject("b", &fx->transform())->AddComponent<eng::SpriteRenderer>();
  // The layer is added after both sprites exist, so its start finds them among its children. The
  // canvas order 7 then gives 8 to the layer and to both sprites.
  auto* particleLayer = fx->AddComponent<CanvasParticleLayer>();
  Frames(1);
  EXPECT_EQ(particleLayer->order, 8);
  EXPECT_EQ(a->sortingOrder, 8);
  EXPECT_EQ(b->sortingOrder, 8);
  EXPECT_EQ(particleLayer->lastorder, 8);
  particleLayer->order = 12;  // raised later: every renderer follows at the next frame
  Frames(1);
  EXPECT_EQ(a->sortingOrder, 12);
  EXPECT_EQ(b->sortingOrder, 12);
  // The raise to 12 reaches the renderers only; the canvas keeps its own order.
  EXPECT_EQ(canvas->sortingOrder, 7);

  // Earlier messages are dropped so that the two searches below match only what these objects log.
  // Stray has no canvas above it, while Empty has a canvas but nothing to draw, and the two cases
  // report differently.
  eng::Log::ClearCapture();
  eng::GameObject* stray = eng::CreateGameObject("Stray");
  stray->AddComponent<CanvasParticleLayer>();
  eng::GameObject* empty = eng::CreateGameObject("Empty", &canvas->transform());
  empty->AddComponent<CanvasParticleLayer>();
  Frames(1);
  EXPECT_TRUE(eng::Log::Contains("没有在 Stray 找到父节点里的Canvas"));
  EXPECT_TRUE(eng::Log::Contains("没有找到 Empty 下的Renderer"));
}

TEST_F(CanvasEffects, FlyingStar) {
  eng::GameObject* g = eng::CreateGameObject("Star");
  auto* star = g->AddComponent<FlyingStar>();
  EXPECT_EQ(star->v2, (eng::Vec2{3.2f, 8.8f}));
  // A target one unit away makes the position read as the share of the way covered: 0.4 after two
  // frames, and the full 1 after ten more.
  star->v2 = {1, 0};
  // The reference tells when the star is gone; `g` must not be used after that. The star outlives
  // its arrival, being still there after the half second and gone within the next 0.3.
  eng::Ref<eng::GameObject> ref = g;
  Frames(2);
  EXPECT_NEAR(g->transform().position().x, 0.4f, 1e-5);
  Frames(10);
  EXPECT_EQ(g->transform().position(), (eng::Vec2{1, 0}));  // arrived, stays
  Seconds(0.5);
  EXPECT_TRUE(ref);
  Seconds(0.3);
  EXPECT_FALSE(ref);
}

}  // namespace

/*
 * Builds a scene that shows the figures of the role list and a running battle preview. Register
 * hands Build to the scene manager under a name; Build sets up the camera, the containers and the
 * tables, lays the figures out on a canvas and adds StartPreview, which opens the battle when it
 * starts and closes it when it is destroyed. The grid follows the role list, so the list's length
 * decides how many figures are tried.
 */
#include "ui/collection/bug_gallery.h"

#include <string>

#include "core/run_options.h"
#include "collection/snake_info_manager.h"
#include "core/containers.h"
#include "core/registry.h"
#include "core/texts.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "levels/level_scene.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/mini_fight.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

namespace ui::buggallery {
namespace {

class StartPreview : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rect;
  // The battle waits for Start, since Build assigns rect only after AddComponent has returned.
  void Start() override {
    int kind = core::game::ShowInt("bug_gallery_kind", 1);
    MiniFightControl::ShowBattleIn(kind, 1, rect.get());
  }
  void OnDestroy() override { MiniFightControl::CloseBattle(); }
};

void Build() {
  eng::GameObject* camObj = eng::CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = eng::Color::Hex(0x2E3B55);
  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
  eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject("AllotherS")->AddComponent<ObjectContainer>();
  levels::BuildTables();

  eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas-BugGallery", 10);
  eng::Image* bg = eng::Ui::CreateImage("Background", &canvas->transform(), {}, {1080, 1920}, eng::Color::White(),
                                        eng::Sprite::LinearGradient(eng::Color::Hex(0x3B2F6B), eng::Color::Hex(0x6E5BC8)));
  bg->rectTransform().Stretch();
  bg->raycastTarget = false;
  const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
  // five kinds a row, three grades of each stacked: 15 kinds in three bands
  for (size_t i = 0; i < roles.size(); ++i) {
    const int col = int(i % 5), band = int(i / 5);
    // Index 7 has col 2 and band 1, so it lies at x = 0 and top = 410.
    const float x = -420.f + 210.f * col, top = 880.f - 470.f * band;
    ui::uistyle::Label(&canvas->transform(), "name" + std::to_string(i + 1), {x, top}, {210, 44}, ui::designtext::BugName(roles[i].id, roles[i].name), 28,
                   eng::Color::White());
    float y = top - 30;
    for (int g = 1; g <= 3; ++g) {
      eng::RectTransform* slot = eng::Ui::CreateElement("slot", &canvas->transform(), {x, y}, {10, 10});
      // Each figure is placed below the last: 120, 144 and 168 add up to 432, so a column from 850
      // ends at 418, above the next band's 410. A kind without a figure takes no height.
      if (Bug* b = ui::bugfigure::Create(roles[i].id, g, &slot->transform())) y -= b->GetHeight();
    }
  }
  eng::RectTransform* rect = eng::Ui::CreateElement("previewRect", &canvas->transform(), {0, -620}, {600, 500});
  ui::minifight::BuildSceneObjects();
  canvas->gameObject().AddComponent<StartPreview>()->rect = rect;
}

}  // namespace

void Register() { eng::SceneManager::Register("BugGallery", Build); }

}  // namespace ui::buggallery

/*
 * Sets up the level editor as a scene the scene manager can build by name. RegisterEditScene
 * registers the editor's templates and the builder; BuildEditScene then creates the camera, the
 * registry, the containers and the background holder, and builds the editor's panels last, when
 * those objects exist.
 */
#include "scenes/edit_scene.h"

#include "core/containers.h"
#include "core/registry.h"
#include "editor/editor_ui.h"
#include "editor/level_editor.h"
#include "editor/placed_monsters.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace scenes {

void BuildEditScene() {
  eng::GameObject* cam = eng::CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  auto* c = cam->AddComponent<eng::Camera>();
  c->orthographicSize = editor::kEditorLens;
  c->backgroundColor = eng::Color::Hex(0x1E2A22);
  cam->transform().SetPosition({0, editor::kEditorCameraY});

  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
  eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject("AllotherS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject(editor::kBackgroundParent);
  // This list is not owned by a scene object, so entries from an earlier visit would otherwise
  // still be in it.
  editor::placed::monsters.clear();
  editor::BuildEditorUi();
}

void RegisterEditScene() {
  editor::RegisterTemplates();
  eng::SceneManager::Register("EditScene", BuildEditScene);
}

}  // namespace scenes

/*
 * Assembles the level editor scene in code and registers its builder by name. The camera,
 * registry, containers and background holder are created before the editor's panels.
 */
#include "scenes/edit_scene.h"

#include "core/containers.h"
#include "core/registry.h"
#include "editor/editor_ui.h"
#include "editor/sys_editor.h"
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

  eng::CreateGameObject("eventhings")->AddComponent<eventhings>();
  eng::CreateGameObject("AllbulletS")->AddComponent<AllbulletS>();
  eng::CreateGameObject("AllmonsterS")->AddComponent<AllmonsterS>();
  // Uses the same component type as "AllmonsterS"; only the object's name differs.
  eng::CreateGameObject("AllotherS")->AddComponent<AllmonsterS>();
  eng::CreateGameObject(editor::kBackgroundParent);
  // This list is not owned by a scene object, so entries from an earlier visit would otherwise
  // still be there.
  SysEditor::nowMonS.clear();
  editor::BuildEditorUi();
}

void RegisterEditScene() {
  editor::RegisterTemplates();
  eng::SceneManager::Register("EditScene", BuildEditScene);
}

}  // namespace scenes

// The runtime: object creation and destruction, templates, scenes and the frame loop.
//
// A frame, in order:
//   1. frame-start hooks (queued input, web answers)
//   2. as many fixed steps as scaled time allows; each: FixedUpdate of every active component,
//      the physics step hook (step + contact callbacks), WaitForFixedUpdate routines
//   3. Start for components that have not started
//   4. Update
//   5. routines waiting on frames, seconds or predicates, then due Invokes
//   6. LateUpdate
//   7. render hook
//   8. end-of-frame destruction (due delayed destroys too), then a pending scene load
// Awake runs inside Instantiate (when the object is active). Components created during a
// frame get their Start at the next Start phase (which may be the same frame's, if created
// during fixed steps).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace eng {

// ---- objects ------------------------------------------------------------------------------
// A new, active, empty object (at the scene root, or under parent keeping local zero).
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
// A copy of a registered template, named "<last path segment>(Clone)". Logs an error naming
// the path and returns nullptr when no template has that path.
GameObject* Instantiate(std::string_view templatePath, Vec2 position = {}, float rotation = 0,
                        Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templatePath, Transform* parent);  // keeps the template root's local pose
// Destroys an object (with its children) or a single component at the end of the frame in
// which `delay` scaled seconds have passed.
void Destroy(Object* obj, float delay = 0);
void Destroy(GameObject& obj, float delay = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);

// ---- templates (prefabs) --------------------------------------------------------------------
using TemplateBuilder = std::function<void(GameObject& root)>;
namespace Templates {
// The builder fills the root (already named after the path's last segment): children,
// components and their fields. Awake and OnEnable run after the whole build.
void Register(std::string path, TemplateBuilder build);
bool Has(std::string_view path);
std::vector<std::string> Paths();
}  // namespace Templates

// ---- finding --------------------------------------------------------------------------------
// "a/b/c": a root object named a (or, with no slash, any active object of that name).
GameObject* Find(std::string_view path);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> RootObjects();
std::vector<Component*> AllComponents();  // live, in creation order
template <class T> T* FindObjectOfType() {
  for (Component* c : AllComponents())
    if (auto* t = dynamic_cast<T*>(c))
      if (t->gameObject().activeInHierarchy()) return t;
  return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : AllComponents())
    if (auto* t = dynamic_cast<T*>(c))
      if (t->gameObject().activeInHierarchy()) out.push_back(t);
  return out;
}
size_t ObjectCount();

// ---- scenes ---------------------------------------------------------------------------------
namespace SceneManager {
void Register(std::string name, std::function<void()> build);
bool Has(std::string_view name);
// The registered scenes, by name.
std::vector<std::string> Names();
// Outside a frame the load happens at once; inside a frame at the end of it.
void LoadScene(std::string_view name);
// Loads at the end of the next frame.
void LoadSceneAsync(std::string_view name);
const std::string& ActiveSceneName();
// Scene-loaded listeners (the name of the new scene).
void OnSceneLoaded(std::function<void(const std::string&)> fn);
}  // namespace SceneManager

// ---- the frame loop ------------------------------------------------------------------------
// FixedStepEnd runs at the end of each fixed step, after the physics step and the routines
// waiting on it (drawing between steps keeps its poses there).
enum class Hook { FrameStart, PhysicsStep, FixedStepEnd, Render, EndOfFrame };
// Engine subsystems attach here (physics, input, web, rendering). Returns an id for RemoveHook.
int AddHook(Hook h, std::function<void()> fn);
void RemoveHook(int id);

// Runs one frame of `unscaledDt` real seconds.
void RunFrame(float unscaledDt);
bool InFrame();
// Destroys every object, template-free state and pending call; keeps templates, scenes and
// hooks. Tests start from here.
void ResetWorld();

// Application focus and pause notifications reach every component.
void NotifyApplicationPause(bool paused);
void NotifyApplicationFocus(bool focused);
// A request to quit (window closed, game asks). The backend ends its loop.
void Quit();
bool QuitRequested();
void ClearQuit();

}  // namespace eng

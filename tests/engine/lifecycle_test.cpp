// The frame order, lifecycle callbacks, destruction and handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/time.h"
#include "support/headless.h"

namespace {

std::vector<std::string> g_events;

// Records each lifecycle callback with the object's name.
struct Probe : eng::Component {
  std::string tagName;
  void Rec(const char* what) { g_events.push_back(tagName + ":" + what); }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

class Lifecycle : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    g_events.clear();
    eng::Templates::Register("Prefab/test/Thing", [](eng::GameObject& root) {
      root.AddComponent<Probe>()->tagName = "root";
      eng::GameObject* child = eng::CreateGameObject("Child", &root.transform());
      child->AddComponent<Probe>()->tagName = "child";
      eng::GameObject* off = eng::CreateGameObject("Off", &root.transform());
      off->AddComponent<Probe>()->tagName = "off";
      off->SetActive(false);
    });
  }
};

TEST_F(Lifecycle, InstantiateRunsAwakeAfterTheBuildAndNamesTheClone) {
  eng::GameObject* g = eng::Instantiate("Prefab/test/Thing", {1, 2}, 90);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->name, "Thing(Clone)");
  EXPECT_EQ(g->transform().position(), (eng::Vec2{1, 2}));
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
  // the inactive child wakes at its first activation
  g_events.clear();
  g->transform().Find("Off")->gameObject().SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"off:Awake", "off:OnEnable"}));
}

TEST_F(Lifecycle, UnknownTemplateLogsAndReturnsNothing) {
  EXPECT_EQ(eng::Instantiate("Prefab/none/Missing"), nullptr);
  EXPECT_TRUE(eng::Log::Contains("Prefab/none/Missing"));
}

TEST_F(Lifecycle, FrameOrderStartBeforeFirstUpdateFixedBeforeUpdate) {
  eng::GameObject* g = eng::CreateGameObject("A");
  g->AddComponent<Probe>()->tagName = "a";
  g_events.clear();
  frameTime = 0.02f;  // exactly one fixed step per frame
  Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{
                          // frame 1: not started yet, so no FixedUpdate
                          "a:Start", "a:Update", "a:LateUpdate",
                          // frame 2
                          "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationAndDestructionCallbacks) {
  eng::GameObject* g = eng::Instantiate("Prefab/test/Thing");
  Frames(1);
  g_events.clear();
  g->SetActive(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:OnDisable", "child:OnDisable"}));
  g_events.clear();
  g->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:OnEnable", "child:OnEnable"}));
  g_events.clear();
  eng::Destroy(g);
  // still there until the end of the frame
  EXPECT_TRUE(eng::Ref<eng::GameObject>(g));
  Frames(1);
  // the frame's updates skip doomed objects; then OnDisable and OnDestroy for every component
  // that ever woke (the inactive child never did)
  EXPECT_EQ(g_events, (std::vector<std::string>{"root:OnDisable", "child:OnDisable", "root:OnDestroy",
                                                "child:OnDestroy"}));
}

TEST_F(Lifecycle, HandlesTurnFalseAtTheEndOfTheFrameOfDestruction) {
  eng::GameObject* g = eng::Instantiate("Prefab/test/Thing");
  eng::Ref<eng::GameObject> obj(g);
  eng::Ref<Probe> comp(g->GetComponent<Probe>());
  eng::Ref<eng::GameObject> child(&g->transform().Find("Child")->gameObject());
  eng::Destroy(g, 0.5f);
  Seconds(0.45);
  EXPECT_TRUE(obj && comp && child);
  Seconds(0.1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(child);
  // a fresh object reusing the slot does not revive the old handle
  eng::CreateGameObject("New");
  EXPECT_FALSE(obj);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
  eng::GameObject* g = eng::CreateGameObject("A");
  Probe* p = g->AddComponent<Probe>();
  p->tagName = "a";
  eng::Destroy(p);
  Frames(1);
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(eng::Ref<eng::GameObject>(g));
}

// Lookups by type are kept per object, so they must follow every change to its components.
struct Base : eng::Component {};
struct Derived : Base {};
struct Other : eng::Component {};
struct Aside {  // an interface beside Component
  virtual ~Aside() = default;
};
struct WithAside : eng::Component, Aside {};
template <class T> struct Kind : eng::Component {};

template <class T> std::vector<eng::Component*> AllOf(const eng::GameObject& g) {
  std::vector<eng::Component*> out;
  g.ForEachComponentOfType<T>([](T&, eng::Component& c, void* o) {
    static_cast<std::vector<eng::Component*>*>(o)->push_back(&c);
    return true;
  }, &out);
  return out;
}

TEST_F(Lifecycle, LookupsByTypeFollowComponentChanges) {
  eng::GameObject* g = eng::CreateGameObject("g");
  Other* other = g->AddComponent<Other>();
  Derived* derived = g->AddComponent<Derived>();
  WithAside* aside = g->AddComponent<WithAside>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first kept
    EXPECT_EQ(g->GetComponent<Base>(), derived);
    EXPECT_EQ(g->GetComponent<Derived>(), derived);
    EXPECT_EQ(g->GetComponent<eng::Component>(), other);
    EXPECT_EQ(g->GetComponent<Aside>(), static_cast<Aside*>(aside));
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  }
  // added after the lookups
  Base* base = g->AddComponent<Base>();
  EXPECT_EQ(g->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
  // pending destruction: skipped at once, still listed by ForEachComponentOfType until the end of the frame
  eng::Destroy(derived);
  EXPECT_EQ(g->GetComponent<Base>(), base);
  EXPECT_EQ(AllOf<Base>(*g), (std::vector<eng::Component*>{derived, base}));
  Frames(1);
  EXPECT_EQ(AllOf<Base>(*g), (std::vector<eng::Component*>{base}));
  EXPECT_EQ(g->GetComponent<Derived>(), nullptr);
  eng::DestroyImmediate(base);
  EXPECT_EQ(g->GetComponent<Base>(), nullptr);
  EXPECT_EQ(g->GetComponents<eng::Component>().size(), 2u);
  // more types asked than an object keeps, and more components than it marks
  for (int i = 0; i < 20; ++i) g->AddComponent<Other>();
  Derived* late = g->AddComponent<Derived>();
  g->AddComponent<Kind<int>>();
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(g->GetComponent<Base>(), late);
    EXPECT_EQ(g->GetComponents<Other>().size(), 21u);
    EXPECT_EQ(g->GetComponents<eng::Component>().size(), 24u);
    EXPECT_EQ(g->GetComponent<Aside>(), static_cast<Aside*>(aside));
    EXPECT_NE(g->GetComponent<Kind<int>>(), nullptr);
    EXPECT_EQ(g->GetComponent<Kind<char>>(), nullptr);
    EXPECT_EQ(g->GetComponent<Kind<long>>(), nullptr);
    EXPECT_EQ(g->GetComponent<Kind<short>>(), nullptr);
    EXPECT_EQ(g->GetComponent<Kind<float>>(), nullptr);
    EXPECT_EQ(g->GetComponent<Kind<double>>(), nullptr);
  }
}

TEST_F(Lifecycle, LookupsInChildrenGoDepthFirstAndSkipHiddenAndDoomed) {
  eng::GameObject* root = eng::CreateGameObject("root");
  auto make = [](const char* name, eng::GameObject* parent) { return eng::CreateGameObject(name, &parent->transform()); };
  eng::GameObject* a = make("a", root);
  eng::GameObject* a1 = make("a1", a);
  eng::GameObject* b = make("b", root);
  eng::GameObject* b1 = make("b1", b);
  eng::GameObject* c = make("c", root);
  Base* inA1 = a1->AddComponent<Derived>();
  Base* inB = b->AddComponent<Base>();
  Base* inB1 = b1->AddComponent<Base>();
  Base* inC = c->AddComponent<Derived>();
  Base* inRoot = root->AddComponent<Base>();
  EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{inRoot, inA1, inB, inB1, inC}));
  EXPECT_EQ(a->GetComponentInChildren<Base>(), inA1);
  b->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{inRoot, inA1, inC}));
  EXPECT_EQ(root->GetComponentsInChildren<Base>(true), (std::vector<Base*>{inRoot, inA1, inB, inB1, inC}));
  EXPECT_EQ(b1->GetComponentInChildren<Base>(), nullptr);
  EXPECT_EQ(b1->GetComponentInChildren<Base>(true), inB1);
  eng::Destroy(*a);  // pending: skipped with everything below it
  EXPECT_EQ(root->GetComponentsInChildren<Base>(true), (std::vector<Base*>{inRoot, inB, inB1, inC}));
  EXPECT_EQ(b1->GetComponentInParent<Base>(), inB1);
  EXPECT_EQ(b1->GetComponentInParent<Derived>(), nullptr);
  EXPECT_EQ(a1->GetComponentInParent<Derived>(), nullptr);  // its own is pending too
  Frames(1);
  EXPECT_EQ(root->GetComponentsInChildren<Derived>(true), (std::vector<Derived*>{static_cast<Derived*>(inC)}));
}

// A subtree once found to hold none of a kind is passed over by later lookups until something
// inside it changes: a component added or removed deep down, an object moved in or made there.
TEST_F(Lifecycle, ChildrenLookupsSeeChangesDeepInsideASubtreeFoundEmpty) {
  eng::GameObject* root = eng::CreateGameObject("root");
  auto make = [](const char* name, eng::GameObject* parent) { return eng::CreateGameObject(name, &parent->transform()); };
  eng::GameObject* a = make("a", root);
  eng::GameObject* a1 = make("a1", a);
  eng::GameObject* a2 = make("a2", a1);
  eng::GameObject* b = make("b", root);
  auto bases = [&] { return root->GetComponentsInChildren<Base>(); };
  auto ints = [&] { return root->GetComponentsInChildren<Kind<int>>().size(); };
  auto chars = [&] { return root->GetComponentsInChildren<Kind<char>>().size(); };
  // three kinds asked in turn, each found absent
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(bases().empty());
    EXPECT_EQ(ints(), 0u);
    EXPECT_EQ(chars(), 0u);
  }
  Base* deep = a2->AddComponent<Base>();
  EXPECT_EQ(bases(), (std::vector<Base*>{deep}));
  EXPECT_EQ(ints(), 0u);
  eng::GameObject* x = eng::CreateGameObject("x");
  Base* moved = x->AddComponent<Derived>();
  x->AddComponent<Kind<int>>();
  EXPECT_EQ(ints(), 0u);
  x->transform().SetParent(&b->transform());
  EXPECT_EQ(bases(), (std::vector<Base*>{deep, moved}));
  EXPECT_EQ(ints(), 1u);
  eng::Destroy(deep);
  Frames(1);
  EXPECT_EQ(bases(), (std::vector<Base*>{moved}));
  eng::GameObject* a3 = make("a3", a2);
  a3->AddComponent<Kind<char>>();
  EXPECT_EQ(chars(), 1u);
  x->transform().SetParent(nullptr);
  EXPECT_TRUE(bases().empty());
  EXPECT_EQ(ints(), 0u);
  eng::Destroy(*a3);
  Frames(1);
  EXPECT_EQ(chars(), 0u);
}

TEST_F(Lifecycle, HierarchyPathsAndSiblingOrder) {
  eng::GameObject* a = eng::CreateGameObject("a");
  eng::GameObject* b = eng::CreateGameObject("b", &a->transform());
  eng::GameObject* c = eng::CreateGameObject("c", &b->transform());
  eng::GameObject* d = eng::CreateGameObject("d", &b->transform());
  EXPECT_EQ(eng::Find("a/b/c"), c);
  EXPECT_EQ(eng::Find("d"), d);
  EXPECT_EQ(a->transform().Find("b/d"), &d->transform());
  EXPECT_EQ(eng::Find("a/x"), nullptr);
  d->transform().SetAsFirstSibling();
  EXPECT_EQ(b->transform().GetChild(0), &d->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
  b->SetActive(false);
  EXPECT_EQ(eng::Find("a/b/c"), nullptr);  // inactive objects are not found
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
}

TEST_F(Lifecycle, WorldTransformsComposeThroughParents) {
  eng::GameObject* p = eng::CreateGameObject("p");
  p->transform().SetLocalPosition({10, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale(2);
  eng::GameObject* c = eng::CreateGameObject("c", &p->transform());
  c->transform().SetLocalPosition({1, 0});
  eng::Vec2 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
  // up of a 90-degree heading points left
  EXPECT_NEAR(c->transform().up().x, -1, 1e-4);
  c->transform().SetPosition({0, 0});
  EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
  // reparenting keeps the world position
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-4);
  EXPECT_NEAR(c->transform().localScale().x, 2, 1e-4);
}

TEST_F(Lifecycle, ScenesLoadFreshAndKeepDontDestroyOnLoad) {
  eng::SceneManager::Register("One", [] { eng::CreateGameObject("InOne"); });
  eng::SceneManager::Register("Two", [] { eng::CreateGameObject("InTwo"); });
  eng::SceneManager::LoadScene("One");
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "One");
  eng::GameObject* keep = eng::CreateGameObject("Keep");
  eng::DontDestroyOnLoad(keep);
  // inside a frame the load waits for the end of the frame
  struct Loader : eng::Component {
    void Update() override { eng::SceneManager::LoadScene("Two"); Destroy(this); }
  };
  eng::CreateGameObject("L")->AddComponent<Loader>();
  Frames(1);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Two");
  EXPECT_EQ(eng::Find("InOne"), nullptr);
  EXPECT_NE(eng::Find("InTwo"), nullptr);
  EXPECT_NE(eng::Find("Keep"), nullptr);
  // the background load happens a frame later
  eng::SceneManager::LoadSceneAsync("One");
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Two");
  Frames(1);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "One");
}

// ---- the phases' walk over every component ----------------------------------------------------
struct Silent : eng::Component {};  // hears no frame call
// Records its Start, Update and LateUpdate; `onUpdate` runs once, in its next Update.
struct Actor : eng::Component {
  std::string name;
  std::function<void()> onUpdate;
  void Start() override { g_events.push_back(name + ":Start"); }
  void Update() override {
    g_events.push_back(name + ":Update");
    if (auto f = std::move(onUpdate)) {
      onUpdate = nullptr;
      f();
    }
  }
  void LateUpdate() override { g_events.push_back(name + ":Late"); }
};
struct UpdateOnly : eng::Component {
  std::string name;
  void Update() override { g_events.push_back(name); }
};
Actor* AddActor(const std::string& name) {
  Actor* a = eng::CreateGameObject(name)->AddComponent<Actor>();
  a->name = name;
  return a;
}

TEST_F(Lifecycle, AnObjectKnowsWhetherAnyOfItsComponentsMayHearACall) {
  using C = eng::Component;
  frameTime = 0.02f;  // one fixed step a frame
  eng::GameObject* g = eng::CreateGameObject("G");
  g->AddComponent<Silent>();
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafUpdate));  // not found deaf yet
  Frames(2);  // started in the first, every frame call made in the second
  for (uint16_t bit : {C::kDeafFixedUpdate, C::kDeafUpdate, C::kDeafLateUpdate}) EXPECT_FALSE(g->AnyComponentMayHear(bit)) << bit;
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafTriggerStay));  // never called, so not known deaf
  // a listener on a child is not the object's
  eng::CreateGameObject("Kid", &g->transform())->AddComponent<UpdateOnly>()->name = "kid";
  Frames(1);
  EXPECT_FALSE(g->AnyComponentMayHear(C::kDeafUpdate));
  // a sibling beside the deaf one hears its call from its first frame, and only that call
  g_events.clear();
  UpdateOnly* u = g->AddComponent<UpdateOnly>();
  u->name = "u";
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafUpdate));
  Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"kid", "u", "kid", "u"}));
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafUpdate));
  EXPECT_FALSE(g->AnyComponentMayHear(C::kDeafFixedUpdate));
  EXPECT_FALSE(g->AnyComponentMayHear(C::kDeafLateUpdate));
  // a component whose destruction is pending still counts until it is gone
  eng::Destroy(u);
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafUpdate));
  Frames(1);
  EXPECT_FALSE(g->AnyComponentMayHear(C::kDeafUpdate));
  UpdateOnly* v = g->AddComponent<UpdateOnly>();
  EXPECT_TRUE(g->AnyComponentMayHear(C::kDeafUpdate));
  eng::DestroyImmediate(v);
  EXPECT_FALSE(g->AnyComponentMayHear(C::kDeafUpdate));
}

// What a component does to others during a phase takes effect in that phase: one destroyed
// at once or marked for destruction is not called again; one added starts in the next frame.
TEST_F(Lifecycle, ComponentsMadeOrDestroyedDuringAPhase) {
  Actor* a = AddActor("a");
  Actor* b = AddActor("b");
  AddActor("c");
  Actor* d = AddActor("d");
  Frames(1);
  g_events.clear();
  a->onUpdate = [&] {
    eng::DestroyImmediate(b);
    eng::Destroy(eng::Find("c"));
    AddActor("e");
  };
  d->onUpdate = [&] { eng::DestroyImmediate(&a->gameObject()); };  // one already called
  Frames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:Update", "d:Update", "d:Late",  // frame 1
                                                "e:Start", "d:Update", "e:Update", "d:Late", "e:Late"}));
  EXPECT_EQ(eng::Find("c"), nullptr);
  EXPECT_EQ(eng::Find("b")->GetComponent<Actor>(), nullptr);
}

// Destroyed components leave holes in the runtime's list that are squeezed out now and then;
// through any pattern of holes every phase calls the survivors in creation order, and each
// survivor can still be destroyed at once (its place in the list stays known).
TEST_F(Lifecycle, ManyDestructionsKeepTheCallOrder) {
  std::vector<UpdateOnly*> all;
  for (int i = 0; i < 400; ++i) {
    all.push_back(eng::CreateGameObject("o")->AddComponent<UpdateOnly>());
    all.back()->name = std::to_string(i);
  }
  std::vector<bool> alive(all.size(), true);
  auto expected = [&] {
    std::vector<std::string> v;
    for (size_t i = 0; i < all.size(); ++i)
      if (alive[i]) v.push_back(all[i]->name);
    return v;
  };
  Frames(1);
  // batches of kills, a few hundred in all, then newcomers after the holes
  for (int round = 0; round < 8; ++round) {
    for (size_t i = size_t(round) % 3; i < all.size(); i += 3 + size_t(round) % 2)
      if (alive[i] && i % 7 != 0) {
        eng::Destroy(&all[i]->gameObject());
        alive[i] = false;
      }
    Frames(1);
    if (round == 4)
      for (int k = 0; k < 20; ++k) {
        all.push_back(eng::CreateGameObject("n")->AddComponent<UpdateOnly>());
        all.back()->name = "n" + std::to_string(k);
        alive.push_back(true);
      }
    g_events.clear();
    Frames(1);
    ASSERT_EQ(g_events, expected()) << "round " << round;
  }
  // destroying survivors at once, from the front, the middle and the back
  for (size_t i : {size_t(0), size_t(203), all.size() - 1}) {
    ASSERT_TRUE(alive[i]);
    eng::DestroyImmediate(all[i]);
    alive[i] = false;
  }
  g_events.clear();
  Frames(1);
  EXPECT_EQ(g_events, expected());
}

// A pass over the hooks runs those in force when it began: one removed during the pass (even
// by itself) still runs in it, one added waits for the next pass.
TEST_F(Lifecycle, HooksAddedOrRemovedWhileHooksRun) {
  std::vector<std::string> ran;
  int a = 0, b = 0, c = 0;
  bool first = true;
  a = eng::AddHook(eng::Hook::EndOfFrame, [&] {
    ran.push_back("a");
    if (!first) return;
    first = false;
    eng::RemoveHook(b);
    eng::RemoveHook(a);
    c = eng::AddHook(eng::Hook::EndOfFrame, [&] { ran.push_back("c"); });
  });
  b = eng::AddHook(eng::Hook::EndOfFrame, [&] { ran.push_back("b"); });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  eng::RemoveHook(c);
  Frames(1);
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace

// A library may end the process with exit() while the world is full (a lost display does,
// from inside its error handler): static destruction must not tear the world down a second
// time, so the process ends with that status rather than a heap abort.
TEST(LifecycleAtExit, ExitWithALiveWorldEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        eng::ResetWorld();
        eng::GameObject* root = eng::CreateGameObject("Root");
        for (int i = 0; i < 3; ++i) {
          eng::GameObject* child = eng::CreateGameObject("Child" + std::to_string(i), &root->transform());
          child->AddComponent<Probe>()->tagName = child->name;
        }
        eng::RunFrame(1.f / 60);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

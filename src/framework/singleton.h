// Single instances created on first use.
//
// Singleton<T>: a plain manager object. The first read of Instance() creates a T with its
// parameterless constructor, keeps it, then calls its LazyInit() once; the instance lives
// for the rest of the run.
//   class SnakeInfoManager : public framework::Singleton<SnakeInfoManager> { void LazyInit() override; };
//
// SingletonComponent<T>: a component on its own scene object. Instance() creates an object named
// after the type ("ServerHttp"), adds a T to it and marks it to survive scene changes; once
// that component has been destroyed the next read creates a fresh one.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/object.h"
#include "engine/runtime.h"

namespace framework {

// The unqualified name of a type ("Tarrow::Foo" -> "Foo").
std::string ShortTypeName(const std::type_info& type);

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    if (!m_Instance) {
      m_Instance = std::unique_ptr<T>(new T());
      m_Instance->LazyInit();
    }
    return *m_Instance;
  }
  static bool HasInstance() { return m_Instance != nullptr; }
  // Drops the instance so the next read builds a fresh one. For tests and tools only: the
  // game itself never drops a manager.
  static void ResetInstance() { m_Instance.reset(); }

  virtual void LazyInit() {}

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> m_Instance;
};

template <class T>
class SingletonComponent : public eng::Component {
 public:
  static T* Instance() {
    if (!m_Instance) {
      eng::GameObject* go = eng::CreateGameObject(ShortTypeName(typeid(T)));
      m_Instance = go->AddComponent<T>();
      eng::DontDestroyOnLoad(go);
    }
    return m_Instance.get();
  }
  static bool HasInstance() { return bool(m_Instance); }

 protected:
  SingletonComponent() = default;

 private:
  // A weak handle: it tests false once the component is destroyed.
  static inline eng::Ref<T> m_Instance;
};

}  // namespace framework

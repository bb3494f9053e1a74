// Single instances created on first use.
//
// CSingleton<T>: a plain manager object. The first read of Instance() creates a T with its
// parameterless constructor, keeps it, then calls its LazyInit() once; the instance lives
// for the rest of the run.
//   class SnakeInfoManager : public Tarrow::CSingleton<SnakeInfoManager> { void LazyInit() override; };
//
// CSingletonMono<T>: a component on its own scene object. Instance() creates an object named
// after the type ("ServerHttp"), adds a T to it and marks it to survive scene changes; once
// that component has been destroyed the next read creates a fresh one.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/object.h"
#include "engine/runtime.h"

namespace Tarrow {

// The unqualified name of a type ("Tarrow::Foo" -> "Foo").
std::string ShortTypeName(const std::type_info& type);

template <class T>
class CSingleton {
 public:
  virtual ~CSingleton() = default;
  CSingleton(const CSingleton&) = delete;
  CSingleton& operator=(const CSingleton&) = delete;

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
  CSingleton() = default;

 private:
  static inline std::unique_ptr<T> m_Instance;
};

template <class T>
class CSingletonMono : public eng::Component {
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
  CSingletonMono() = default;

 private:
  // A weak handle: it tests false once the component is destroyed.
  static inline eng::Ref<T> m_Instance;
};

}  // namespace Tarrow

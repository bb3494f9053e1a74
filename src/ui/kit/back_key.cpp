/*
 * Keeps the enabled panels in the order they were enabled and sends a key press to the last usable
 * one. OnEnable appends and OnDisable removes, so a panel that is shown again moves to the top.
 */
#include "ui/kit/back_key.h"

#include <algorithm>

#include "engine/ui.h"

std::vector<eng::Ref<BackKey>>& BackKey::Open() {
  static std::vector<eng::Ref<BackKey>> open;
  return open;
}

void BackKey::OnEnable() { Open().emplace_back(this); }

void BackKey::OnDisable() {
  auto& v = Open();
  // Also sweeps out references whose panel is already gone.
  v.erase(std::remove_if(v.begin(), v.end(), [this](const eng::Ref<BackKey>& r) { return !r || r.get() == this; }),
          v.end());
}

BackKey* BackKey::Top() {
  auto& v = Open();
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    BackKey* k = it->get();
    // A panel awaiting destruction is passed over, so a second press does not land on one already
    // closing.
    if (!k || !k->isActiveAndEnabled() || k->gameObject().destroyPending()) continue;
    return k;
  }
  return nullptr;
}

bool BackKey::AnyOpen() { return Top() != nullptr; }

bool BackKey::PressTop() {
  BackKey* k = Top();
  if (!k) return false;
  eng::Button* b = k->button.get();
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable() || b->gameObject().destroyPending()) return false;
  b->Press();
  return true;
}

BackKey* BackKey::Attach(eng::GameObject& owner, eng::Button* button) {
  auto* k = owner.AddComponent<BackKey>();
  k->button = button;
  return k;
}

BackKey* BackKey::Hold(eng::GameObject& owner) { return owner.AddComponent<BackKey>(); }

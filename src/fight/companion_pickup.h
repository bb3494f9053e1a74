// The companion pick-up of the endless field (`CompanionPickup`): it drifts, turns back at the
// field's boundary, and adds a companion to the chain when the leader touches it.
#pragma once
#include <functional>
#include <string>

#include "engine/object.h"

class CompanionPickup : public eng::Component {
 public:
  // template path of the companion it adds
  std::string heroTemplate;
  bool IcanMove = false;
  // the pick-up's picture (kept upright)
  eng::Ref<eng::GameObject> mySP;
  // Told +1 when a pick-up shows on the field and -1 when it goes (the endless runner keeps
  // the count of pick-ups on the field).
  static inline std::function<void(int)> fieldCount;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  // a new random heading
  void NewHeading();

 private:
  void KeepPictureUpright();
  bool counted_ = false;
  bool taken_ = false;
};

// The panels of the version check: the update panel (a newer version is out; a forced update
// hides "later"), the one-time update gift of 500 diamonds, and the group-info panel of the
// start panel.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "ui/kit/screen_links.h"

class UpdatePanel : public eng::Component {
 public:
  eng::Ref<eng::Text> newVersion;
  eng::Ref<eng::Text> nowVersion;
  eng::Ref<eng::Button> yes;  // update now: opens the store page
  eng::Ref<eng::Button> no;   // later: closes the panel
  eng::Vec2 midPos{0, -330};  // where "yes" stands alone in a forced update

  void Awake() override;
  void Start() override;
  // A forced update: no way to close the panel.
  void MustUpdate();
  // The store page the channel opens ("" for an unknown channel).
  static std::string StorePage(int channel);
  // The newest version of the version list ("" when the list is empty).
  static std::string NewestVersion();
};

class UpdateGiftPanel : public eng::Component {
 public:
  static constexpr int kGift = 500;
  eng::Ref<eng::Button> lin500;
  bool linle500 = false;  // taken

  void Start() override;
  void Take();
};

// The group-info panel: a static text with a close button.
class GroupInfoPanel : public eng::Component {
 public:
  static constexpr const char* kTemplate = ui::links::kGroupInfoTemplate;
  eng::Ref<eng::Button> closeButton;
  void Start() override;
};

namespace ui::hud {
// Registers the update panel, the update gift and the group-info panel.
void RegisterUpdatePanels();
void BuildUpdatePanel(eng::GameObject& root);
void BuildUpdateGift(eng::GameObject& root);
void BuildGroupInfo(eng::GameObject& root);
}

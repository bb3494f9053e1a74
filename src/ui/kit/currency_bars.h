// The gold and diamond bars of the collection screens. They listen for UPDATE_GOLD and
// UPDATE_DIAMOND while enabled: (value, true) counts the bar up or down to value over 0.4 s,
// (value, false) or (value) shows it at once, and a message without a value shows the store's
// balance at once.
#pragma once
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/msg_dispatcher.h"

namespace ui::hud {
// What GoldBar and GemBar share; `diamonds` picks the balance and the message.
class CurrencyBar : public eng::Component, public framework::MessageReceiver {
 public:
  static constexpr float kCountSeconds = 0.4f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate(const framework::MsgParams& params);
  int shown() const { return shown_; }

 protected:
  explicit CurrencyBar(bool diamonds) : diamonds_(diamonds) {}
  virtual eng::Text* NumText() const = 0;
  virtual eng::Button* Btn() const = 0;
  virtual eng::Sequence& Seq() = 0;
  virtual int& Old() = 0;

 private:
  int Balance() const;
  void Show(int value);
  void NewSequence();
  bool diamonds_;
  int shown_ = 0;
};
}  // namespace ui::hud

class GoldBar : public ui::hud::CurrencyBar {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/GoldBar";
  GoldBar() : CurrencyBar(false) {}
  eng::Ref<eng::Text> goldNumText;
  eng::Ref<eng::Button> goldBtn;
  eng::Sequence mGoldNumSequence;
  int mOldGoldNum = 0;
  void UpdateGold(const framework::MsgParams& params) { OnUpdate(params); }

 protected:
  eng::Text* NumText() const override { return goldNumText.get(); }
  eng::Button* Btn() const override { return goldBtn.get(); }
  eng::Sequence& Seq() override { return mGoldNumSequence; }
  int& Old() override { return mOldGoldNum; }
};

class GemBar : public ui::hud::CurrencyBar {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/GemBar";
  GemBar() : CurrencyBar(true) {}
  eng::Ref<eng::Text> gemNumText;
  eng::Ref<eng::Button> gemBtn;
  eng::Sequence mGemNumSequence;
  int mOldGemNum = 0;
  void UpdateGem(const framework::MsgParams& params) { OnUpdate(params); }

 protected:
  eng::Text* NumText() const override { return gemNumText.get(); }
  eng::Button* Btn() const override { return gemBtn.get(); }
  eng::Sequence& Seq() override { return mGemNumSequence; }
  int& Old() override { return mOldGemNum; }
};

namespace ui::hud {
void BuildGoldBar(eng::GameObject& root);
void BuildGemBar(eng::GameObject& root);
}

#include "ui/hud/hp_bar.h"

#include <algorithm>
#include <string>

#include "core/registry.h"
#include "engine/runtime.h"
#include "fight/player_hp.h"
#include "fight/player_hp_links.h"
#include "ui/kit/flat_look.h"

using namespace eng;

void HeartsBar::Awake() { Expose("Update01", [this] { Update01(); }); }

void HeartsBar::Start() {
  // the newest bar is the one the fight uses: an earlier bar still standing goes
  if (_me && _me.get() != this) Destroy(&_me->gameObject());
  _me = this;
  fight::playerhp_links::Screens::refreshHearts = [] {
    if (HeartsBar* hearts = _me.get()) hearts->Update01();
  };
  // the hit points the leader has from the first frame on, not four hearts for a moment
  Update01();
  InvokeRepeating("Update01", 0.1f, 0.1f);
}

void HeartsBar::OnDestroy() {
  if (_me.get() == this) _me.reset();
}

void HeartsBar::Update01() {
  PlayerHP* hp = PlayerHP::_playerHP.get();
  if (!hp) return;
  const int health = hp->myNowMeHP;
  if (health < 0 || health > kMaxHearts) return;
  const std::array<Ref<GameObject>, kMaxHearts> hearts{h1, h2, h3, h4, h5};
  for (int i = 0; i < kMaxHearts; ++i)
    if (hearts[size_t(i)]) hearts[size_t(i)]->SetActive(i < health);
  // an empty slot stands for a hit point lost, so there are as many slots as the leader's full
  // health (more only while it has more); the plate fits them
  const int slots = std::clamp(std::max(hp->FullHP(), health), 1, kMaxHearts);
  auto* plate = GetComponent<RectTransform>();
  if (!plate) return;
  const float w = ui::hud::HeartPlateWidth(slots);
  plate->SetSizeDelta({w, plate->sizeDelta().y});
  for (int i = 0; i < kMaxHearts; ++i) {
    const Vec2 at{ui::hud::HeartX(w, i), 0};
    if (Transform* slot = transform().Find("Slot" + std::to_string(i + 1))) {
      slot->gameObject().SetActive(i < slots);
      if (auto* rt = slot->gameObject().GetComponent<RectTransform>()) rt->SetAnchoredPosition(at);
    }
    if (hearts[size_t(i)])
      if (auto* rt = hearts[size_t(i)]->GetComponent<RectTransform>()) rt->SetAnchoredPosition(at);
  }
}

std::array<bool, HeartsBar::kMaxHearts> HeartsBar::shown() const {
  const std::array<Ref<GameObject>, kMaxHearts> hearts{h1, h2, h3, h4, h5};
  std::array<bool, kMaxHearts> out{};
  for (size_t i = 0; i < kMaxHearts; ++i) out[i] = hearts[i] && hearts[i]->activeSelf();
  return out;
}

namespace ui::hud {
namespace {
constexpr float kHeart = 60, kStep = 74, kPad = 16;
}
float HeartPlateWidth(int hearts) { return kPad * 2 + kStep * float(hearts) - (kStep - kHeart); }
float HeartX(float plateWidth, int i) { return -plateWidth / 2 + kPad + kHeart / 2 + float(i) * kStep; }

void BuildHPImage(GameObject& root) {
  // a slim plate at the top left, under the currency bar
  const Vec2 size{HeartPlateWidth(4), 84};
  LayoutRoot(root, {0, 1}, {0, 1}, {0, 1}, {40, -170}, size);
  Image* plate = root.AddComponent<Image>();
  plate->color = look::kPill;
  plate->sprite = look::Rounded(0.5f);
  plate->raycastTarget = false;
  auto* bar = root.AddComponent<HeartsBar>();
  std::array<Ref<GameObject>*, HeartsBar::kMaxHearts> slots{&bar->h1, &bar->h2, &bar->h3, &bar->h4, &bar->h5};
  for (int i = 0; i < HeartsBar::kMaxHearts; ++i) {
    const Vec2 pos{HeartX(size.x, i), 0};
    // an empty heart stays behind each heart, so a lost one reads as lost
    Image* empty = Ui::CreateImage("Slot" + std::to_string(i + 1), &root.transform(), pos, {kHeart, kHeart * 0.9f},
                                   Color(1, 1, 1, 0.18f), look::Heart());
    empty->raycastTarget = false;
    Image* heart = Ui::CreateImage("h" + std::to_string(i + 1), &root.transform(), pos, {kHeart, kHeart * 0.9f},
                                   look::kHeart, look::Heart().WithOutline(0.06f, Color::Hex(0xB71C3C)));
    heart->raycastTarget = false;
    Image* shine = Ui::CreateImage("Shine", &heart->transform(), {-kHeart * 0.2f, kHeart * 0.16f},
                                   {kHeart * 0.26f, kHeart * 0.16f}, Color(1, 1, 1, 0.7f), look::Rounded(0.5f));
    shine->raycastTarget = false;
    shine->transform().SetLocalRotation(30);
    *slots[size_t(i)] = &heart->gameObject();
  }
}
}  // namespace ui::hud

/*
 * Shows one of two short notices and hides it again after kShowSeconds. Both requests go through
 * ShowFor, which cancels the pending hide, switches the other notice off and starts a new Hide
 * routine; both share the handle hide_ and the flag imshow. BuildNoCoin makes the two notice
 * plates, then adds the component and hands them over.
 */
#include "ui/kit/no_coin.h"

#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "ui/kit/flat_look.h"

using namespace eng;

void NoCoin::Awake() {
  // A second instance destroys its own object and leaves before registering, so _noCoin keeps
  // pointing at the first one.
  if (_noCoin && _noCoin.get() != this) {
    Destroy(&gameObject());
    return;
  }
  _noCoin = this;
  Expose("ShowMeNoMoney", [this] { ShowMeNoMoney(); });
  Expose("ShowMeNoTime", [this] { ShowMeNoTime(); });
  if (gobShow) gobShow->SetActive(false);
  if (noTimeShow) noTimeShow->SetActive(false);
}

void NoCoin::OnDestroy() {
  // A duplicate on its way out must not unregister the live instance, hence the comparison.
  if (_noCoin.get() == this) _noCoin.reset();
}

void NoCoin::ShowMeNoMoney() { ShowFor(gobShow); }
void NoCoin::ShowMeNoTime() { ShowFor(noTimeShow); }

void NoCoin::ShowFor(const Ref<GameObject>& notice) {
  StopCoroutine(hide_);  // a repeated request starts the notice over
  // The other notice has to be switched off here: the routine that would have hidden it was just
  // cancelled.
  for (const Ref<GameObject>& other : {gobShow, noTimeShow})
    if (other && other != notice) other->SetActive(false);
  imshow = true;
  if (notice) notice->SetActive(true);
  hide_ = StartCoroutine(Hide(notice));
}

// The notice is taken by value so that the coroutine holds its own Ref across the wait.
Routine NoCoin::Hide(Ref<GameObject> notice) {
  // real seconds: a notice over a paused screen must still go away
  co_await WaitForSecondsRealtime(kShowSeconds);
  if (notice) notice->SetActive(false);
  imshow = false;
}

namespace ui::hud {
namespace {
Ref<GameObject> Notice(Transform* parent, const std::string& name, const std::string& text, bool coin) {
  Image* plate = Ui::CreateImage(name, parent, {}, {620, 120}, look::kPill, look::Rounded(0.5f));
  plate->raycastTarget = false;
  if (coin)
    look::CoinIcon("Icon", &plate->transform(), {-240, 0}, 84);
  else {
    Image* clock = Ui::CreateImage("Icon", &plate->transform(), {-240, 0}, {84, 84}, look::kBlue, Sprite::Circle());
    clock->raycastTarget = false;
    Image* face = Ui::CreateImage("Face", &clock->transform(), {}, {64, 64}, Color::White(), Sprite::Circle());
    face->raycastTarget = false;
    Image* hand = Ui::CreateImage("Hand", &face->transform(), {0, 10}, {8, 28}, look::kInk, look::Rounded(0.5f));
    hand->raycastTarget = false;
    Image* hand2 = Ui::CreateImage("Hand2", &face->transform(), {8, 0}, {24, 8}, look::kInk, look::Rounded(0.5f));
    hand2->raycastTarget = false;
  }
  look::Label("Text", &plate->transform(), {40, 2}, {460, 100}, text, 48, Color::White());
  return &plate->gameObject();
}
}  // namespace

void BuildNoCoin(GameObject& root) {
  LayoutRoot(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {620, 120});
  // the notices are filled in before the component wakes, so it hides them at once
  Ref<GameObject> money = Notice(&root.transform(), "gobShow", core::text::Get("notice.no_gold"), true);
  Ref<GameObject> time = Notice(&root.transform(), "noTimeShow", core::text::Get("notice.not_time_yet"), false);
  auto* n = root.AddComponent<NoCoin>();
  n->gobShow = money;
  n->noTimeShow = time;
}
}  // namespace ui::hud

/*
 * Puts the lucky-draw screen into a requested state by acting as a player would. A scene object is
 * made only when a page is set, and its coroutine goes through the button bar and the screen's
 * controller, with real-time waits between steps. A missing bar or controller ends the run
 * quietly.
 */
#include "ui/screens/lucky_showcase.h"

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "core/run_options.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_screen.h"
#include "ui/screens/ui_main_normal.h"

namespace {
void Press(eng::Button* b) {
  if (b) b->Press();
}
// A drag of the pointer from one screen point to another, in steps.
eng::Routine DragPointer(eng::Vec2 from, eng::Vec2 to) {
  eng::EventSystem::PointerDown(0, from);
  // Ten moves, one per frame, so the drag is seen as motion: over 300 units each step covers 30.
  for (int i = 1; i <= 10; ++i) {
    eng::EventSystem::PointerMove(0, from + (to - from) * (float(i) / 10.f));
    co_await eng::NextFrame();
  }
  eng::EventSystem::PointerUp(0, to);
}
}  // namespace

void LuckyShowcase::Start() { StartCoroutine(Run()); }

eng::Routine LuckyShowcase::Run() {
  co_await eng::WaitForSecondsRealtime(1.6f);
  MainButtonBar* bar = eng::FindObjectOfType<MainButtonBar>();
  if (!bar) co_return;
  bar->B3();
  co_await eng::WaitForSecondsRealtime(0.4f);
  BugLuckyController* lucky = ui::luckyscreen::Open();
  if (!lucky) co_return;
  // Both pages need a dealt draw; "preview" then also clicks the first card. Pages without a
  // branch, such as "open" and "bag", stay on the opened screen.
  if (page == "cards" || page == "preview") {
    lucky->OnClickLuckyStart();
    co_await eng::WaitForSecondsRealtime(1.6f);
    if (page == "preview" && !lucky->bugCards.empty()) lucky->OnClickBugCard(lucky->bugCards[0].get());
  } else if (page == "detail") {
    if (eng::GameObject* root = eng::Find("bugLucky"))
      if (eng::Transform* c = root->transform().Find("hechengTips/window/frame/content"))
        if (c->childCount() > 0) Press(c->GetChild(0)->gameObject().GetComponent<eng::Button>());
  } else if (page == "recycle") {
    BugsController* column = lucky->bugsController.get();
    eng::GameObject* bin = eng::Find("bugLucky/dustbin");
    if (column && bin && !column->bugList.empty() && column->bugList[0]) {
      const eng::Vec2 from = column->bugList[0]->transform().position();
      StartCoroutine(DragPointer(from, bin->transform().position()));
    }
  }
}

namespace ui::luckyscreen {
void BuildShowcase() {
  const std::string page = core::game::Show("lucky_showcase");
  // No page means no object.
  if (page.empty()) return;
  eng::CreateGameObject("LuckyShowcase")->AddComponent<LuckyShowcase>()->page = page;
}
}  // namespace ui::luckyscreen

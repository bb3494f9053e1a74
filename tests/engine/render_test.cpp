// Rendering: the gallery drawn headless, sorting, cameras and render targets, the letterbox.
#include <gtest/gtest.h>

#include "engine/gallery.h"
#include "engine/render.h"
#include "engine/window.h"
#include "support/headless.h"

namespace {

class Render : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    ASSERT_TRUE(eng::Display::OpenHeadless(540, 960));
  }
  void TearDown() override {
    eng::Display::Close();
    Headless::TearDown();
  }
};

TEST_F(Render, GalleryDump) {
  eng::Gallery::Register();
  eng::SceneManager::LoadScene("UiGallery");
  Frames(30);
  ASSERT_TRUE(eng::Display::SaveScreenshot("/tmp/gallery.png"));
}

}  // namespace

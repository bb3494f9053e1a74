// Rendering: the gallery drawn headless, sorting, cameras and render targets, the letterbox,
// filled sprites, clipping, textures from the data folder and scheduled screenshots.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/gallery.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/window.h"
#include "support/headless.h"

namespace {

using eng::Color;
using eng::Vec2;

// Pixel colours are compared per channel within a small tolerance (blending rounds).
::testing::AssertionResult Near(Color got, Color want, float tol = 4.f / 255.f) {
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  auto b = [](float v) { return int(std::lround(v * 255)); };
  return ::testing::AssertionFailure() << "got rgb(" << b(got.r) << "," << b(got.g) << "," << b(got.b) << ") want rgb("
                                       << b(want.r) << "," << b(want.g) << "," << b(want.b) << ")";
}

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
  // A main camera showing 100 reference pixels per world unit (so 50 output pixels here).
  eng::Camera* MainCamera(Color bg = Color::Hex(0x202020)) {
    auto* g = eng::CreateGameObject("Main Camera");
    g->tag = "MainCamera";
    auto* c = g->AddComponent<eng::Camera>();
    c->orthographicSize = 9.6f;
    c->backgroundColor = bg;
    return c;
  }
  eng::SpriteRenderer* Box(Vec2 pos, Vec2 size, Color c, int order = 0) {
    auto* g = eng::CreateGameObject("Box");
    g->transform().SetPosition(pos);
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::Box(c);
    r->size = size;
    r->sortingOrder = order;
    return r;
  }
  // The output pixel showing a world point of the main camera (at the origin, size 9.6).
  static Color At(const eng::Picture& img, Vec2 world) {
    float sx = float(img.width) / 1080.f, sy = float(img.height) / 1920.f;
    return img.At(int((540 + world.x * 100) * sx), int((1920 - (960 + world.y * 100)) * sy));
  }
};

// ---- the gallery -----------------------------------------------------------------------------
TEST_F(Render, GalleryScreenshotShowsShapesSortingFilmAndText) {
  eng::Gallery::Register();
  eng::SceneManager::LoadScene("UiGallery");
  Frames(3);
  std::string path = test::TempDir() + "/gallery.png";
  ASSERT_TRUE(eng::Display::SaveScreenshot(path));
  eng::Picture img = eng::Display::LoadPng(path);
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  using eng::Gallery::kCircle;
  using eng::Gallery::kFilmed;
  using eng::Gallery::kSortFront;
  EXPECT_TRUE(Near(At(img, {kCircle.x, kCircle.y}), Color::Hex(0xE53935))) << "circle";
  EXPECT_TRUE(Near(At(img, {kCircle.x + 1.3f, kCircle.y}), Color::Hex(0x37474F))) << "background between shapes";
  EXPECT_TRUE(Near(At(img, {kSortFront.x, kSortFront.y}), Color::Hex(0x00C853))) << "higher order on top";
  EXPECT_TRUE(Near(At(img, {kFilmed.x, kFilmed.y}), Color::Hex(0xFFEB3B), 8.f / 255)) << "filmed star";
  EXPECT_TRUE(Near(At(img, {kFilmed.x - 0.7f, kFilmed.y + 0.7f}), Color::Hex(0x00897B), 8.f / 255)) << "film backdrop";
  // text was drawn: the title band and the first Chinese line hold near-white pixels
  auto brightIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Color c = img.At(x, y);
        n += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
      }
    return n;
  };
  EXPECT_GT(brightIn(100, 5, 440, 50), 200) << "title";
  EXPECT_GT(brightIn(15, 400, 380, 425), 200) << "Chinese line";
}

TEST_F(Render, EngineRasteriserAgreesWithSdlSoftwareRenderer) {
  eng::Gallery::Register();
  eng::SceneManager::LoadScene("UiGallery");
  Frames(2);
  eng::Picture ours = eng::Display::CaptureFrame();
  ASSERT_TRUE(eng::Display::OpenHeadless(540, 960, eng::Display::Raster::SdlSoftware));
  eng::Picture theirs = eng::Display::CaptureFrame();
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  // edges and glyphs may land a pixel apart: a pixel agrees when it matches any of the other
  // picture's pixels next to it
  auto px = [](const eng::Picture& im, int x, int y) {
    x = std::clamp(x, 0, im.width - 1);
    y = std::clamp(y, 0, im.height - 1);
    return &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
  };
  // compared above the widget band (the shapes, texts, sorting and film of the gallery)
  const int rows = int(float(ours.height) * (1.f - eng::Gallery::kWidgetBandTop / 1920.f));
  int differ = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const uint8_t* a = px(ours, x, y);
      bool match = false;
      for (int dy = -1; dy <= 1 && !match; ++dy)
        for (int dx = -1; dx <= 1 && !match; ++dx) {
          const uint8_t* b = px(theirs, x + dx, y + dy);
          match = std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24;
        }
      differ += !match;
    }
  EXPECT_LT(differ, ours.width * rows / 500) << differ << " pixels differ";
}

// ---- sorting -------------------------------------------------------------------------------
TEST_F(Render, SortingLayerThenOrderThenDepthThenSubmission) {
  eng::SortingLayers::Add("RenderTestFront");
  struct Key {
    const char* layer;
    int order;
    float z;
  };
  struct Case {
    const char* what;
    Key first, second;  // created in this order, first red, second blue
    bool firstOnTop;
  };
  const Case cases[] = {
      {"equal keys: the later submission is on top", {"Default", 0, 0}, {"Default", 0, 0}, false},
      {"higher order wins over submission", {"Default", 3, 0}, {"Default", 2, 0}, true},
      {"negative orders", {"Default", -1, 0}, {"Default", -2, 0}, true},
      {"a later sorting layer wins over order", {"RenderTestFront", -5, 0}, {"Default", 50, 0}, true},
      {"within one order the nearer z is on top", {"Default", 0, -1}, {"Default", 0, 0}, true},
      {"order wins over z", {"Default", 0, -1}, {"Default", 1, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::ResetWorld();
    MainCamera();
    auto* a = Box({0, 0}, {2, 2}, Color::Red());
    auto* b = Box({0.5f, 0}, {2, 2}, Color::Blue());
    a->sortingLayerName = c.first.layer;
    a->sortingOrder = c.first.order;
    a->transform().SetLocalZ(c.first.z);
    b->sortingLayerName = c.second.layer;
    b->sortingOrder = c.second.order;
    b->transform().SetLocalZ(c.second.z);
    Frames(1);
    eng::Picture img = eng::Display::CaptureFrame();
    EXPECT_TRUE(Near(At(img, {0.25f, 0}), c.firstOnTop ? Color::Red() : Color::Blue()));
  }
}

TEST_F(Render, UnknownSortingLayerWarnsOnceAndDrawsInDefault) {
  MainCamera();
  auto* a = Box({0, 0}, {2, 2}, Color::Red(), 1);
  auto* b = Box({0, 0}, {2, 2}, Color::Blue(), 0);
  b->sortingLayerName = "NoSuchLayerForTests";
  Frames(2);
  EXPECT_TRUE(Near(At(eng::Display::CaptureFrame(), {0, 0}), Color::Red()));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(eng::Log::Contains("NoSuchLayerForTests"));
  (void)a;
}

TEST_F(Render, OverlayDrawsAboveEveryCamera) {
  class Overlay : public eng::Renderer {
   public:
    Overlay() { SetOverlay(true); }
    void Draw(eng::DrawList& dl) override {
      dl.SetSpace(eng::DrawList::Space::Screen);
      dl.FillRect({440, 860, 200, 200}, Color::Green());  // around the screen centre
    }
  };
  MainCamera();
  Box({0, 0}, {4, 4}, Color::Red(), 10000)->sortingLayerName = "Default";
  eng::CreateGameObject("Canvas")->AddComponent<Overlay>()->sortingOrder = -100;
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(At(img, {0, 0}), Color::Green()));
  EXPECT_TRUE(Near(At(img, {1.5f, 0}), Color::Red()));
}

// ---- cameras -------------------------------------------------------------------------------
TEST_F(Render, CameraMapsWorldAndScreenWithPositionRotationAndSize) {
  auto* cam = MainCamera();
  cam->orthographicSize = 5;  // 1920 / 10 = 192 reference pixels per unit
  cam->transform().SetPosition({2, 3});
  cam->transform().SetRotation(90);  // counter-clockwise: the camera's up is world -x
  struct Case {
    Vec2 world, screen;
  };
  const Case cases[] = {
      {{2, 3}, {540, 960}},
      {{1, 3}, {540, 960 + 192}},      // one unit along the camera's up
      {{2, 4}, {540 + 192, 960}},      // one unit along the camera's right (world +y)
  };
  for (const Case& c : cases) {
    Vec2 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    Vec2 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
  }
  EXPECT_EQ(eng::Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(Render, AnySeesAsksEveryEnabledCameraFilmingTheLayer) {
  EXPECT_TRUE(eng::Camera::AnySees({500, 500}, 0, 0)) << "with no camera nothing can tell";
  // half the view 5 high and 5 * 1080 / 1920 = 2.8125 wide, round (0, 0) and round (40, 0)
  eng::Camera* a = MainCamera();
  a->orthographicSize = 5;
  a->cullingMask = 1u << 3;
  auto* other = eng::CreateGameObject("Second Camera");
  auto* b = other->AddComponent<eng::Camera>();
  b->orthographicSize = 5;
  b->cullingMask = (1u << 3) | (1u << 5);
  other->transform().SetPosition({40, 0});
  struct Case {
    Vec2 at;
    float radius;
    int layer;
    bool seen;
  } cases[] = {
      {{0, 0}, 0, 3, true},        {{2.8f, 4.9f}, 0, 3, true},  {{3.0f, 0}, 0, 3, false},
      {{3.0f, 0}, 0.3f, 3, true},  {{0, -5.5f}, 0.3f, 3, false}, {{0, -5.5f}, 0.6f, 3, true},
      {{0, 0}, 0, 5, false},       {{40, 0}, 0, 5, true},        {{40, 0}, 0, 4, false},
      {{20, 0}, 5, 3, false},      {{0, 0}, 0, -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::Camera::AnySees(c.at, c.radius, c.layer), c.seen)
        << "(" << c.at.x << ", " << c.at.y << ") r " << c.radius << " layer " << c.layer;
  // the cameras as they stand in the next frame
  Frames(1);
  a->transform().SetPosition({20, 0});
  b->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(eng::Camera::AnySees({20, 0}, 0, 3));
  EXPECT_FALSE(eng::Camera::AnySees({40, 0}, 0, 5));
  a->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(eng::Camera::AnySees({500, 500}, 0, 3)) << "no camera enabled";
}

TEST_F(Render, SecondCameraFilmsItsLayerIntoATextureShownOnScreen) {
  auto* main = MainCamera();
  main->cullingMask = ~(1u << 5);
  // the filmed scene: a green box on layer 5, in the main camera's view too
  auto* filmed = Box({0, 0}, {1, 1}, Color::Green());
  filmed->gameObject().layer = 5;
  auto* g = eng::CreateGameObject("Film camera");
  auto* film = g->AddComponent<eng::Camera>();
  film->orthographicSize = 1;
  film->cullingMask = 1u << 5;
  film->backgroundColor = Color::Blue();
  film->targetTexture = eng::RenderTexture::Create(64, 64);
  // the picture on screen
  auto* picture = Box({3, 0}, {2, 2}, Color::White());
  picture->sprite = eng::Sprite::FromTexture(film->targetTexture->id(), {2, 2});
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(At(img, {0, 0}), Color::Hex(0x202020))) << "the main camera skips layer 5";
  EXPECT_TRUE(Near(At(img, {3, 0}), Color::Green())) << "the box, filmed";
  EXPECT_TRUE(Near(At(img, {3.8f, 0.8f}), Color::Blue())) << "the film camera's background";
}

// Strings share bounded atlas pages; counters that change every frame push old strings out
// and pages get packed again, which must never change how the labels that stay are drawn.
TEST_F(Render, LabelsThatStayLookTheSameWhileChangingCountersChurnTheTextCache) {
  MainCamera();
  auto label = [](Vec2 at, const std::string& text, float size, float outline, float turn = 0) {
    auto* g = eng::CreateGameObject("label");
    g->transform().SetPosition(at);
    g->transform().SetRotation(turn);
    auto* t = g->AddComponent<eng::WorldText>();
    t->text = text;
    t->size = size;
    t->outlineWidth = outline;
    return t;
  };
  label({0, 8}, "暴击 Combo x3", 0.8f, 0.06f);
  label({-2, 6.5f}, "Level up", 0.5f, 0, 20);
  label({0, 5}, "获得新伙伴：小蜜蜂 火焰弹 Lv.3 闪电链 无敌时间", 0.7f, 0);  // wider than a page
  std::vector<eng::WorldText*> counters;
  for (int i = 0; i < 24; ++i)
    counters.push_back(label({-4 + float(i % 4) * 2.6f, 3 - float(i / 4) * 2}, "0", 0.9f + 0.05f * float(i % 5),
                             i % 3 == 0 ? 0.05f : 0));
  auto setCounters = [&](int frame) {
    for (size_t i = 0; i < counters.size(); ++i)
      counters[i]->text = (i % 2 ? "得分 " : "Score ") + std::to_string(frame * 7919 + int(i) * 104729);
  };
  setCounters(0);
  // a label's first frame draws it glyph by glyph, the next ones render it whole (a few a frame)
  for (int f = 0; f < 3; ++f) eng::Display::RenderFrame();
  const eng::Picture first = eng::Display::CaptureFrame();
  size_t most = 0;
  for (int f = 1; f <= 400; ++f) {
    setCounters(f);
    eng::Display::RenderFrame();
    most = std::max(most, eng::Display::LastFrameStats().textCacheBytes);
  }
  setCounters(0);
  const eng::Picture again = eng::Display::CaptureFrame();
  ASSERT_EQ(first.width, again.width);
  size_t differing = 0;
  for (size_t i = 0; i < first.rgba.size(); ++i) differing += first.rgba[i] != again.rgba[i];
  EXPECT_EQ(differing, 0u) << "the same texts after 400 frames of changing counters";
  // eight 1 MB pages, plus the pages one frame's new strings take (emptied ones go a moment later)
  EXPECT_LE(most, size_t(12) << 20) << "the string cache stays bounded";
  EXPECT_GT(most, size_t(4) << 20) << "the counters went through several pages";
}

TEST_F(Render, CamerasStackByDepthAndTheFirstClearsTheScreen) {
  auto* back = MainCamera(Color::Red());
  back->depth = 0;
  auto* g = eng::CreateGameObject("Front camera");
  auto* front = g->AddComponent<eng::Camera>();
  front->orthographicSize = 9.6f;
  front->depth = 1;
  front->clearFlags = eng::Camera::ClearFlags::Nothing;
  front->cullingMask = 1u << 3;
  auto* hud = Box({0, 0}, {1, 1}, Color::Green(), -50);  // low order, but filmed by the later camera
  hud->gameObject().layer = 3;
  back->cullingMask = ~(1u << 3);
  Box({0, 0}, {3, 3}, Color::Blue(), 50);
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(At(img, {0, 0}), Color::Green()));
  EXPECT_TRUE(Near(At(img, {1, 0}), Color::Blue()));
  EXPECT_TRUE(Near(At(img, {4, 0}), Color::Red()));
}

// ---- the letterbox -------------------------------------------------------------------------
TEST_F(Render, ReferenceFrameIsLetterboxedIntoAnyOutput) {
  struct Case {
    int w, h;
    eng::Display::PixelRect box;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {800, 960, {130, 0, 540, 960}},     // bars left and right
      {540, 1200, {0, 120, 540, 960}},    // bars above and below
      {1080, 1080, {236, 0, 608, 1080}},  // 1080 * 1080 / 1920 = 607.5, rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(eng::Display::OpenHeadless(c.w, c.h));
    auto lb = eng::Display::Letterbox();
    EXPECT_EQ(lb.x, c.box.x);
    EXPECT_EQ(lb.y, c.box.y);
    EXPECT_EQ(lb.w, c.box.w);
    EXPECT_EQ(lb.h, c.box.h);
    Vec2 topLeft = eng::Display::OutputToReference({float(lb.x), float(lb.y)});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    Vec2 centre = eng::Display::OutputToReference({float(c.w) / 2, float(c.h) / 2});
    EXPECT_NEAR(centre.x, 540, 2);
    EXPECT_NEAR(centre.y, 960, 2);
    Vec2 back = eng::Display::ReferenceToOutput(eng::Display::OutputToReference({float(lb.x) + 17, float(lb.y) + 29}));
    EXPECT_NEAR(back.x, float(lb.x) + 17, 1e-3);
    EXPECT_NEAR(back.y, float(lb.y) + 29, 1e-3);
  }
  // the bars stay black; the camera fills only the frame
  eng::ResetWorld();
  ASSERT_TRUE(eng::Display::OpenHeadless(800, 960));
  MainCamera(Color::Red());
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(img.At(60, 480), Color::Black()));
  EXPECT_TRUE(Near(img.At(400, 480), Color::Red()));
  EXPECT_TRUE(Near(img.At(740, 480), Color::Black()));
}

// ---- filled sprites and clipping ------------------------------------------------------------
class Probe : public eng::Renderer {
 public:
  std::function<void(eng::DrawList&)> draw;
  void Draw(eng::DrawList& dl) override { if (draw) draw(dl); }
};

TEST_F(Render, FilledSpritesDrawOnlyTheirShare) {
  struct Case {
    const char* what;
    eng::SpriteDrawOptions o;
    Vec2 filled, empty;  // world points inside the 4 x 4 box at the origin
  };
  auto opts = [](eng::FillMethod m, float amount, int origin, bool cw = true) {
    eng::SpriteDrawOptions o;
    o.fill = m;
    o.fillAmount = amount;
    o.fillOrigin = origin;
    o.fillClockwise = cw;
    return o;
  };
  const Case cases[] = {
      {"horizontal from the left", opts(eng::FillMethod::Horizontal, 0.25f, 0), {-1.7f, 0}, {-0.5f, 0}},
      {"horizontal from the right", opts(eng::FillMethod::Horizontal, 0.25f, 1), {1.7f, 0}, {0.5f, 0}},
      {"vertical from the bottom", opts(eng::FillMethod::Vertical, 0.5f, 0), {0, -1}, {0, 1}},
      {"vertical from the top", opts(eng::FillMethod::Vertical, 0.3f, 1), {0, 1.5f}, {0, 0}},
      {"radial from the bottom, clockwise: the lower-left quarter", opts(eng::FillMethod::Radial360, 0.25f, 0),
       {-1, -1.5f}, {1, -1.5f}},
      {"radial from the bottom, counter-clockwise: the lower-right quarter",
       opts(eng::FillMethod::Radial360, 0.25f, 0, false), {1, -1.5f}, {-1, -1.5f}},
      {"radial three quarters leaves the lower-right", opts(eng::FillMethod::Radial360, 0.75f, 0), {1.5f, 1}, {1, -1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::ResetWorld();
    MainCamera();
    auto* p = eng::CreateGameObject("Filled")->AddComponent<Probe>();
    p->draw = [o = c.o](eng::DrawList& dl) { dl.DrawSprite(eng::Sprite::Box(Color::Red()), {-2, -2, 4, 4}, Color::White(), o); };
    Frames(1);
    eng::Picture img = eng::Display::CaptureFrame();
    EXPECT_TRUE(Near(At(img, c.filled), Color::Red()));
    EXPECT_TRUE(Near(At(img, c.empty), Color::Hex(0x202020)));
  }
}

TEST_F(Render, ClipRectanglesNestAndCutDrawing) {
  MainCamera();
  auto* p = eng::CreateGameObject("Clipped")->AddComponent<Probe>();
  p->draw = [](eng::DrawList& dl) {
    dl.SetSpace(eng::DrawList::Space::Screen);
    dl.PushClip({0, 0, 540, 1920});     // the left half of the screen
    dl.PushClip({0, 960, 1080, 960});   // and the upper half: the upper-left quarter
    dl.FillRect({0, 0, 1080, 1920}, Color::Red());
    dl.PopClip();                       // back to the left half
    dl.FillRect({0, 0, 1080, 960}, Color::Blue());
    dl.PopClip();                       // no clip
    dl.FillRect({0, 0, 1080, 200}, Color::Green());
  };
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(img.At(100, 100), Color::Red()));
  EXPECT_TRUE(Near(img.At(400, 100), Color::Hex(0x202020)));
  EXPECT_TRUE(Near(img.At(100, 700), Color::Blue()));
  EXPECT_TRUE(Near(img.At(400, 700), Color::Hex(0x202020)));
  EXPECT_TRUE(Near(img.At(400, 940), Color::Green()));
}

TEST_F(Render, SpriteTintFlipAndAlphaBlend) {
  MainCamera(Color::Black());
  std::vector<Vec2> wedge = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};  // lower-left triangle
  auto* r = Box({0, 0}, {4, 4}, Color::White());
  r->sprite = eng::Sprite::FreePolygon(wedge, Color::White());
  r->color = Color(1, 0, 0, 0.5f);
  r->flipX = true;  // now the lower-right triangle
  Frames(1);
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_TRUE(Near(At(img, {1.5f, -1.5f}), Color(0.5f, 0, 0), 3.f / 255));
  EXPECT_TRUE(Near(At(img, {-1.8f, -0.5f}), Color::Black()));
}

// ---- textures from the data folder ----------------------------------------------------------
TEST_F(Render, PngTexturesLoadFromTheDataFolderAndMissingOnesLogOnce) {
  std::string oldRoot = eng::Resources::DataRoot();
  std::string root = test::TempDir();
  std::filesystem::create_directories(root + "/textures");
  // make a PNG: a frame of pure magenta
  MainCamera(Color(1, 0, 1));
  ASSERT_TRUE(eng::Display::SaveScreenshot(root + "/textures/magenta.png"));
  eng::ResetWorld();
  eng::Resources::SetDataRoot(root);
  MainCamera();
  eng::Sprite tex = eng::Sprite::Texture("textures/magenta");
  EXPECT_NEAR(tex.nativeSize().x, 5.4f, 1e-4);  // 540 pixels at 100 per unit
  EXPECT_NEAR(tex.nativeSize().y, 9.6f, 1e-4);
  auto* shown = Box({-2, 0}, {1, 1}, Color::White());
  shown->sprite = tex;
  auto* missing = Box({2, 0}, {1, 1}, Color::White());
  missing->sprite = eng::Sprite::Texture("textures/not_there");
  auto* fallback = Box({0, 3}, {1, 1}, Color::White());
  fallback->sprite = eng::Sprite::TextureOr("textures/not_there", eng::Sprite::Circle(Color::Green()));
  Frames(3);
  eng::Picture img = eng::Display::CaptureFrame();
  eng::Resources::SetDataRoot(oldRoot);
  EXPECT_TRUE(Near(At(img, {-2, 0}), Color(1, 0, 1)));
  EXPECT_TRUE(Near(At(img, {2, 0}), Color::Hex(0x202020))) << "a missing texture draws nothing";
  EXPECT_TRUE(Near(At(img, {0, 3}), Color::Green()));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(eng::Log::Contains("textures/not_there"));
}

// ---- screenshots ---------------------------------------------------------------------------
TEST_F(Render, ScheduledScreenshotIsTakenAtTheFirstFrameReachingItsTime) {
  class Switch : public eng::Component {
   public:
    eng::Camera* cam = nullptr;
    void Update() override { cam->backgroundColor = eng::Time::unscaledTime < 0.5 - 1e-6 ? Color::Red() : Color::Green(); }
  };
  auto* cam = MainCamera();
  eng::CreateGameObject("Switch")->AddComponent<Switch>()->cam = cam;
  std::string path = test::TempDir() + "/at.png";
  eng::Display::ScheduleScreenshot(path, 0.5);
  Seconds(0.45);
  EXPECT_TRUE(eng::Display::ScreenshotPending());
  EXPECT_FALSE(std::filesystem::exists(path));
  Seconds(0.5);
  EXPECT_FALSE(eng::Display::ScreenshotPending());
  ASSERT_TRUE(eng::Display::ScreenshotWritten());
  eng::Picture img = eng::Display::LoadPng(path);
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(Near(img.At(270, 480), Color::Green()));

  eng::Display::ScheduleScreenshot("/nonexistent-dir/for/shots.png", 0);
  Frames(1);
  EXPECT_FALSE(eng::Display::ScreenshotWritten());
  EXPECT_TRUE(eng::Log::Contains("/nonexistent-dir/for/shots.png"));
}

// ---- the window's renderer -------------------------------------------------------------------
// The window prefers SDL's GLES2 renderer. On a video driver with no GL at all it cannot be
// made: SDL's own choice must then draw the frame, with one line in the log saying so. A
// renderer the user names (SDL_RENDER_DRIVER) is SDL's to make: no GLES2 attempt, no line.
TEST_F(Render, TheWindowFallsBackToSdlsRendererWhenGles2CannotBeMade) {
  bool gles2 = false;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::string(info.name) == "opengles2") gles2 = true;
  }
  struct Hints {  // for this test only (closing the last window also clears SDL's hints)
    ~Hints() {
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
  } hints;
  const std::string kLine = "The GLES2 renderer could not be made";
  struct Case {
    const char* named;  // the user's SDL_RENDER_DRIVER
    int lines;          // log lines about the GLES2 renderer
  } cases[] = {{nullptr, gles2 ? 1 : 0}, {"software", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named ? c.named : "no renderer named");
    // whatever the environment names
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, c.named, SDL_HINT_OVERRIDE);
    eng::Log::ClearCapture();
    eng::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    ASSERT_TRUE(eng::Display::OpenWindow(wo));
    EXPECT_EQ(eng::Display::RendererName(), "software on dummy");
    int lines = 0;
    for (const std::string& l : eng::Log::Lines(eng::LogLevel::Info)) lines += l.find(kLine) != std::string::npos;
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
    // and the frame is drawn: a red box on the camera's grey
    auto* cam = MainCamera();
    auto* box = Box({0, 0}, {2, 2}, Color::Red());
    eng::Picture img = eng::Display::CaptureFrame();
    ASSERT_EQ(img.width, 540);
    EXPECT_TRUE(Near(At(img, {0, 0}), Color::Red()));
    EXPECT_TRUE(Near(At(img, {3, 3}), Color::Hex(0x202020)));
    eng::DestroyImmediate(&box->gameObject());
    eng::DestroyImmediate(&cam->gameObject());
    eng::Display::Close();
  }
}

}  // namespace

namespace {
class RenderShapes : public Render {};

// Regular polygons fill exactly their outline, also turned: a square stood on its corner is a
// diamond, a turned triangle points where it was turned.
TEST_F(RenderShapes, RegularPolygonsFillTheirOutline) {
  MainCamera();
  auto* g = eng::CreateGameObject("Diamond");
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprite::Polygon(4, Color::Red());
  r->size = {4, 4};
  auto* t = eng::CreateGameObject("Triangle");
  t->transform().SetPosition({0, -5});
  t->transform().SetRotation(90);  // its tip now points left
  auto* tr = t->AddComponent<eng::SpriteRenderer>();
  tr->sprite = eng::Sprite::Polygon(3, Color::Green());
  tr->size = {4, 4};
  Frames(2);
  eng::Picture img = eng::Display::CaptureFrame();
  const Color bg = Color::Hex(0x202020);
  struct Probe { Vec2 at; bool red; };
  for (Probe p : {Probe{{0, 0}, true}, Probe{{1.5f, 0}, true}, Probe{{0, 1.6f}, true}, Probe{{-1.6f, 0}, true},
                  Probe{{1.5f, 1.5f}, false}, Probe{{-1.4f, -1.4f}, false}})
    EXPECT_TRUE(Near(At(img, p.at), p.red ? Color::Red() : bg)) << p.at.x << "," << p.at.y;
  EXPECT_TRUE(Near(At(img, {-1.6f, -5}), Color::Green()));  // near the tip
  EXPECT_TRUE(Near(At(img, {0.6f, -5}), Color::Green()));   // inside, by the base
  EXPECT_TRUE(Near(At(img, {1.5f, -5}), bg));               // beyond the base
}
}  // namespace

// A run of text new in a frame is drawn glyph by glyph, each glyph where the run rendered whole
// has it, and rendered whole from the next frame on: the picture stays the same, but for the few
// pixels where neighbouring glyphs' outlines overlap (blended once each rather than together).
TEST_F(Render, ATextNewInAFrameIsDrawnByItsGlyphsAsItLooksWhole) {
  struct Case {
    const char* text;
    float size, outline;
    double mostDiffering;  // share of the label's inked pixels
  } cases[] = {
      {"Score 12345", 0.9f, 0, 0},      {"得分 987654", 0.7f, 0, 0},         {"jump fiji MISS", 1.1f, 0, 0},
      {"获得新伙伴：小蜜蜂", 0.5f, 0, 0}, {"HP 4242", 0.8f, 0.06f, 0.08},      {"金币 +25 x2", 1.0f, 0.05f, 0.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::ResetWorld();
    MainCamera(Color::Hex(0x3a6ea5));
    auto* g = eng::CreateGameObject("label");
    g->transform().SetPosition({-3.3f, 1.1f});
    auto* t = g->AddComponent<eng::WorldText>();
    t->text = c.text;
    t->size = c.size;
    t->outlineWidth = c.outline;
    t->outlineColor = Color::Hex(0x1d1b2a);
    const eng::Picture byGlyphs = eng::Display::CaptureFrame();
    EXPECT_EQ(eng::Display::LastFrameStats().textsByGlyphs, 1) << "its first frame";
    eng::Display::RenderFrame();
    const eng::Picture whole = eng::Display::CaptureFrame();
    EXPECT_EQ(eng::Display::LastFrameStats().textsByGlyphs, 0) << "from the next frame on";
    ASSERT_EQ(byGlyphs.rgba.size(), whole.rgba.size());
    size_t inked = 0, differing = 0;
    const Color bg = Color::Hex(0x3a6ea5);
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x) {
        inked += !Near(whole.At(x, y), bg, 1.f / 255.f);
        differing += !Near(whole.At(x, y), byGlyphs.At(x, y), 2.f / 255.f);
      }
    EXPECT_GT(inked, 200u) << "the label is drawn";
    EXPECT_LE(double(differing), c.mostDiffering * double(inked)) << differing << " of " << inked << " inked pixels differ";
  }
}

// A counter changing every frame renders nothing new once the glyphs of its digits are known:
// the string cache neither grows nor churns with it.
TEST_F(Render, ACounterChangingEveryFrameRendersNoStringsOnceItsGlyphsAreKnown) {
  MainCamera();
  std::vector<eng::WorldText*> counters;
  for (int i = 0; i < 12; ++i) {
    auto* g = eng::CreateGameObject("counter");
    g->transform().SetPosition({-4 + float(i % 3) * 3.f, 6 - float(i / 3) * 3.f});
    auto* t = g->AddComponent<eng::WorldText>();
    t->size = 0.6f + 0.1f * float(i % 4);
    t->outlineWidth = i % 2 ? 0.05f : 0.f;
    counters.push_back(t);
  }
  auto show = [&](int frame) {
    for (size_t i = 0; i < counters.size(); ++i)
      counters[i]->text = (i % 3 == 0 ? "得分 " : i % 3 == 1 ? "HP " : "") + std::to_string(frame * 7919 + int(i) * 104729);
    eng::Display::RenderFrame();
  };
  for (int f = 0; f < 30; ++f) show(f);  // every digit at every size seen
  const size_t known = eng::Display::LastFrameStats().textStrings;
  for (int f = 30; f < 230; ++f) {
    show(f);
    ASSERT_EQ(eng::Display::LastFrameStats().textsByGlyphs, int(counters.size())) << "frame " << f;
  }
  EXPECT_EQ(eng::Display::LastFrameStats().textStrings, known) << "no string rendered for a passing number";
}

// The text atlas's pixel copy (engine/text.cpp; its header is private to the engine).
namespace eng::rdetail {
void CopyArgbAsRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
}

// The font library's pixels are copied into the text atlas by hand: the bytes must be the ones
// SDL's own conversion gives, for every channel value and with row padding on both sides.
TEST(TextAtlasCopy, ArgbRowsCopyAsSdlConvertsThem) {
  const int w = 37, h = 5, srcPitch = w * 4 + 12, dstPitch = w * 4 + 20;
  std::vector<uint8_t> src(size_t(srcPitch) * h), mine(size_t(dstPitch) * h, 0xCD), sdl(mine);
  uint32_t seed = 12345;
  for (uint8_t& b : src) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  ASSERT_EQ(SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src.data(), srcPitch, SDL_PIXELFORMAT_RGBA32, sdl.data(),
                              dstPitch),
            0);
  eng::rdetail::CopyArgbAsRgba(src.data(), srcPitch, mine.data(), dstPitch, w, h);
  EXPECT_EQ(mine, sdl);  // the padding bytes past each row stay untouched in both
}

// A sprite wholly outside the clip is left out of the draw list; one whose soft fringe can
// still reach a pixel inside, or one that crosses the edge, is kept whole.
TEST_F(Render, SpritesWhollyOutsideTheClipAreLeftOut) {
  eng::DrawList dl;
  dl.Begin({}, {}, {100, 100}, {0, 0, 100, 100}, nullptr);
  struct Case {
    const char* what;
    eng::Rect r;
    bool clipped;  // inside a clip of the left half
    bool kept;
  } cases[] = {
      {"inside", {40, 40, 20, 20}, false, true},
      {"crossing the right edge", {90, 40, 20, 20}, false, true},
      {"one pixel outside (its fringe reaches in)", {-21, 40, 20, 20}, false, true},
      {"far outside", {200, 40, 20, 20}, false, false},
      {"above the top", {40, -60, 20, 20}, false, false},
      {"inside the frame but right of the clip", {70, 40, 20, 20}, true, false},
      {"inside the clip", {10, 40, 20, 20}, true, true},
  };
  for (const Case& c : cases) {
    dl.BeginItem(0, 0, 0, 0);
    if (c.clipped) dl.PushClip({0, 0, 50, 100});
    size_t before = dl.vertices().size();
    dl.DrawSprite(eng::Sprite::Circle(), c.r);
    if (c.clipped) dl.PopClip();
    EXPECT_EQ(dl.vertices().size() > before, c.kept) << c.what;
  }
}

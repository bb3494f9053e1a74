// The display backends: the SDL window and the headless software surface; the frame loop,
// event pumping and screenshots.
//
// Guarantees: see window.h. The render hook draws the frame after LateUpdate; in window mode
// it also presents, so any loop that drives RunFrame shows its frames. Screenshots read the
// drawn frame back before it is presented.
//
// [SECTION] state   [SECTION] display loss   [SECTION] opening   [SECTION] letterbox   [SECTION] events
// [SECTION] frames   [SECTION] screenshots
#include "engine/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/detail/input_internal.h"
#include "engine/detail/platform.h"
#include "engine/detail/render_internal.h"
#include "engine/detail/sprite_internal.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace eng {

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return Color::RGB(p[0], p[1], p[2], p[3]);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
namespace {
struct DisplayState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  bool soft = false;               // headless, drawn by the engine's rasteriser
  SDL_Sensor* accel = nullptr;
  bool videoInit = false;
  bool fullscreen = false;
  bool everyFrame = false;
  bool minimized = false;
  int renderHook = 0;
  // screenshot
  std::string shotPath;
  double shotAt = 0;
  bool shotPending = false;
  bool shotWritten = false;
  std::string shotError;
  std::map<SDL_FingerID, int> fingers;
  int nextFinger = 1;
};
DisplayState& D() {
  static DisplayState d;
  return d;
}
void OnRenderHook();
void EnsureHook() {
  if (!D().renderHook) D().renderHook = AddHook(Hook::Render, [] { OnRenderHook(); });
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] display loss
// Xlib's default answer to a lost connection is exit(1) from inside whatever call noticed it.
// Its handler is replaced (looked up in the library SDL already loaded, so nothing links
// against X): the game saves what it can and the process ends at once with its own status.
// ---------------------------------------------------------------------------------------------
namespace {
std::function<void()>& LostHandler() {
  static std::function<void()>& h = *new std::function<void()>;
  return h;
}
[[noreturn]] void EndForLostDisplay(const std::string& why) {
  static bool once = false;
  if (!once) {
    once = true;
    Log::Error(why);
    if (LostHandler()) LostHandler()();
  }
  std::fflush(nullptr);
  std::_Exit(Display::kDisplayLostStatus);
}
int OnXConnectionLost(void*) { EndForLostDisplay("The connection to the display was lost; the run ends"); }
// The head of Xlib's XErrorEvent (its layout has not changed since X11R6).
struct XErrorHead {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code, request_code, minor_code;
};
// An X error that reaches this handler is one SDL did not expect, and Xlib's default answer
// would be exit(1): the window was destroyed from outside, or the display refuses it.
int OnXError(void*, void* event) {
  const auto* e = static_cast<const XErrorHead*>(event);
  EndForLostDisplay("The game's window was destroyed or refused by the display (X error " +
                    std::to_string(e ? e->error_code : 0) + " on request " + std::to_string(e ? e->request_code : 0) +
                    "); the run ends");
}
void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using IOHandler = int (*)(void*);
  using SetIOHandler = IOHandler (*)(IOHandler);
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  if (auto set = reinterpret_cast<SetIOHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&OnXConnectionLost);
  // SDL traps the errors it expects with handlers of its own around those calls; the rest end
  // the run here instead of in Xlib's default handler
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) set(&OnXError);
  dlclose(x11);  // SDL keeps the library loaded
}
}  // namespace

void Display::OnDisplayLost(std::function<void()> handler) { LostHandler() = std::move(handler); }

// ---------------------------------------------------------------------------------------------
// [SECTION] opening
// ---------------------------------------------------------------------------------------------
namespace {
// Where SDL would take its desktop GL renderer, the window takes SDL's GLES2 renderer (the one
// phones use): it draws the same picture, and queues a frame's triangles for less work (colours
// stay bytes, and the frame's vertices go to the driver in one upload instead of draw by draw).
// Naming a renderer turns SDL's batching off unless it is asked for, so it is asked for (a
// choice of the user's own in SDL_RENDER_BATCHING stands). A renderer the user names in
// SDL_RENDER_DRIVER is left to SDL. When the GLES2 renderer cannot be made, nullptr, with one
// line in the log: SDL's own choice follows.
SDL_Renderer* CreatePreferredRenderer(SDL_Window* window, Uint32 flags) {
  if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER); named && *named) return nullptr;
  int gles = -1;
  bool desktopFirst = false;  // SDL's first choice for these flags is its desktop GL renderer
  bool seenFirst = false;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
    if (!seenFirst && (info.flags & flags) == flags) {
      seenFirst = true;
      desktopFirst = std::strcmp(info.name, "opengl") == 0;
    }
    if (std::strcmp(info.name, "opengles2") == 0) gles = i;
  }
  if (!desktopFirst || gles < 0) return nullptr;
  const bool batchingNamed = SDL_GetHint(SDL_HINT_RENDER_BATCHING) != nullptr;
  if (!batchingNamed) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* r = SDL_CreateRenderer(window, gles, flags);
  if (!batchingNamed) SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
  if (!r) Log::Info(std::string("The GLES2 renderer could not be made (") + SDL_GetError() + "); SDL's default renderer draws");
  return r;
}
}  // namespace

namespace {
std::string& LastOpenError() {
  static std::string why;
  return why;
}
// Whether SDL_VIDEODRIVER names this driver (a comma-separated list of names is allowed).
bool VideoDriverNamed(const char* driver) {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (!named) return false;
  std::string list = named;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

std::string Display::OpenError() { return LastOpenError(); }

bool Display::OpenWindow(const WindowOptions& o) {
  Close();
  LastOpenError().clear();
  DisplayState& d = D();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    return false;
  }
  d.videoInit = true;
  // With no display to reach, SDL falls back to video drivers that show nothing (offscreen,
  // dummy): a window there would play unseen and never end. Those count only when the user
  // named them in SDL_VIDEODRIVER.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && !VideoDriverNamed(driver) &&
                                                         (std::strcmp(driver, "offscreen") == 0 ||
                                                          std::strcmp(driver, "dummy") == 0)) {
    LastOpenError() = std::string("no display could be reached (SDL offers only its ") + driver + " driver)";
    Close();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                 (o.hidden ? SDL_WINDOW_HIDDEN : 0);
  d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(64, o.width),
                              std::max(64, o.height), flags);
  if (!d.window) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    Close();
    return false;
  }
  d.fullscreen = o.fullscreen;
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  d.renderer = CreatePreferredRenderer(d.window, rflags);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, rflags);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) {
    Log::Error(std::string("The window's renderer could not be created: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  rdetail::SetRenderer(d.renderer);
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < SDL_NumSensors() && !d.accel; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) d.accel = SDL_SensorOpen(i);
  }
  SDL_StartTextInput();
  WatchDisplayConnection();
  EnsureHook();
  Input::Update();  // make sure the input hook exists before the first frame
  return true;
}

bool Display::OpenHeadless(int width, int height, Raster raster) {
  Close();
  DisplayState& d = D();
  d.surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
  if (!d.surface) {
    Log::Error(std::string("The headless display could not be made: ") + SDL_GetError());
    return false;
  }
  if (raster == Raster::Engine) {
    d.soft = true;
    rdetail::SetRenderer(nullptr);
    EnsureHook();
    return true;
  }
  d.renderer = SDL_CreateSoftwareRenderer(d.surface);
  if (!d.renderer) {
    Log::Error(std::string("The headless display could not be made: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  rdetail::SetRenderer(d.renderer);
  EnsureHook();
  return true;
}

void Display::Close() {
  DisplayState& d = D();
  rdetail::SetRenderer(nullptr);
  if (d.accel) SDL_SensorClose(d.accel);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.surface) SDL_FreeSurface(d.surface);
  if (d.videoInit) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
    // the last subsystem out also shuts SDL's own helpers (the desktop bus connection)
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  d.accel = nullptr;
  d.renderer = nullptr;
  d.window = nullptr;
  d.surface = nullptr;
  d.videoInit = false;
  d.soft = false;
  d.fullscreen = false;
  d.minimized = false;
  d.fingers.clear();
}

bool Display::IsOpen() { return D().renderer != nullptr || D().soft; }
bool Display::IsWindow() { return D().window != nullptr; }
std::string Display::RendererName() {
  DisplayState& d = D();
  if (d.soft) return "engine";
  SDL_RendererInfo info{};
  if (!d.renderer || SDL_GetRendererInfo(d.renderer, &info) != 0 || !info.name) return "";
  const char* video = SDL_GetCurrentVideoDriver();
  return std::string(info.name) + (d.window && video ? std::string(" on ") + video : "");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] letterbox
// ---------------------------------------------------------------------------------------------
namespace {
void OutputSize(int* w, int* h) {
  DisplayState& d = D();
  *w = *h = 0;
  if (d.soft) {
    *w = d.surface->w;
    *h = d.surface->h;
  } else if (d.renderer) {
    SDL_GetRendererOutputSize(d.renderer, w, h);
  }
}
}  // namespace
int Display::OutputWidth() {
  int w, h;
  OutputSize(&w, &h);
  return w;
}
int Display::OutputHeight() {
  int w, h;
  OutputSize(&w, &h);
  return h;
}
namespace {
Display::PixelRect LetterboxFor(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  float s = std::min(float(w) / kReferenceWidth, float(h) / kReferenceHeight);
  int lw = std::clamp(int(std::lround(kReferenceWidth * s)), 1, w);
  int lh = std::clamp(int(std::lround(kReferenceHeight * s)), 1, h);
  return {(w - lw) / 2, (h - lh) / 2, lw, lh};
}
}  // namespace
Display::PixelRect Display::Letterbox() { return LetterboxFor(OutputWidth(), OutputHeight()); }
Vec2 Display::OutputToReference(Vec2 px) {
  PixelRect lb = Letterbox();
  if (lb.w <= 0) return px;
  return {(px.x - float(lb.x)) * kReferenceWidth / float(lb.w),
          kReferenceHeight - (px.y - float(lb.y)) * kReferenceHeight / float(lb.h)};
}
Vec2 Display::ReferenceToOutput(Vec2 ref) {
  PixelRect lb = Letterbox();
  if (lb.w <= 0) return ref;
  return {float(lb.x) + ref.x * float(lb.w) / kReferenceWidth,
          float(lb.y) + (kReferenceHeight - ref.y) * float(lb.h) / kReferenceHeight};
}
void Display::ToggleFullscreen() {
  DisplayState& d = D();
  if (!d.window) return;
  d.fullscreen = !d.fullscreen;
  SDL_SetWindowFullscreen(d.window, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
bool Display::IsFullscreen() { return D().fullscreen; }

// ---------------------------------------------------------------------------------------------
// [SECTION] events
// ---------------------------------------------------------------------------------------------
namespace {
// Window coordinates (points) -> reference pixels.
Vec2 WindowToReference(float x, float y) {
  DisplayState& d = D();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(d.window, &ww, &wh);
  float sx = float(Display::OutputWidth()) / float(std::max(1, ww));
  float sy = float(Display::OutputHeight()) / float(std::max(1, wh));
  return Display::OutputToReference({x * sx, y * sy});
}
Vec2 FingerToReference(float nx, float ny) {
  return Display::OutputToReference({nx * float(Display::OutputWidth()), ny * float(Display::OutputHeight())});
}
void SetPaused(bool paused) {
  DisplayState& d = D();
  if (d.minimized == paused) return;
  d.minimized = paused;
  NotifyApplicationPause(paused);
}
}  // namespace

void Display::PumpEvents() {
  DisplayState& d = D();
  if (!d.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Quit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: Quit(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::Reset();
            NotifyApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: NotifyApplicationFocus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        // the desktop's quit keys, also without a window manager to turn them into a close
        if ((e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) ||
            (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT))) {
          Quit();
          break;
        }
        rdetail::KeyEvent(int(e.key.keysym.sym), true);
        break;
      case SDL_KEYUP: rdetail::KeyEvent(int(e.key.keysym.sym), false); break;
      case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerMove(0, WindowToReference(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b >= 0)
          Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, WindowToReference(float(e.button.x), float(e.button.y)));
        break;
      }
      case SDL_MOUSEWHEEL: Input::InjectScroll(e.wheel.preciseY); break;
      case SDL_FINGERDOWN: {
        int id = d.fingers[e.tfinger.fingerId] = d.nextFinger++;
        Input::InjectPointerDown(id, FingerToReference(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = d.fingers.find(e.tfinger.fingerId);
        if (it != d.fingers.end()) Input::InjectPointerMove(it->second, FingerToReference(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        auto it = d.fingers.find(e.tfinger.fingerId);
        if (it != d.fingers.end()) {
          Input::InjectPointerUp(it->second, FingerToReference(e.tfinger.x, e.tfinger.y));
          d.fingers.erase(it);
        }
        break;
      }
      case SDL_SENSORUPDATE:
        if (d.accel && e.sensor.which == SDL_SensorGetInstanceID(d.accel)) {
          // SDL reports the reaction to gravity in m/s^2; flat on a table reads (0, 0, -1) g here
          const float g = SDL_STANDARD_GRAVITY;
          Input::InjectAcceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
        }
        break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frames
// ---------------------------------------------------------------------------------------------
void Display::RenderFrame() {
  DisplayState& d = D();
  if (!IsOpen()) return;
  int w = 0, h = 0;
  OutputSize(&w, &h);
  PixelRect lb = LetterboxFor(w, h);
  SDL_Rect box{lb.x, lb.y, lb.w, lb.h};
  if (d.soft) {
    rdetail::SoftBackend be(d.surface);
    rdetail::RenderWorld(be, w, h, box);
  } else {
    rdetail::SdlBackend be(d.renderer);
    rdetail::RenderWorld(be, w, h, box);
  }
}
void Display::Present() {
  DisplayState& d = D();
  if (d.window && d.renderer) SDL_RenderPresent(d.renderer);
}
void Display::SetRenderEveryFrame(bool on) { D().everyFrame = on; }
Display::FrameStats Display::LastFrameStats() { return rdetail::LastStats(); }

namespace {
Picture ReadBack() {
  DisplayState& d = D();
  Picture img;
  if (!Display::IsOpen()) return img;
  OutputSize(&img.width, &img.height);
  img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
  if (d.soft) {
    for (int y = 0; y < img.height; ++y)
      std::memcpy(&img.rgba[size_t(y) * size_t(img.width) * 4],
                  static_cast<const uint8_t*>(d.surface->pixels) + size_t(y) * size_t(d.surface->pitch), size_t(img.width) * 4);
    return img;
  }
  SDL_RenderFlush(d.renderer);
  if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
    Log::Error(std::string("The frame could not be read back: ") + SDL_GetError());
    return Picture{};
  }
  return img;
}
bool WritePng(const Picture& img, const std::string& path, std::string* err) {
  if (img.empty()) {
    *err = "no frame to save";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                      img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    *err = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    *err = IMG_GetError();
    return false;
  }
  return true;
}

void OnRenderHook() {
  DisplayState& d = D();
  if (!Display::IsOpen()) return;
  bool shotDue = d.shotPending && Time::unscaledTime + 1e-9 >= d.shotAt;
  if (!d.window && !shotDue && !d.everyFrame) return;
  Display::RenderFrame();
  if (shotDue) {
    d.shotPending = false;
    Picture img = ReadBack();
    d.shotWritten = WritePng(img, d.shotPath, &d.shotError);
    if (d.shotWritten) Log::Info("Screenshot saved to " + d.shotPath);
    else Log::Error("The screenshot " + d.shotPath + " could not be written: " + d.shotError);
  }
  if (d.window) SDL_RenderPresent(d.renderer);
}
}  // namespace

void Display::RunLoop(const std::function<bool()>& stop, float fixedDt) {
  DisplayState& d = D();
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // the browser's loop calls the step after this function has returned: it keeps its own copies
  platform::RunLoop([&d, freq, last, stop, fixedDt]() mutable {
    if (QuitRequested() || (stop && stop())) return false;
    PumpEvents();
    if (QuitRequested()) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last) / double(freq));
    last = now;
    if (fixedDt > 0) dt = fixedDt;
    dt = std::clamp(dt, 0.f, 0.25f);
    RunFrame(dt);
    if (d.window && d.minimized && platform::LoopReturns()) SDL_Delay(16);  // vsync does not pace a hidden window
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] screenshots
// ---------------------------------------------------------------------------------------------
void Display::ScheduleScreenshot(std::string path, double atSeconds) {
  DisplayState& d = D();
  d.shotPath = std::move(path);
  d.shotAt = atSeconds;
  d.shotPending = true;
  d.shotWritten = false;
  d.shotError.clear();
  EnsureHook();
}
bool Display::ScreenshotPending() { return D().shotPending; }
bool Display::ScreenshotWritten() { return D().shotWritten; }
const std::string& Display::ScreenshotError() { return D().shotError; }

Picture Display::CaptureFrame() {
  if (!IsOpen()) return {};
  RenderFrame();
  return ReadBack();
}
bool Display::SaveScreenshot(const std::string& path) {
  std::string err;
  if (!IsOpen()) err = "no display is open";
  else if (WritePng(CaptureFrame(), path, &err)) return true;
  Log::Error("The screenshot " + path + " could not be written: " + err);
  return false;
}
Picture Display::LoadPng(const std::string& path) {
  Picture img;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return img;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return img;
  img.width = c->w;
  img.height = c->h;
  img.rgba.resize(size_t(c->w) * size_t(c->h) * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img.rgba[size_t(y) * size_t(c->w) * 4], static_cast<uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch),
                size_t(c->w) * 4);
  SDL_FreeSurface(c);
  return img;
}

}  // namespace eng

// The display: an SDL window for play or an in-memory software surface for headless runs.
//
// Guarantees:
// - The reference frame (1080 x 1920, portrait) is letterboxed into the output, centred, at
//   the renderer's output size in pixels (high-DPI aware); pointer events map the same way.
// - The headless display needs no X server: it draws into a software surface, only when a
//   frame is wanted (a scheduled screenshot, CaptureFrame, or SetRenderEveryFrame).
// - A screenshot is the whole output as a player would see it, saved as PNG.
// - Closing the window (its close button, the window manager's Alt+F4, or Ctrl+Q / Alt+F4
//   typed into it) calls eng::Quit; losing focus or being minimised reports
//   NotifyApplicationFocus(false) / NotifyApplicationPause(true), and the reverse on return.
// - The window draws with SDL's GLES2 renderer (batching on) where SDL would take its desktop GL
//   one; when that cannot be made, SDL's own choice draws (one line in the log). A renderer
//   the user names in SDL_RENDER_DRIVER is left to SDL.
// - Losing the display under a running window (the X connection closed from outside) logs one
//   error line, runs the OnDisplayLost handler once and ends the process with exit status
//   kDisplayLostStatus, without static destructors and without returning into the library.
//
// [SECTION] opening   [SECTION] frames   [SECTION] screenshots
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/draw_types.h"
#include "engine/math.h"

namespace eng {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // never shown (benchmarks and captures under a display server)
  std::string title = "Swarmtail";
};

// A captured picture: RGBA bytes, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) from the top-left; Clear() outside.
  Color At(int x, int y) const;
};

namespace Display {
// ---------------------------------------------------------------- [SECTION] opening
// Opens the window (false and one logged error when no video device is available).
// A system with no display to reach (SDL would fall back to its offscreen or dummy driver, which
// show nothing) opens no window either, unless SDL_VIDEODRIVER names that driver: false, nothing
// logged, and OpenError() says why.
bool OpenWindow(const WindowOptions& o = {});
std::string OpenError();
// Opens the headless display: a software surface of width x height pixels, drawn by the
// engine's own rasteriser, or by SDL's software renderer when asked (the two agree on what
// is drawn; the engine's is several times faster on large translucent shapes).
enum class Raster { Engine, SdlSoftware };
bool OpenHeadless(int width = 540, int height = 960, Raster raster = Raster::Engine);
void Close();
bool IsOpen();
bool IsWindow();
// The name of the SDL renderer drawing the output, with the video driver of a window
// ("opengl on x11"; "engine" for the headless rasteriser).
std::string RendererName();
// Output size in pixels and the letterboxed reference frame inside it (x, y from top-left).
int OutputWidth();
int OutputHeight();
struct PixelRect { int x, y, w, h; };
PixelRect Letterbox();
// Output pixel (top-left origin) -> reference pixel (bottom-left origin), and back.
Vec2 OutputToReference(Vec2 px);
Vec2 ReferenceToOutput(Vec2 ref);
void ToggleFullscreen();
bool IsFullscreen();

// Exit status of a process whose display was lost.
inline constexpr int kDisplayLostStatus = 3;
// The last chance to save when the display is lost (write the report, close the store). It runs
// inside the display library's fatal error path: it must not touch the display.
void OnDisplayLost(std::function<void()> handler);

// ---------------------------------------------------------------- [SECTION] frames
// Pumps window events into Input and the runtime (window mode; headless: nothing).
void PumpEvents();
// Draws the current world to the output (nothing when no display is open).
void RenderFrame();
// Window mode: shows the drawn frame.
void Present();
// What the last RenderFrame drew (see draw_types.h).
using FrameStats = eng::FrameStats;
FrameStats LastFrameStats();
// Headless displays draw only when asked; this makes them draw every frame (benchmarks).
void SetRenderEveryFrame(bool on);
// Runs frames with the measured frame time until eng::Quit or `stop` returns true:
// events -> RunFrame(dt) (which renders) -> present. Works headless too (then at full speed,
// with `fixedDt` > 0 as the frame time).
void RunLoop(const std::function<bool()>& stop = {}, float fixedDt = 0);

// ---------------------------------------------------------------- [SECTION] screenshots
// The first frame whose unscaled time reaches atSeconds is saved to path (PNG).
void ScheduleScreenshot(std::string path, double atSeconds);
bool ScreenshotPending();
// Whether the scheduled screenshot was written; the error text when it failed.
bool ScreenshotWritten();
const std::string& ScreenshotError();
// Draws the world now and returns the whole output.
Picture CaptureFrame();
// Draws the world now and saves the output as PNG (false + logged error on failure).
bool SaveScreenshot(const std::string& path);
// Reads a PNG (tests).
Picture LoadPng(const std::string& path);
}  // namespace Display

}  // namespace eng

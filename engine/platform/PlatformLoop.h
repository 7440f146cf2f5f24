// The platform loop: the SDL2 window with its OpenGL ES 3 context, the OS
// events translated into input events, frame timing and pacing, and pausing
// while the app is in the background; or, headless, no window at all (or an
// offscreen one when a GL context is needed for screenshots) and a fixed delta.
//
// The app's frame, in order:
//   loop.PumpEvents();                       // input events reach the sink
//   world.RunFrame(loop.FrameDelta());
//   loop.SwapBuffers();                      // shows the frame, then waits out the frame period
// until loop.ShouldQuit() or world.QuitRequested().
//
// Services it uses when the world has them (set them before Open): Input,
// ScreenSize, AppFocus and AudioPlayer through the input events (see
// InputEvent.h). The renderer and the quality settings are reached through
// GraphicsHooks, which the app points at them: the loop hands the renderer its
// context and size, and paces frames to the quality's target frame rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "engine/device/UrlOpener.h"
#include "engine/device/Vibration.h"
#include "engine/platform/InputEvent.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace jp {

class World;

struct PlatformOptions {
  bool headless = false;
  // Headless only: make a GL context on SDL's offscreen driver (EGL pbuffer),
  // for a renderer that takes screenshots. A window always has one.
  bool headlessGl = false;
  int width = 1280;   // window size in pixels; landscape, as the game is laid out
  int height = 720;
  bool fullscreen = false;  // F11 toggles it while running
  std::string title;  // the window's caption, set by the app
  // Seconds every frame lasts; 0 measures real frame times. Headless runs
  // always use a fixed delta (1/60 when this is 0).
  float fixedDelta = 0;
};

// How the loop talks to the renderer; every hook may be empty.
struct GraphicsHooks {
  // The GL context is current and the drawable is w x h pixels. False, with a
  // reason, when the renderer cannot work with this context.
  std::function<bool(int w, int h, std::string& error)> contextReady;
  std::function<void(int w, int h)> resized;
  // The context is about to go; free GL resources now.
  std::function<void()> contextLost;
  // Frames per second to pace to; 0 or less runs unpaced. 60 without the hook.
  std::function<int()> targetFrameRate;
};

class PlatformLoop : public VibrationMotor, public LinkBackend {
 public:
  using EventSink = std::function<void(const InputEvent&)>;

  explicit PlatformLoop(World& world);
  ~PlatformLoop() override;
  PlatformLoop(const PlatformLoop&) = delete;
  PlatformLoop& operator=(const PlatformLoop&) = delete;

  // Opens the window (or the headless loop). False with a one-line reason in
  // `error` (no display, no GLES 3 context, the renderer refused the context).
  bool Open(const PlatformOptions& options, std::string& error);
  void Close();

  // Where translated events go; by default ApplyInputEvent on the world. A
  // recording wraps it; a replay swaps in a sink that drops the player's
  // input. Set it before Open, which reports the window's size through it.
  void SetEventSink(EventSink sink);
  // Set before Open.
  void SetGraphics(GraphicsHooks hooks) { graphics_ = std::move(hooks); }
  // Sends an event down the same path as the OS's (scripts use it).
  void Emit(const InputEvent& event);

  // Takes the OS's events; while the app is in the background it sleeps here
  // until it comes back or is asked to quit.
  void PumpEvents();
  // Seconds for the frame about to run: fixed headless; measured in a window,
  // where the first frame after the background counts as one frame period.
  float FrameDelta();
  // Shows the frame and sleeps out the rest of the frame period.
  void SwapBuffers();
  bool ShouldQuit() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Drawable size in pixels (what ScreenSize holds).
  glm::ivec2 WindowSize() const { return size_; }
  bool HasGl() const { return gl_ != nullptr; }
  bool Headless() const { return options_.headless; }
  bool InBackground() const { return background_; }
  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  // GL_RENDERER of the context; empty without one.
  const std::string& GlRenderer() const { return glRenderer_; }

  // VibrationMotor: rumbles the plugged-in gamepads, or the device's own vibrator.
  bool Rumble(int milliseconds) override;
  // LinkBackend: SDL_OpenURL (the OS's opener; no shell involved).
  bool OpenUrl(const std::string& url, std::string& error) override;

  // Translation of one SDL event; public for tests, which push synthetic events.
  void HandleEvent(const SDL_Event& event);

 private:
  bool OpenWindow(std::string& error);
  void UpdateSize();
  void UpdateBackground();
  void ReleasePad(std::int32_t instance);
  glm::vec2 MousePoint(int x, int y) const;
  int TargetFrameRate() const;

  World& world_;
  PlatformOptions options_;
  EventSink sink_;
  GraphicsHooks graphics_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;  // SDL_GLContext
  void* haptic_ = nullptr;  // SDL_Haptic*: a phone's vibrator, when there is one
  std::uint32_t sdlSystems_ = 0;
  std::string glRenderer_;
  glm::ivec2 size_{1280, 720};
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::uint32_t held = 0;  // one bit per SDL button
  };
  std::unordered_map<std::int32_t, Pad> pads_;
  std::unordered_map<std::int64_t, int> fingers_;  // SDL finger id -> our finger number (1 up; 0 is the mouse)
  bool mouseDown_ = false;
  bool quit_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool suspended_ = false;  // a phone sent the app to the background
  bool background_ = false;
  bool fullscreen_ = false;
  bool clampNext_ = true;  // the next measured delta is at most one frame period
  std::chrono::steady_clock::time_point lastFrame_{};
  std::chrono::steady_clock::time_point deadline_{};
  bool open_ = false;
  bool contextAnnounced_ = false;  // contextReady succeeded; contextLost is owed
};

}  // namespace jp

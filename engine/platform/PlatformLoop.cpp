// The SDL2 window, its events, frame pacing and the headless loop.
#include "engine/platform/PlatformLoop.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/SdlNames.h"

namespace jp {
namespace {

using Clock = std::chrono::steady_clock;
// Owns the SDL window and its OpenGL ES context, turns SDL events into input events and paces the
// frames. Open resets the state and creates the window when one is needed; Close takes down
// whatever exists, so it also serves failed and repeated opens. Events go through one handler and
// one sink, which applies them to the world unless the caller replaced it. Focus, minimising and
// suspension combine into one background flag that makes event pumping wait. FrameDelta supplies
// the time step, and SwapBuffers shows the frame and holds the rate.
constexpr int kDefaultFrameRate = 60;
constexpr int kBackgroundWaitMs = 250;  // how often a sleeping loop looks up, at most
constexpr unsigned kGlRendererEnum = 0x1F01;  // GL_RENDERER

// SDL_GetError gives the latest message, so call this before another SDL call can replace it.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

PlatformLoop::PlatformLoop(World& world) : world_(world) {
  // The lambda captures this, so the loop must stay at one address while the sink is in use.
  sink_ = [this](const InputEvent& e) { ApplyInputEvent(world_, e); };
}

PlatformLoop::~PlatformLoop() { Close(); }

void PlatformLoop::SetEventSink(EventSink sink) {
  // An empty sink brings back the default, so Emit always has something to call; calling an empty
  // std::function would throw.
  sink_ = sink ? std::move(sink) : EventSink([this](const InputEvent& e) { ApplyInputEvent(world_, e); });
}

void PlatformLoop::Emit(const InputEvent& event) { sink_(event); }

// An earlier session is closed first, and each failure after that point leaves nothing open, with
// the reason in error.
bool PlatformLoop::Open(const PlatformOptions& options, std::string& error) {
  Close();
  options_ = options;
  if (options_.width <= 0 || options_.height <= 0) {
    error = "the window size must be positive";
    return false;
  }
  // A headless run without a step gets 1/60 s, so its game time does not depend on how fast the
  // machine computes.
  if (options_.headless && options_.fixedDelta <= 0) options_.fixedDelta = 1.0f / kDefaultFrameRate;
  size_ = {options_.width, options_.height};
  quit_ = false;
  background_ = minimised_ = suspended_ = false;
  focused_ = true;
  clampNext_ = true;
  if (!options_.headless || options_.headlessGl) {
    if (!OpenWindow(error)) {
      Close();
      return false;
    }
  }
  open_ = true;
  // size_ may differ from the requested size by now, because OpenWindow reads the drawable:
  // 1280x720 window points at double density give 2560x1440 pixels.
  Emit(InputEvent::ScreenEvent(size_.x, size_.y));
  if (gl_ && graphics_.contextReady) {
    std::string reason;
    if (!graphics_.contextReady(size_.x, size_.y, reason)) {
      error = "the renderer cannot use the OpenGL ES context (" + glRenderer_ + "): " + reason;
      Close();
      return false;
    }
    // Set only once the renderer has accepted the context. Close checks it, so a renderer that
    // refused is not told of a loss.
    contextAnnounced_ = true;
  }
  // Taken last, so the time spent opening counts neither in the first delta nor against the first
  // deadline.
  lastFrame_ = deadline_ = Clock::now();
  return true;
}

// Each resource goes into its member as soon as it exists. A failure halfway can therefore just
// return false and leave the cleanup to Open's call to Close.
bool PlatformLoop::OpenWindow(std::string& error) {
  if (options_.headless) {
    // Override: a headless run must never open a window on the player's desktop,
    // whatever SDL_VIDEODRIVER says.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // One pointer path each: touches stay touches and the mouse stays finger 0.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  const std::uint32_t systems =
      SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options_.headless ? 0u : SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
  if (SDL_InitSubSystem(systems) != 0) {
    error = SdlError(options_.headless ? "cannot start SDL's offscreen video" : "cannot open a window (no display?)");
    if (!options_.headless) error += "; use --headless to run without one";
    return false;
  }
  // SDL counts starts per subsystem. Storing the mask only after success lets Close undo exactly
  // this start.
  sdlSystems_ = systems;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // A set SDL_VIDEODRIVER counts as asking for the invisible driver, so that case carries on.
  if (!options_.headless && (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    // SDL falls back to an invisible window when it finds no display; a player would see nothing.
    error = "no display to open a window on; use --headless to run without one";
    return false;
  }

  // These must come before SDL_CreateWindow, since SDL chooses the window's pixel format from
  // them. The bit sizes are minimums.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) flags |= SDL_WINDOW_HIDDEN;
  else if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error = SdlError("cannot create the window");
    return false;
  }
  fullscreen_ = !options_.headless && options_.fullscreen;
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    error = SdlError("cannot create an OpenGL ES 3.0 context");
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
  // Our own pacing decides the frame rate; vsync would stack its wait on ours.
  SDL_GL_SetSwapInterval(0);
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up at run time while the context is current, as GL calls need. If the lookup or the
  // call gives null, the name stays empty.
  if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
    if (const unsigned char* name = getString(kGlRendererEnum)) glRenderer_ = reinterpret_cast<const char*>(name);
  UpdateSize();

  if (!options_.headless && SDL_NumJoysticks() == 0 && SDL_NumHaptics() > 0) {
    // With no gamepad around, the first haptic device is the phone's own vibrator.
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    // Kept only if rumble starts; otherwise it is closed at once, because Close frees only what
    // haptic_ holds.
    if (haptic && SDL_HapticRumbleInit(haptic) == 0) haptic_ = haptic;
    else if (haptic) SDL_HapticClose(haptic);
  }
  return true;
}

// Works from the devices through the context and window down to SDL itself, since each relies on
// what is released after it. Every handle is reset, so a second call, or one after a half-finished
// OpenWindow, skips what is not there.
void PlatformLoop::Close() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  fingers_.clear();
  mouseDown_ = false;
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  haptic_ = nullptr;
  if (gl_) {
    // Called while the context still exists, so the renderer can still release its GL objects.
    if (contextAnnounced_ && graphics_.contextLost) graphics_.contextLost();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  }
  contextAnnounced_ = false;
  gl_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlSystems_) SDL_QuitSubSystem(sdlSystems_);
  sdlSystems_ = 0;
  glRenderer_.clear();
  open_ = false;
}

void PlatformLoop::UpdateSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;  // minimised windows report 0 on some systems
  size_ = {w, h};
}

// Scales window points to drawable pixels and flips y to a bottom-left origin. With a 640x360
// window and a 1280x720 drawable, (100, 50) becomes (200, 720 - 100), so (200, 620).
glm::vec2 PlatformLoop::MousePoint(int x, int y) const {
  // Mouse positions come in window points; a HiDPI drawable has more pixels than that.
  int w = size_.x, h = size_.y;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  const float sx = w > 0 ? static_cast<float>(size_.x) / w : 1.0f;
  const float sy = h > 0 ? static_cast<float>(size_.y) / h : 1.0f;
  return {x * sx, size_.y - y * sy};
}

void PlatformLoop::PumpEvents() {
  if (!sdlSystems_ || options_.headless) return;  // headless input comes from scripts and replays only
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  // Asleep in the background: no frames, no sound, until the player is back.
  while (background_ && !quit_) {
    // An event ends the wait early, and the timeout only makes the loop check its condition again.
    // Testing quit_ there lets a close request end the loop while the window is minimised.
    if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) {
      HandleEvent(event);
      while (SDL_PollEvent(&event)) HandleEvent(event);
    }
  }
}

// Filters out what the game should not see twice or out of order: key repeats, a second press of a
// held mouse button, mouse motion with no button down, and moves or lifts of fingers it does not
// know.
void PlatformLoop::HandleEvent(const SDL_Event& e) {
  using platform_detail::GamepadAxisName;
  using platform_detail::GamepadAxisValue;
  using platform_detail::GamepadButtonName;
  using platform_detail::KeyName;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
      suspended_ = true;
      UpdateBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      suspended_ = false;
      UpdateBackground();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const glm::ivec2 before = size_;
          UpdateSize();
          // UpdateSize keeps the old size when SDL reports zero, so a minimised window causes no
          // resize. On a real change the renderer is told before the game.
          if (size_ != before) {
            if (gl_ && graphics_.resized) graphics_.resized(size_.x, size_.y);
            Emit(InputEvent::ScreenEvent(size_.x, size_.y));
          }
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: break;
      }
      UpdateBackground();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.keysym.sym == SDLK_F11) {
        if (down) SetFullscreen(!fullscreen_);
        break;  // the window's key, not the game's
      }
      if (const char* name = KeyName(e.key.keysym.sym)) Emit(InputEvent::KeyEvent(name, down));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Going to the background clears mouseDown_, so a release that arrives afterwards matches
      // the stored state and is dropped; ReleaseAll has already let the button go.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      Emit(InputEvent::Pointer(0, down ? PointerPhase::Press : PointerPhase::Release, MousePoint(e.button.x, e.button.y)));
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      Emit(InputEvent::Pointer(0, PointerPhase::Move, MousePoint(e.motion.x, e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touches as 0..1 from the top left. On 1280x720, (0.25, 0.25) becomes (320, 540).
      const glm::vec2 point{e.tfinger.x * size_.x, (1.0f - e.tfinger.y) * size_.y};
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;
        // The smallest free number from 1, so ids stay small and reusable like the OS's.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
        // With fingers 1 and 2 down and 1 lifted, the next touch gets 1 again. Number 0 stays with
        // the mouse.
        fingers_[e.tfinger.fingerId] = id;
        Emit(InputEvent::Pointer(id, PointerPhase::Press, point));
      } else if (it != fingers_.end()) {
        const bool up = e.type == SDL_FINGERUP;
        Emit(InputEvent::Pointer(it->second, up ? PointerPhase::Release : PointerPhase::Move, point));
        // Erased after the event is sent, because the release still reads its number from the
        // entry.
        if (up) fingers_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!SDL_IsGameController(e.cdevice.which)) break;
      // In this event, which is a device index that can shift as pads come and go; the other pad
      // events carry the instance id, so the map is keyed by that.
      const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      if (pads_.count(instance)) break;  // SDL announces pads present at start-up, which may already be open
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_[instance] = {pad, 0};
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: ReleasePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      const char* name = GamepadButtonName(e.cbutton.button);
      if (it == pads_.end() || !name) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // held keeps one bit per button, so button 3 sets the value 8. ReleasePad reads these bits
      // to send the missing releases.
      const std::uint32_t bit = 1u << e.cbutton.button;
      it->second.held = down ? it->second.held | bit : it->second.held & ~bit;
      Emit(InputEvent::Button(name, down));
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (!pads_.count(e.caxis.which)) break;
      if (const char* name = GamepadAxisName(e.caxis.axis))
        Emit(InputEvent::Axis(name, GamepadAxisValue(e.caxis.axis, e.caxis.value)));
      break;
    default: break;
  }
}

void PlatformLoop::ReleasePad(std::int32_t instance) {
  auto it = pads_.find(instance);
  if (it == pads_.end()) return;
  // An unplugged pad lets go of what it held, or a held stick would walk the animal on.
  for (Uint8 b = 0; b < 32; ++b)
    if (it->second.held & (1u << b))
      if (const char* name = platform_detail::GamepadButtonName(b)) Emit(InputEvent::Button(name, false));
  // Axis positions are not recorded, so every named axis is sent to rest, even one already at 0.
  for (Uint8 a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    if (const char* name = platform_detail::GamepadAxisName(a)) Emit(InputEvent::Axis(name, 0));
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
}

// Any one of the three reasons puts the loop to sleep, and all must clear to wake it: a minimised
// window that also lost focus needs both undone. The early return means the events below go out
// once per change, however many window events call this.
void PlatformLoop::UpdateBackground() {
  const bool background = minimised_ || !focused_ || suspended_;
  if (background == background_) return;
  background_ = background;
  if (background) {
    // Whatever is held now will be let go while we are away; forget it first.
    mouseDown_ = false;
    fingers_.clear();
    // Input is let go before the focus change is announced.
    Emit(InputEvent::ReleaseAllEvent());
    Emit(InputEvent::FocusEvent(false));
  } else {
    clampNext_ = true;
    Emit(InputEvent::FocusEvent(true));
  }
}

// The flag changes only when SDL reports success, so the F11 toggle starts from the state the
// window is really in.
void PlatformLoop::SetFullscreen(bool on) {
  if (!window_ || options_.headless || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

// A result of zero or less means no cap in SwapBuffers, while FrameDelta's clamp falls back to 60.
int PlatformLoop::TargetFrameRate() const {
  return graphics_.targetFrameRate ? graphics_.targetFrameRate() : kDefaultFrameRate;
}

// A fixed delta returns before the clock is read, so a run gets the same steps however long its
// frames take.
float PlatformLoop::FrameDelta() {
  if (options_.fixedDelta > 0) return options_.fixedDelta;
  const Clock::time_point now = Clock::now();
  float delta = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  if (clampNext_) {
    // The first frame, and the first after the background, would otherwise
    // count the whole time away (or the loading) as one long frame.
    const int fps = TargetFrameRate();
    // At 60 frames a second, 3 s of loading counts as 1/60 s; a delta shorter than that passes
    // unchanged.
    delta = std::min(delta, 1.0f / static_cast<float>(fps > 0 ? fps : kDefaultFrameRate));
    clampNext_ = false;
  }
  return delta;
}

void PlatformLoop::SwapBuffers() {
  if (window_ && !options_.headless) SDL_GL_SwapWindow(window_);
  if (options_.headless) return;  // headless frames run as fast as they compute
  const int fps = TargetFrameRate();
  if (fps <= 0) return;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const Clock::time_point now = Clock::now();
  // The deadline moves by whole periods, not from now, so a late wake-up shortens the next wait
  // and the error does not pile up. At 50 frames a second a deadline of 100 ms becomes 120: at 110
  // it sleeps 10 ms, at 130 it goes on without sleeping, and at 145, more than a period late, it
  // restarts from 145.
  deadline_ += period;
  // After a long frame, start the rhythm afresh instead of rushing to catch up.
  if (deadline_ < now - period) deadline_ = now;
  else if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

bool PlatformLoop::Rumble(int milliseconds) {
  bool any = false;
  // A negative duration would wrap to a huge unsigned one, so it is raised to 0 first.
  const auto ms = static_cast<Uint32>(std::max(0, milliseconds));
  // |= does not short-circuit, so every pad is asked to rumble even after one has succeeded. The
  // result is true if at least one device accepted.
  for (auto& [id, pad] : pads_) any |= SDL_GameControllerRumble(pad.controller, 0xC000, 0xC000, ms) == 0;
  if (haptic_) any |= SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, ms) == 0;
  return any;
}

// True means the system took the request, not that a page opened. The error string is written only
// on failure.
bool PlatformLoop::OpenUrl(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace jp

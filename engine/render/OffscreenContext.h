// A GLES 3 context with no window on screen (SDL's offscreen video driver, EGL
// pbuffers on Mesa), for render tests, benchmarks and tools. The app's window
// and context belong to engine/platform.
#pragma once

#include <string>

namespace jp {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  OffscreenContext(const OffscreenContext&) = delete;
  ~OffscreenContext();

  // Makes a width x height context current on this thread. False with a message
  // when this machine cannot give one (no GLES 3 driver).
  bool Create(int width, int height, std::string& error);
  void Destroy();
  void Swap();

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlVideo_ = false;
};

}  // namespace jp

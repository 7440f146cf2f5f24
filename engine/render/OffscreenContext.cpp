// Offscreen GLES 3 context through SDL's offscreen driver.
#include "engine/render/OffscreenContext.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace jp {

OffscreenContext::~OffscreenContext() { Destroy(); }

// Calling this again replaces the earlier context. Each failure after the video subsystem has
// started goes through Destroy, so nothing half made remains.
bool OffscreenContext::Create(int width, int height, std::string& error) {
  Destroy();
  // Only choose the driver when the caller has not; a developer may point it elsewhere.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no offscreen video driver: ") + SDL_GetError();
    return false;
  }
  sdlVideo_ = true;
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    // The message is read before Destroy, whose own SDL calls could overwrite it.
    error = std::string("no offscreen window: ") + SDL_GetError();
    Destroy();
    return false;
  }
  window_ = window;
  // SDL also makes the new context current on this thread.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no GLES 3 context: ") + SDL_GetError();
    Destroy();
    return false;
  }
  context_ = context;
  SDL_GL_SetSwapInterval(0);
  return true;
}

// Releases in reverse order of creation, as the context depends on the window and both on the
// video subsystem. The cleared members make repeated calls harmless.
void OffscreenContext::Destroy() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = window_ = nullptr;
  sdlVideo_ = false;
}

void OffscreenContext::Swap() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace jp

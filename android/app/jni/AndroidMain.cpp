// The game's start on a phone: SDL's Java activity loads libmain.so and calls SDL_main.
// Content and fonts are packed as the app's assets (relative paths, read through SDL's file
// functions); the settings store lives in the app's internal storage.
#include <SDL.h>

#include <utility>

#include "app/App.h"
#include "app/Options.h"

extern "C" int SDL_main(int, char**) {
  jp::AppOptions options;
  options.contentDir = "content";
  options.fontDir = "fonts";
  options.fullscreen = true;
#ifdef __ANDROID__
  if (const char* storage = SDL_AndroidGetInternalStoragePath()) options.dataDir = storage;
#endif
  jp::App app(std::move(options));
  if (!app.Init()) {
    const int code = app.Shutdown();
    return code == 0 ? 1 : code;
  }
  app.Run();
  return app.Shutdown();
}

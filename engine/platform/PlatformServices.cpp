// Making and publishing the device and audio services.
#include "engine/platform/PlatformServices.h"

#include "engine/audio/SdlAudio.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformLoop.h"

namespace jp {

// Builds the device and audio services, lends them to the world and later ties some of them to the
// platform loop. The world receives plain pointers to members of this object, so the destructor
// takes them back before the members die. Construction comes first, then Publish, and Connect once
// the loop is open.
PlatformServices::PlatformServices(World& world, ClipLibrary clipLibrary, const PlatformServicesOptions& options)
    : vibration(world.time, world.log), links(world.log), clips(std::move(clipLibrary)), world_(world) {
  if (options.offline) reachability.Force(NetworkReachability::NotReachable);
  systemInfo.SetOverrides(options.systemInfo);
  if (!options.silentAudio) {
    std::string error;
    backend_ = SdlAudio::Open(clips, error);
    if (!backend_) world.log.Warning("audio: " + error + "; the game runs silent");
  }
  // Reached both when silence was asked for and when the device failed to open, so exactly one of
  // backend_ and silent_ is set from here on.
  if (!backend_) {
    silent_ = std::make_unique<SilentAudio>(world.time, clips);
  }
  audio_ = std::make_unique<AudioPlayer>(world, backend_ ? *backend_ : static_cast<AudioBackend&>(*silent_), clips,
                                         options.audioSwitches);
}

PlatformServices::~PlatformServices() {
  // Without a Publish there is nothing to take back, and clearing would remove services somebody
  // else had set.
  if (!published_) return;
  world_.SetService<AppFocus>(nullptr);
  world_.SetService<Clock>(nullptr);
  world_.SetService<Reachability>(nullptr);
  world_.SetService<SystemInfo>(nullptr);
  world_.SetService<Vibration>(nullptr);
  world_.SetService<UrlOpener>(nullptr);
  world_.SetService<AudioPlayer>(nullptr);
}

void PlatformServices::Publish() {
  world_.SetService<AppFocus>(&focus);
  world_.SetService<Clock>(&clock);
  world_.SetService<Reachability>(&reachability);
  systemInfo.Publish(world_);
  world_.SetService<Vibration>(&vibration);
  world_.SetService<UrlOpener>(&links);
  world_.SetService<AudioPlayer>(audio_.get());
  published_ = true;
}

void PlatformServices::Connect(PlatformLoop& loop) {
  // Comes before the headless return because a headless loop can still have a GL context, whose
  // name is wanted too.
  if (!loop.GlRenderer().empty()) systemInfo.SetGraphicsDeviceName(loop.GlRenderer());
  if (loop.Headless()) return;  // headless runs record vibrations and links instead
  vibration.SetMotor(&loop);
  links.SetBackend(&loop);
}

}  // namespace jp

// The device and audio services of one run, owned together: focus, clock,
// reachability, system info, vibration, links, the clip library, the audio
// backend and the audio player. The app makes one after the settings store,
// publishes it to the world, and connects it to the platform loop once that
// is open (so vibration, links and the graphics device name reach the real device).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentAudio.h"
#include "engine/device/AppFocus.h"
#include "engine/device/Clock.h"
#include "engine/device/Reachability.h"
#include "engine/device/SystemInfoProvider.h"
#include "engine/device/UrlOpener.h"
#include "engine/device/Vibration.h"

namespace jp {

class PlatformLoop;
class World;

struct PlatformServicesOptions {
  bool silentAudio = false;  // headless runs: record sounds, play none
  bool offline = false;      // --offline: the internet reads as unreachable
  SystemInfoOverrides systemInfo;  // --gpu-name and friends
  AudioSwitches audioSwitches;     // the store keys of the sound and music switches
};

class PlatformServices {
 public:
  // Set the world's SettingsStore service first: the audio player subscribes to it.
  // `clips` are the sounds the game may play; they are complete by now, since
  // a sound card's backend renders them all as it opens.
  // Falls back to silent audio, with a warning, when no audio device opens.
  PlatformServices(World& world, ClipLibrary clips, const PlatformServicesOptions& options);
  ~PlatformServices();

  // Sets every service on the world (and clears them again on destruction).
  void Publish();
  // After the loop opened a window: real vibration, links and the GL device name.
  void Connect(PlatformLoop& loop);

  // The silent backend when audio is silent, else null (tests and dumps read it).
  SilentAudio* Recorder() { return silent_.get(); }

  AppFocus focus;
  Clock clock;
  Reachability reachability;
  SystemInfoProvider systemInfo;
  Vibration vibration;
  UrlOpener links;
  ClipLibrary clips;

  AudioPlayer& Audio() { return *audio_; }

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<SilentAudio> silent_;
  std::unique_ptr<AudioPlayer> audio_;
  bool published_ = false;
};

}  // namespace jp

// A headless world with a memory store, the test clips, the silent
// backend and an audio player set up as services.
#pragma once

#include <memory>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/ClipLibrary.h"
#include "tests/audio/TestClips.h"
#include "engine/audio/SilentAudio.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace jp::test {

class AudioFixture {
 public:
  AudioFixture() {
    t.world.SetService<SettingsStore>(store.get());
    player = std::make_unique<AudioPlayer>(t.world, backend, clips, AudioSwitches{"Sound", "Music"});
    t.world.SetService<AudioPlayer>(player.get());
  }

  TestWorld t;
  std::unique_ptr<SettingsStore> store = SettingsStore::OpenMemory();
  ClipLibrary clips = TestClips();
  SilentAudio backend{t.world.time, clips};
  std::unique_ptr<AudioPlayer> player;
};

}  // namespace jp::test

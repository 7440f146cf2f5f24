// Scene-file registration of the audio components.
#pragma once

namespace jp {

class ComponentRegistry;

// "AudioSource" (fields clip, volume, loop, playOnAwake; ops Play, Pause,
// UnPause, Stop, SetVolume) and "SoundPlayer" (ops PlaySound, PlayMusic with a
// clip name, StopMusic).
void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace jp

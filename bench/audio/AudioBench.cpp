// Audio costs: synthesising each of the game's clips (paid once, on a worker thread,
// when the sound card opens), and what a named sound and a source poll cost
// the main thread.
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/art/GameSounds.h"

namespace {

using namespace jp;

void BM_RenderClip(benchmark::State& state, const char* name) {
  Score score;
  for (Score& s : GameScores())
    if (s.name == name) score = std::move(s);
  for (auto _ : state) benchmark::DoNotOptimize(RenderScore(score).samples.data());
  state.counters["clip_s"] = score.length;
}
BENCHMARK_CAPTURE(BM_RenderClip, Button, "Button")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, Coin, "Coin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, GameComplete, "GameComplete")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, GameOver, "GameOver")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, LevelFailed, "LevelFailed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, Music, "Music")->Unit(benchmark::kMillisecond);

// Plays nothing, so the player's own work (the store read, the name check) is measured.
class NullAudio : public AudioBackend {
 public:
  void PlaySound(std::string_view) override {}
  void PlayMusic(std::string_view, bool) override {}
  void SetMusicMuted(bool) override {}
  void StopMusic() override {}
  VoiceId StartVoice(std::string_view, float, bool) override { return 1; }
  void StopVoice(VoiceId) override {}
  void PauseVoice(VoiceId, bool) override {}
  void SetVoiceVolume(VoiceId, float) override {}
  bool VoiceSounding(VoiceId) const override { return true; }
  void SetPaused(bool) override {}
};

void BM_PlayNamedSound(benchmark::State& state) {
  World world;
  auto store = SettingsStore::OpenMemory();
  store->SetString("Sound", "On");
  world.SetService<SettingsStore>(store.get());
  ClipLibrary clips;
  AddGameSounds(clips);
  NullAudio backend;
  AudioPlayer player(world, backend, clips, jp::AudioSwitches{"Sound", "Music"});
  const long long before = bench::Allocations();
  for (auto _ : state) player.PlaySound("Button");
  state.counters["allocs/iter"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_PlayNamedSound);

// The cash effect asks its source every landing; headless voices are timed by the world's clock.
void BM_SourceIsPlaying(benchmark::State& state) {
  World world;
  world.time.SetFixedDelta(1.0f / 60);
  ClipLibrary clips;
  AddGameSounds(clips);
  SilentAudio backend(world.time, clips);
  AudioPlayer player(world, backend, clips, jp::AudioSwitches{"Sound", "Music"});
  world.SetService<AudioPlayer>(&player);
  AudioSource& source = world.CreateObject("Cash").AddComponent<AudioSource>();
  source.clip = "Coin";
  source.loop = true;
  source.Play();
  const long long before = bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(source.IsPlaying());
  state.counters["allocs/iter"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SourceIsPlaying);

}  // namespace

BENCHMARK_MAIN();

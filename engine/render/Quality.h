// Quality presets and the target frame rate: the one place the renderer, the
// effects and the platform's frame pacing read how rich a frame may be.
#pragma once

#include <string>
#include <vector>

namespace jp {

enum class ShadowMode { None, Blob, Map };

struct QualityPreset {
  std::string name;
  float resolutionScale = 1;  // of the window size, for the 3D view only (UI is always sharp)
  int msaa = 0;               // samples of the 3D view; 0 = off
  ShadowMode shadows = ShadowMode::Blob;
  int shadowMapSize = 1024;   // texels per side, for ShadowMode::Map
  float effectDensity = 1;    // factor on particle counts of effect bursts
  float drawDistance = 120;   // metres; fog closes in before this
  bool animatedWater = true;
};

// A service owned by the app: world.SetService<Quality>(&quality).
class Quality {
 public:
  // Preset 0 is the lightest, the last the richest.
  Quality();
  explicit Quality(std::vector<QualityPreset> presets);

  int PresetCount() const { return static_cast<int>(presets_.size()); }
  const QualityPreset& Preset(int index) const;
  const std::vector<QualityPreset>& Presets() const { return presets_; }
  int GetQualityLevel() const { return level_; }
  // Picks a preset (clamped to the list). With applyExpensiveChanges false the
  // changes that rebuild render targets (MSAA, shadow map size) wait until the
  // next call that applies them; everything else takes effect next frame.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);

  // The settings in force now: the chosen preset with any postponed expensive
  // changes still at their old values.
  const QualityPreset& Current() const { return current_; }
  // Grows on every change of Current(), so a reader can rebuild only when needed.
  unsigned Revision() const { return revision_; }

  // Frames per second the platform loop paces to; 0 or less = as fast as vsync allows.
  int targetFrameRate = 60;

 private:
  std::vector<QualityPreset> presets_;
  QualityPreset current_;
  int level_ = 0;
  unsigned revision_ = 0;
};

// The game's own presets: Low (blob shadows, 0.75 scale), Balanced, Medium, High
// (shadow map, 4x MSAA).
std::vector<QualityPreset> DefaultQualityPresets();

}  // namespace jp

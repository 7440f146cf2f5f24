// Quality presets; expensive changes can be held back until asked for.
#include "engine/render/Quality.h"

#include <algorithm>

namespace jp {

std::vector<QualityPreset> DefaultQualityPresets() {
  // Name, resolution scale, MSAA, shadows, shadow map size, effect density, draw distance, animated water.
  return {
      {"Low", 0.75f, 0, ShadowMode::Blob, 512, 0.5f, 80, false},
      {"Balanced", 0.85f, 0, ShadowMode::Blob, 512, 0.75f, 100, true},
      {"Medium", 1.0f, 2, ShadowMode::Blob, 1024, 1.0f, 120, true},
      {"High", 1.0f, 4, ShadowMode::Map, 2048, 1.0f, 160, true},
  };
}

Quality::Quality() : Quality(DefaultQualityPresets()) {}

Quality::Quality(std::vector<QualityPreset> presets) : presets_(std::move(presets)) {
  if (presets_.empty()) presets_.push_back({"Default"});
  level_ = PresetCount() - 1;
  current_ = presets_[static_cast<std::size_t>(level_)];
}

const QualityPreset& Quality::Preset(int index) const {
  return presets_[static_cast<std::size_t>(std::clamp(index, 0, PresetCount() - 1))];
}

void Quality::SetQualityLevel(int index, bool applyExpensiveChanges) {
  level_ = std::clamp(index, 0, PresetCount() - 1);
  QualityPreset next = presets_[static_cast<std::size_t>(level_)];
  if (!applyExpensiveChanges) {
    next.msaa = current_.msaa;
    next.shadowMapSize = current_.shadowMapSize;
  }
  current_ = std::move(next);
  ++revision_;
}

}  // namespace jp

// The player's text size (small, normal or large): kept in the settings store,
// applied to every label of the UI at once when a scene starts and when the
// player picks another size in a settings panel, whose choices it marks.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

class TextSizeSetting : public Component {
 public:
  // The marks on the panel's size choices, smallest first; the chosen one is on.
  std::vector<Ref<Object>> Marks;

  static constexpr int kSmall = 0, kNormal = 1, kLarge = 2;
  // The label scale of each size.
  static float Scale(int size);

  void OnFirstRun() override;
  // Stores and applies a size (kSmall .. kLarge); other values are ignored.
  void SetTextSize(int size);

 private:
  void Apply(int size);
};

}  // namespace jp

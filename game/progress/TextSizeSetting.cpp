// The text size setting.
#include "game/progress/TextSizeSetting.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

// Turns a size number into a label scale and marks the choice on the panel. Scene start and a
// player's pick both end in Apply, but only the pick writes the store, after its range check.
float TextSizeSetting::Scale(int size) {
  switch (size) {
    case kSmall: return 0.85f;
    case kLarge: return 1.25f;
    default: return 1.0f;
  }
}

void TextSizeSetting::OnFirstRun() { Apply(PlayerPrefsManager::textSize()); }

void TextSizeSetting::SetTextSize(int size) {
  if (size < kSmall || size > kLarge) {
    GetLog().Warning("TextSizeSetting on " + GetObject().Path() + ": no text size " + std::to_string(size));
    return;
  }
  PlayerPrefsManager::SettextSize(size);
  Apply(size);
}

void TextSizeSetting::Apply(int size) {
  if (UiSystem* ui = GetWorld().GetService<UiSystem>()) ui->SetTextScale(Scale(size));
  // Marks match sizes by index, so an empty entry still holds its place.
  for (std::size_t i = 0; i < Marks.size(); ++i)
    if (Object* mark = Marks[i].Get()) mark->SetActive(static_cast<int>(i) == size);
}

}  // namespace jp

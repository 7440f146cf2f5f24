// The prompt toast's tweens.
#include "game/play/PromptToast.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace jp {

namespace {

constexpr float kDropSeconds = 0.01f;
constexpr float kSlideSeconds = 0.5f;

Text* LabelOf(Object* toast) {
  Object* holder = toast ? toast->Child(1) : nullptr;
  return holder ? holder->GetComponent<Text>() : nullptr;
}

void SetLabel(const Ref<Object>& toast, const std::string& text) {
  if (Text* label = LabelOf(toast.Get())) label->SetText(text);
}

// Switches the toast on at `height`. A toast that has never been on screen has
// no layout yet, and its first layout would put it back where the scene placed
// it (out of view); laying it out first lets the height stand.
void ShowAt(World& world, Object& toast, float height) {
  toast.SetActive(true);
  const RectTransform* rect = toast.GetComponent<RectTransform>();
  if (rect && !rect->LaidOut())
    if (UiSystem* ui = world.GetService<UiSystem>()) ui->UpdateLayout(world);
  glm::vec3 p = toast.Position();
  p.y = height;
  toast.SetPosition(p);
}

// Slides the toast out of view after `after` seconds, then switches it off and empties it.
void SlideAway(Tweens& tweens, const Ref<Object>& toast, float after, const PromptStyle& style) {
  Object* o = toast.Get();
  if (!o) return;
  // A tween ends without its callback when its target goes, so the toast is there when this runs.
  tweens.MoveY(*o, style.hiddenHeight, kSlideSeconds)
      .SetEase(Ease::InQuad)
      .SetDelay(after)
      .OnComplete([o] {
        o->SetActive(false);
        if (Text* label = LabelOf(o)) label->SetText({});
      });
}

// The drop has landed: the text goes on the label and the slot is free again.
void Land(PromptTexts::Slot& slot) {
  SetLabel(slot.toast, slot.text);
  if (Object* t = slot.toast.Get()) ShowAt(*slot.world, *t, slot.style.shownHeight);
  if (slot.mode == PromptMode::ShowThenHide) SlideAway(*slot.tweens, slot.toast, slot.stay, slot.style);
  slot.toast = {};
  slot.waiting = false;
}

}  // namespace

PromptTexts::PromptTexts() : slots_(kSlots) {
  for (Slot& slot : slots_) slot.text.reserve(kLength);
}

PromptTexts::Slot& PromptTexts::Keep(std::string_view text) {
  Slot* free = nullptr;
  for (Slot& slot : slots_)
    if (!slot.waiting) {
      free = &slot;
      break;
    }
  if (!free) free = &slots_.emplace_back();
  free->text.assign(text);
  free->waiting = true;
  return *free;
}

PromptMode PromptModeOf(bool IsShowORHidePermanent, bool showThenHide) {
  if (IsShowORHidePermanent && !showThenHide) return PromptMode::ShowAndStay;
  if (!IsShowORHidePermanent && showThenHide) return PromptMode::ShowThenHide;
  return PromptMode::Hide;
}

Routine ShowPromptToast(World& world, Ref<Object> toast, PromptTexts::Slot& message, PromptMode mode, float delay,
                        float stayTime, PromptStyle style, PromptGate gate) {
  // Gives the slot back however the routine ends, unless the drop's callback has taken it over.
  // The routine runs on the asker, which may outlive the slot's owner (a scene unloading).
  struct Held {
    Ref<PromptTexts::Slot> slot;
    ~Held() {
      if (PromptTexts::Slot* s = slot.Get()) s->waiting = false;
    }
  } held{Ref<PromptTexts::Slot>(&message)};
  if (style.blankAtStart) {
    SetLabel(toast, {});
    // An empty plate must not stand on screen through the delay: it goes until its message comes.
    if (Object* o = toast.Get(); o && delay > 0) o->SetActive(false);
  }
  co_await WaitSeconds(delay);
  if (mode != PromptMode::Hide && gate.wanted && (!gate.asker || !gate.wanted(*gate.asker))) co_return;
  Tweens* tweens = world.GetService<Tweens>();
  Object* o = toast.Get();
  if (!tweens || !o) {
    world.log.WarningOnce("prompt-toast", "the prompt toast or the tween service is missing; prompt not shown");
    co_return;
  }
  const float stay = style.fixedStay ? style.stayTime : stayTime;
  if (mode == PromptMode::Hide) {
    SlideAway(*tweens, toast, 0, style);
    co_return;
  }
  // The slot travels with the drop: later calls run their own tweens side by side.
  PromptTexts::Slot* kept = std::exchange(held.slot, nullptr).Get();
  if (!kept) co_return;  // its owner is gone: so is the toast's level
  PromptTexts::Slot& slot = *kept;
  slot.world = &world;
  slot.tweens = tweens;
  slot.toast = toast;
  slot.mode = mode;
  slot.stay = stay;
  slot.style = style;
  tweens->MoveY(*o, style.shownHeight, kDropSeconds).SetEase(Ease::InQuad).OnComplete([&slot] { Land(slot); });
}

}  // namespace jp

// The prompt toast: a one-line message that drops into view, stays, and slides
// away, or stays until replaced. The gameplay and menu toasts share this
// design and differ only in their style.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

class World;

struct PromptStyle {
  float shownHeight = 0;      // world height of the toast while it shows
  float hiddenHeight = -500;  // out of view below the screen
  bool blankAtStart = true;   // empty the label as soon as the call starts
  bool fixedStay = false;     // ignore the caller's stay time and use `stayTime`
  float stayTime = 2;
};

enum class PromptMode { ShowAndStay, ShowThenHide, Hide };

// Whether a message is still wanted when its delay is over: asked of the
// component that wanted it, which may be gone by then (then it is not).
struct PromptGate {
  Ref<Component> asker;
  bool (*wanted)(const Component& asker) = nullptr;  // null: always wanted
};

// The two flags of the callers, as one mode.
PromptMode PromptModeOf(bool IsShowORHidePermanent, bool showThenHide);

// The waiting routine behind ShowPrompt: the caller starts it on its own
// component. `toast` is the toast object; its second child carries the label.
// `gate` is asked when the delay is over: a message that is no longer wanted then
// (its level has ended) is not shown. A hide always runs.
Routine ShowPromptToast(World& world, Ref<Object> toast, std::string message, PromptMode mode, float delay,
                        float stayTime, PromptStyle style, PromptGate gate = {});

}  // namespace jp

// The prompt toast: a one-line message that drops into view, stays, and slides
// away, or stays until replaced. The gameplay and menu toasts share this
// design and differ only in their style.
#pragma once

#include <deque>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

class Tweens;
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

// Room for the prompts that wait for their toast, made with their owner:
// asking for a prompt copies its text into a free slot, not onto the heap, and
// the slot also holds what the toast's drop needs when it lands, so the drop's
// callback carries one pointer. A slot stays taken until its toast has read
// the text (after the prompt's delay); when more prompts wait at once than
// there are slots, a slot is added, so no waiting prompt ever shows another's
// text.
class PromptTexts {
 public:
  static constexpr std::size_t kSlots = 8;
  static constexpr std::size_t kLength = 128;  // a longer text grows its slot once
  struct Slot {
    std::string text;
    bool waiting = false;  // kept and not yet read
    // Filled when the delay is over, read by the drop's callback.
    World* world = nullptr;
    Tweens* tweens = nullptr;
    Ref<Object> toast;
    PromptMode mode = PromptMode::Hide;
    float stay = 0;
    PromptStyle style;
    // A waiting routine may outlive the slot's owner (it runs on the asker).
    LifeToken life;
    const LifeToken& Life() const { return life; }
  };
  PromptTexts();
  PromptTexts(const PromptTexts&) = delete;
  PromptTexts& operator=(const PromptTexts&) = delete;
  // `text` (empty for a hide) in a free slot, taken until it is released.
  Slot& Keep(std::string_view text);

 private:
  std::deque<Slot> slots_;  // a deque: adding a slot moves none of the others
};

// The two flags of the callers, as one mode.
PromptMode PromptModeOf(bool IsShowORHidePermanent, bool showThenHide);

// The waiting routine behind ShowPrompt: the caller starts it on its own
// component. `toast` is the toast object; its second child carries the label.
// `message` is kept in a PromptTexts of the toast's owner, which lives as long
// as the toast; the routine gives the slot back once the text is on the label
// (or will not be).
// `gate` is asked when the delay is over: a message that is no longer wanted then
// (its level has ended) is not shown. A hide always runs.
Routine ShowPromptToast(World& world, Ref<Object> toast, PromptTexts::Slot& message, PromptMode mode, float delay,
                        float stayTime, PromptStyle style, PromptGate gate = {});

}  // namespace jp

// Types a label's text out one character at a time, like a typewriter. A rich-text
// tag pair is never shown half-typed: each character inside the pair is written
// with its own copy of the opening and the closing tag, so it shows formatted at once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace jp {

class TypeText : public Component {
 public:
  bool IsInitializeOnEnable = true;  // retype whenever switched on
  bool ignoreTimeScale = true;       // wait in real time, so typing goes on while paused
  float delayTime = 0.025f;          // seconds between two visible characters

  void OnSwitchOn() override {
    if (IsInitializeOnEnable) Initialize();
  }
  // Takes the label's current text, clears the label and types the text out again.
  void Initialize();
  // Starts typing the taken text, if this object is switched on.
  void StartDialog();
  // The typing itself. A second typing started while one runs does not stop it.
  Routine SetTextRoutine(std::string text);

 private:
  Ref<Text> paragraph;  // the label on this object
  std::string strtext;  // the text to type
};

}  // namespace jp

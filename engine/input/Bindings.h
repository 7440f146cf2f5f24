// The table of gameplay actions and the keys and gamepad buttons bound to them.
// Actions are plain strings so the game can add its own without touching the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jp {

struct ActionBinding {
  std::string action;                  // "Jump"
  std::vector<std::string> keys;       // keyboard key names
  std::vector<std::string> gamepad;    // gamepad button names
};

class ActionBindings {
 public:
  // Jump: Space / A; Eat: E / B; Attack: F / X; Run: LeftShift, RightShift / LeftStick;
  // Call: C / Y; Pause: P / Start; Back: Escape / Back.
  static ActionBindings Defaults();

  // Adds the key or button to the action, creating the action when new.
  void BindKey(std::string_view action, std::string_view key);
  void BindGamepad(std::string_view action, std::string_view button);
  // Removes the action and everything bound to it.
  void Unbind(std::string_view action);

  const ActionBinding* Find(std::string_view action) const;
  const std::vector<ActionBinding>& All() const { return table_; }

 private:
  ActionBinding& Slot(std::string_view action);
  std::vector<ActionBinding> table_;
};

}  // namespace jp

// The gameplay action table.
#include "engine/input/Bindings.h"

#include <algorithm>

namespace jp {

// Keeps a list of actions, each with its key and button names, searched from the front by exact,
// case-sensitive name. Binding goes through one find-or-create step, so an action has a single row
// and rows stay in the order they were first bound. The default table is filled through the same
// calls.
ActionBindings ActionBindings::Defaults() {
  ActionBindings b;
  struct Row {
    const char* action;
    std::vector<const char*> keys;
    std::vector<const char*> pad;
  };
  const Row rows[] = {
      {"Jump", {"Space"}, {"A"}},
      {"Eat", {"E"}, {"B"}},
      {"Attack", {"F"}, {"X"}},
      {"Run", {"LeftShift", "RightShift"}, {"LeftStick"}},
      {"Call", {"C"}, {"Y"}},
      {"Pause", {"P"}, {"Start"}},
      {"Back", {"Escape"}, {"Back"}},
  };
  for (const Row& row : rows) {
    for (const char* k : row.keys) b.BindKey(row.action, k);
    for (const char* p : row.pad) b.BindGamepad(row.action, p);
  }
  return b;
}

// The reference points into the table's vector, so it is good only until a row is added or
// removed.
ActionBinding& ActionBindings::Slot(std::string_view action) {
  for (auto& binding : table_)
    if (binding.action == action) return binding;
  table_.push_back({std::string(action), {}, {}});
  return table_.back();
}

void ActionBindings::BindKey(std::string_view action, std::string_view key) {
  auto& keys = Slot(action).keys;
  // A name already bound to the action is skipped, so binding it twice leaves one entry.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

void ActionBindings::BindGamepad(std::string_view action, std::string_view button) {
  auto& pad = Slot(action).gamepad;
  if (std::find(pad.begin(), pad.end(), button) == pad.end()) pad.emplace_back(button);
}

void ActionBindings::Unbind(std::string_view action) {
  std::erase_if(table_, [&](const ActionBinding& b) { return b.action == action; });
}

const ActionBinding* ActionBindings::Find(std::string_view action) const {
  for (const auto& binding : table_)
    if (binding.action == action) return &binding;
  return nullptr;
}

}  // namespace jp

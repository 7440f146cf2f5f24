// A dispatcher's commands: every command string it answers, with its handler,
// declared in one table. The scene loader checks a button's command against the
// table of the dispatcher it calls, and scripted taps look commands up in it.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jp {

template <class T>
class CommandTable {
 public:
  using Handler = void (*)(T&);
  struct Command {
    std::string_view name;  // compared exactly and case-sensitively
    Handler run;
  };

  // The commands of all blocks, in order. A name given twice is a programming
  // fault: the second row could never run.
  CommandTable(std::initializer_list<std::vector<Command>> blocks) {
    for (const std::vector<Command>& block : blocks)
      for (const Command& command : block) {
        if (Find(command.name)) throw std::logic_error("command \"" + std::string(command.name) + "\" is listed twice");
        commands_.push_back(command);
      }
  }

  // The row for `name`, or null when the table has none.
  const Command* Find(std::string_view name) const {
    for (const Command& command : commands_)
      if (command.name == name) return &command;
    return nullptr;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(commands_.size());
    for (const Command& command : commands_) names.emplace_back(command.name);
    return names;
  }

 private:
  std::vector<Command> commands_;
};

}  // namespace jp

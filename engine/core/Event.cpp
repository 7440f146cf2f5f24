// Scene events.
#include "engine/core/Event.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace jp {

// Strings come out quoted, so the text "3" can be told from the int 3. A float goes through
// std::to_string and gets six decimals: 0.5 reads 0.500000.
std::string ArgumentText(const Argument& argument) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(Visitor{}, argument);
}

int SceneEvent::AddListener(std::function<void(const Argument&)> listener) {
  listeners_.push_back(
      {nextToken_, std::make_shared<const std::function<void(const Argument&)>>(std::move(listener))});
  // The entry above stored the same number that is returned here before the increment. Tokens
  // start at 1 and Clear does not reset them, so an old token cannot match a later listener.
  return nextToken_++;
}

void SceneEvent::RemoveListener(int token) {
  // An unknown or already removed token matches nothing and changes nothing.
  std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

void SceneEvent::Clear() {
  calls_.clear();
  listeners_.clear();
}

void SceneEvent::Fire(Log* log, const Argument& value) const {
  // By index: a call may add listeners or calls to this very event.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const EventCall& call = calls_[i];
    Component* target = call.target.Get();
    // A call with no invoker bound is skipped like one whose target is gone, and the calls after
    // it still run.
    if (!target || !call.invoke) {
      if (log) log->Warning("event call " + call.operation + ": its target is gone; call skipped");
      continue;
    }
    call.invoke(*target, call.useFiredValue ? value : call.argument);
  }
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    const auto fn = listeners_[i].fn;  // the listener may remove itself
    (*fn)(value);
  }
}

}  // namespace jp

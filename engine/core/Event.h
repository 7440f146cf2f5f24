// Scene events: ordered lists of calls set up in a scene file or in code.
//
// A call names a target component, one of its event-callable operations and one
// fixed argument. A call may instead take the value the event is fired with
// (a slider passes its new value, a toggle its state).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace jp {

class Component;
class Log;

// None, bool, int, float or string.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

std::string ArgumentText(const Argument& argument);

// The text of a string argument, empty for any other: read in place, for an
// operation that takes its text by reference.
inline const std::string& ArgText(const Argument& a) {
  static const std::string kNone;
  const std::string* s = std::get_if<std::string>(&a);
  return s ? *s : kNone;
}

// Converts an event argument to what an operation takes.
template <class A>
A ArgAs(const Argument& a) {
  if (const A* v = std::get_if<A>(&a)) return *v;
  if constexpr (std::is_same_v<A, float>) {
    if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<A, int>) {
    if (const float* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  }
  return A{};
}

struct EventCall {
  using Invoker = std::function<void(Component& target, const Argument& argument)>;

  Ref<Component> target;  // empty when the target is gone: the call is skipped with a warning
  std::string operation;  // operation name, for messages
  Argument argument;      // the fixed argument
  bool useFiredValue = false;  // pass the value given to Fire() instead of `argument`
  Invoker invoke;         // bound by the scene loader or by code
  bool command = false;   // `argument` is a command of the target dispatcher's table
};

class SceneEvent {
 public:
  void AddCall(EventCall call) { calls_.push_back(std::move(call)); }
  // A listener added in code; returns a token for RemoveListener.
  int AddListener(std::function<void(const Argument&)> listener);
  void RemoveListener(int token);
  void Clear();

  // Performs the calls in their order, then the code listeners. `log` (may be
  // null) receives a warning for a call whose target has gone.
  void Fire(Log* log = nullptr, const Argument& value = {}) const;

  const std::vector<EventCall>& Calls() const { return calls_; }
  bool Empty() const { return calls_.empty() && listeners_.empty(); }

 private:
  struct Listener {
    int token;
    // Shared, so that a fire holds the one it calls (which may remove itself) without copying it.
    std::shared_ptr<const std::function<void(const Argument&)>> fn;
  };
  std::vector<EventCall> calls_;
  std::vector<Listener> listeners_;
  int nextToken_ = 1;
};

}  // namespace jp

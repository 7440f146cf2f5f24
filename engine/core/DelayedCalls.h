// Delayed and repeating calls in game time, each owned by a component.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jp {

class Component;
class Time;

class DelayedCalls {
 public:
  void Add(const Component& owner, std::string_view name, double due, float interval, std::int64_t frame,
           std::function<void()> call);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool Has(const Component& owner, std::string_view name) const;
  // Runs the calls that are due. A call made during a frame runs at the earliest
  // on the next frame.
  void Tick(const Time& time);
  std::size_t Count() const { return calls_.size(); }

 private:
  struct Call {
    const Component* owner;
    std::string name;
    double due;
    float interval;  // < 0: runs once
    std::int64_t frameAdded;
    std::function<void()> fn;
    bool cancelled;
  };
  std::vector<Call> calls_;
};

}  // namespace jp

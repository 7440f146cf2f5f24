// Focus notifications.
#include "engine/device/AppFocus.h"

#include <algorithm>

namespace jp {

int AppFocus::Subscribe(Listener listener) {
  const int token = nextToken_++;
  listeners_.push_back({token, std::move(listener)});
  return token;
}

void AppFocus::Unsubscribe(int token) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->token != token) continue;
    // Erasing while a notification walks the list would skip its neighbour.
    if (notifying_ > 0) it->listener = nullptr;
    else listeners_.erase(it);
    return;
  }
}

void AppFocus::SetForeground(bool foreground) {
  if (foreground == foreground_) return;
  foreground_ = foreground;
  ++notifying_;
  // Index loop with the size taken now: listeners added meanwhile wait for the next change.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (listeners_[i].listener) {
      Listener copy = listeners_[i].listener;  // the vector may grow under the call
      copy(foreground);
    }
  }
  if (--notifying_ == 0)
    std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
}

}  // namespace jp

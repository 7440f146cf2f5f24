// Whether the app is in front of the player. The platform loop reports focus
// changes here; game code subscribes to pause its play when the app goes to the
// background (a phone call, the home button, a minimised window).
#pragma once

#include <functional>
#include <vector>

namespace jp {

class AppFocus {
 public:
  // Gets true when the app came back to the foreground, false when it left it.
  using Listener = std::function<void(bool inForeground)>;

  // Listeners hear only changes, in subscription order. A listener may
  // subscribe or unsubscribe others (or itself) while it runs; one added then
  // first hears the next change.
  int Subscribe(Listener listener);
  void Unsubscribe(int token);

  bool InForeground() const { return foreground_; }
  // Called by the platform loop; does nothing when the state is unchanged.
  void SetForeground(bool foreground);

 private:
  struct Entry {
    int token;
    Listener listener;  // empty once unsubscribed during a notification
  };
  std::vector<Entry> listeners_;
  int nextToken_ = 1;
  int notifying_ = 0;
  bool foreground_ = true;
};

}  // namespace jp

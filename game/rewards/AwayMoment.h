// The moment the welcome-back reward counts time away from ("OfflineTimer"):
// stored whenever the app leaves the foreground and when it quits, whatever scene
// is up, so that the next welcome-back check pays only the time spent away.
#pragma once

namespace jp {

class World;

class AwayMoment {
 public:
  // Listens to the world's AppFocus service when it has one; `world` must outlive this.
  explicit AwayMoment(World& world);
  ~AwayMoment();
  AwayMoment(const AwayMoment&) = delete;
  AwayMoment& operator=(const AwayMoment&) = delete;

  // Stores the current time as the reference moment; nothing without a clock or a store.
  static void Store(World& world);

 private:
  World& world_;
  int focusToken_ = 0;
};

}  // namespace jp

// The flying-cash payout of a reward. Every child of the component's object is
// one cash piece: when the object is switched on, the pieces burst out of
// `StartingPosition` into their layout, then fly one after another to
// `TargetPosition` at the cash counter; each landing pulses the counter and
// credits an equal share of `totalCash`. Everything runs in real time, so the
// payout goes on while the game stands paused.
//
// Callers set `totalCash`, then switch the object on (directly or by showing
// the panel that holds it); the share is taken from the amount held at that
// moment. The last landing switches the object off again.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/play/LevelParts.h"

namespace jp {

class CashCollectionControll : public CashPayout {
 public:
  // The effect created last; reads as empty once it is gone.
  static Ref<CashCollectionControll> instance;

  float totalCash = 0;    // amount to pay out in the next run; 100 again after every run
  float pricepercash = 0;  // nominal share of one piece, set when a run starts
  // Pieces sent out, sent to the counter and landed in the current run.
  std::int32_t index = 0;
  std::int32_t index1 = 0;
  std::int32_t index2 = 0;
  Ref<Object> StartingPosition;  // where the pieces burst out of; empty: each piece starts at its place
  Ref<Object> TargetPosition;    // landing point; its parent pulses. Empty: pieces land where they settled
  std::vector<glm::vec3> originalPositions;  // local layout position of each piece, in child order
  Ref<Button> Cross;  // the task reward panel's close button, locked while a run goes on
  Sequence mySequence;  // the sequence made last

  // True from the switch-on until the last share is credited.
  bool Running() const { return running_; }

  void OnCreate() override {
    instance = this;
    latest = this;
  }
  void SetAmount(float cash) override { totalCash = cash; }
  void OnPrepare() override;
  void OnSwitchOn() override;
  // Leaving mid-run (the panel closes, the scene unloads) credits what is still
  // owed at once, so a reward is never lost and the close button never stays locked.
  void OnSwitchOff() override;

 private:
  void BurstOut(Tweens& tweens, Object& piece, std::int32_t j);
  void SendToCounter();
  void Land();
  void Landed();
  // Credits the shares of the first `landed` pieces that are not credited yet.
  void CreditUpTo(std::int32_t landed);
  void Credit(float value);
  void Finish();
  std::int32_t PieceCount() const { return static_cast<std::int32_t>(GetObject().ChildCount()); }
  Object* Piece(std::int32_t i) const { return GetObject().Child(static_cast<std::size_t>(i)); }
  Tweens* Service();
  // Gives a UI element that has never been laid out its place.
  void LayOut(Object* element);

  // Every sequence of the current run, so that leaving mid-run can stop them
  // before one credits twice. Its capacity is kept from run to run.
  std::vector<Sequence> sequences_;
  float runTotal_ = 0;  // the amount this run pays out
  double paid_ = 0;     // what the store actually gained from this run so far
  bool running_ = false;
};

}  // namespace jp

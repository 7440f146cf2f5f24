// One cash piece's flight to the cash counter: a lighter cousin of the payout for
// one coin's worth (world cash). Switched on, the piece starts at
// `startingPosition`, grows in and flies to the gameplay screen's cash target,
// which pulses as it lands; the piece then switches itself off. It pays nothing
// (the pickup has paid), and its tweens run in game time, so a pause holds it.
#pragma once

#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"
#include "game/play/LevelParts.h"

namespace jp {

class CashMove : public CashPiece {
 public:
  glm::vec3 startingPosition{0};  // screen point (UI world position, pixels) the piece starts from

  void FlyFrom(const glm::vec3& screenPoint) override {
    startingPosition = screenPoint;
    GetObject().SetActive(true);
  }
  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  void Arrive();

  Tween flight_;
  Tween grow_;
};

}  // namespace jp

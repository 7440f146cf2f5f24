// A place in a level where the player meets one of the gameplay scene's offers:
// the guide-path offer or the earn-coins offer. A level file names only its own
// objects, so the zone finds the scene's offer pop-ups when the player's animal
// walks in and asks them for its offer; whether the offer still stands is
// theirs to decide (the path offer until it is taken, the earn-coins offer once).
#pragma once

#include "engine/core/Component.h"

namespace jp {

class OfferZone : public Component {
 public:
  enum class Kind { Path, Coins };
  Kind Offer = Kind::Coins;

  // Needs a trigger collider on the same object; asks once, the first time the
  // animal walks in during play.
  void OnTriggerEntered(Object& other) override;

 private:
  bool asked_ = false;
};

}  // namespace jp

// The flying-cash payout of a reward: its amount is set by the screen that opens it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jp {

class CashCollectionControll : public Component {
 public:
  // The effect created last; reads as empty once it is gone.
  static Ref<CashCollectionControll> instance;
  float totalCash = 0;  // amount to pay out in the next run

  void OnCreate() override { instance = this; }
};

}  // namespace jp

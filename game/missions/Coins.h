// Coins: the box that bursts them out, a coin in the world that flies to the
// on-screen coin counter, and the collector they react to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace jp {

// Rides on the player's animal; coins and coin boxes react to the object that carries it.
class PlayerCoin : public Component {
 public:
  static Ref<PlayerCoin> PlayerCoinInstance;  // the collector of the running level
  float speed = 5;  // world units per second for the axis input

  void OnFirstRun() override;
  void OnFrame() override;
};

// A coin box: the collector entering bursts it once.
class EnemyCoin : public Component {
 public:
  TemplateRef CoinPrefab;  // has a collider and a rigid body
  int RewardCoins = 10;

  void OnTriggerEntered(Object& other) override;
  // One coin every 0.1 s of game time, spun and thrown out of the box.
  Routine InstantiateCoins();

 private:
  void Throw(Object& coin);
};

// A coin in the world. Child 0 is its body; child 1 a screen-space canvas whose
// first child is the image that flies to the counter.
class EnvironmentCoin : public Component {
 public:
  float CoinValue = 1;  // cash a coin picked up by the collector pays when it arrives
  Ref<Object> CoinCanvas;
  Ref<Object> CoinImage;
  Ref<Object> Target;  // the coin counter icon
  bool IsCoinGet = false;

  void OnFirstRun() override;
  void OnTriggerEntered(Object& other) override;
  void OnContact(Object& other) override;

  // Starts the flight to the counter, once. A flight started from outside (a hit
  // beetle, which pays for itself) pays nothing on arrival.
  void Move();

 private:
  void AnimateCoins();
  bool payOnArrival_ = false;
};

}  // namespace jp

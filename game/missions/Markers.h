// Markers that scene objects carry; they have no fields and no behaviour.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class HouseDoorL6 : public Component {};
class NewBehaviourScript : public Component {};

}  // namespace jp

// The hide-the-cub mission.
#include "game/missions/HideTheCub.h"

namespace jp {

Ref<HideTheCub> HideTheCub::Instance;

}  // namespace jp

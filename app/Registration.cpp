// Every component and asset type the scene files may name.
#include "app/App.h"
#include "app/AutoplayHints.h"
#include "engine/anim/AnimTypes.h"
#include "engine/animal/AnimalTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/cutscenes/CutSceneTypes.h"
#include "game/guidance/GuidanceTypes.h"
#include "game/leaderboard/LeaderBoardTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/missions/MissionTypes.h"
#include "game/play/PlayTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/rewards/RewardTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/tutorial/TutorialTypes.h"

namespace jp {

// Passes one registry to each module's own register function in turn, which makes this the list to
// extend when a new module brings types that scene files name. Only the UI and render groups also
// take the texture library. Nothing here depends on the options of a run, so the set of types is
// the same for a player, a test or the bot.
void RegisterAllTypes(ComponentRegistry& registry, const TextureLibrary& textures) {
  RegisterUiTypes(registry, textures);
  RegisterAudioTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterNavTypes(registry);
  RegisterTweenTypes(registry);
  RegisterRenderTypes(registry, textures);
  RegisterAnimTypes(registry);
  RegisterAnimalTypes(registry);
  RegisterProgressTypes(registry);
  RegisterStartupTypes(registry);
  RegisterPlayTypes(registry);
  RegisterCutSceneTypes(registry);
  RegisterTutorialTypes(registry);
  RegisterLeaderBoardTypes(registry);
  RegisterGuidanceTypes(registry);
  RegisterMissionTypes(registry);
  RegisterRewardTypes(registry);
  RegisterMenuTypes(registry);
  // Registered with or without --autoplay, since level files carry these hints on their root
  // object in either case.
  RegisterAutoplayTypes(registry);
}

}  // namespace jp

// The guide path: one navigation query a frame, its corners copied into the line.
#include "game/guidance/PathDrawScript.h"

#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "game/guidance/PlayerController.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"

namespace jp {

namespace {
// Room for a long path before play: redrawing it every frame then allocates nothing.
constexpr int kCornersReserved = 128;

LineRenderer* LineOf(const Object& path) {
  const Object* child = path.Child(0);
  return child ? child->GetComponent<LineRenderer>() : nullptr;
}
}  // namespace

void PathDrawScript::OnPrepare() {
  corners_.reserve(kCornersReserved);
  if (LineRenderer* line = LineOf(GetObject())) line->ReservePositions(kCornersReserved);
}

void PathDrawScript::OnSwitchOn() {
  lineRenderer = LineOf(GetObject());
  if (!lineRenderer) MissingReference(*this, "lineRenderer");
}

Ref<Object> PathDrawScript::StartMarkerOfActivePlayer() {
  const GameManager* gm = GameManager::Instance.Get();
  const AnimalController* player = gm ? gm->ActivePlayer.Get() : nullptr;
  const PlayerController* controller = player ? player->GetObject().GetComponent<PlayerController>() : nullptr;
  if (!controller) return {};
  // A character without its own marker starts the path at its feet.
  if (controller->PathDirectionStartPos) return controller->PathDirectionStartPos;
  return Ref<Object>(&controller->GetObject());
}

Routine PathDrawScript::Initialize(float delay) {
  // The caller owns this routine, so this target may be gone when the wait is over.
  const Ref<PathDrawScript> self(this);
  co_await WaitSeconds{delay};
  if (!self) co_return;
  Ref<Object> start = StartMarkerOfActivePlayer();
  if (!start) co_return;
  PathDirectionStartPos = start;
  if (!GetObject().ActiveInHierarchy()) co_return;
  // Switching the path off and on again keeps the one loop: it already draws this line.
  if (loop_ && GetWorld().GetRoutines().IsRunning(loop_)) co_return;
  loop_ = StartRoutine(DrawPathDirection());
}

Routine PathDrawScript::DrawPathDirection() {
  for (;;) {
    DrawFrame();
    co_await NextFrame{};
  }
}

void PathDrawScript::DrawFrame() {
  if (!PathDirectionStartPos) PathDirectionStartPos = StartMarkerOfActivePlayer();
  const Object* start = PathDirectionStartPos.Get();
  LineRenderer* line = lineRenderer.Get();
  if (!start || !line) return;
  const Navigation* nav = GetWorld().GetService<Navigation>();
  // No path (no mesh, or an end off it): the line stays as it was, points and visibility.
  if (!nav || nav->CalculatePath(start->Position(), GetObject().Position(), corners_) == PathStatus::None) return;

  const glm::vec3 lift{0, PathHeightOffset, 0};
  line->SetPositionCount(static_cast<int>(corners_.size()));
  for (std::size_t i = 0; i < corners_.size(); ++i) line->SetPosition(static_cast<int>(i), corners_[i] + lift);

  const GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  Object& lineObject = line->GetObject();
  if (lineObject.ActiveSelf() != gm->IsPathEnable) lineObject.SetActive(gm->IsPathEnable);
}

}  // namespace jp

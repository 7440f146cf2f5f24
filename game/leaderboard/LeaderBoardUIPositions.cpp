// The rows and rank slots of one race board.
#include "game/leaderboard/LeaderBoardUIPositions.h"

#include <string>

#include "engine/core/World.h"
#include "game/play/Switch.h"

namespace jp {

namespace {
constexpr float kRowGlideSeconds = 0.2f;
}  // namespace

void LeaderBoardUIPositions::Initialize() {
  Object* inner = Require(LeaderBoardInnerPanel, *this, "LeaderBoardInnerPanel");
  if (!inner) return;
  for (std::size_t i = 0; i < inner->ChildCount(); ++i) {
    Object* row = inner->Child(i);
    PlayersUIPosition.emplace_back(row);
    PlayersUIYAxis.push_back(row->LocalPosition().y);
  }
  rowTweens_.resize(PlayersUIPosition.size());
}

Object* LeaderBoardUIPositions::Row(int id) const {
  Object* row = id >= 0 && id < static_cast<int>(PlayersUIPosition.size()) ? PlayersUIPosition[id].Get() : nullptr;
  if (!row)
    GetLog().WarningOnce("board-row:" + GetObject().Path() + ":" + std::to_string(id),
                         "object " + GetObject().Path() + ", field PlayersUIPosition: no row for racer id " +
                             std::to_string(id) + "; that rank is not shown");
  return row;
}

void LeaderBoardUIPositions::MoveRow(int id, int slot, Ease ease) {
  Object* row = Row(id);
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!row || !tweens || slot < 0 || slot >= static_cast<int>(PlayersUIYAxis.size())) return;
  const glm::vec3 at = row->LocalPosition();
  Tween& glide = rowTweens_[static_cast<std::size_t>(id)];
  glide.Kill();
  glide = tweens->LocalMove(*row, {at.x, PlayersUIYAxis[static_cast<std::size_t>(slot)], at.z}, kRowGlideSeconds)
              .SetEase(ease)
              .SetRealTime();
}

}  // namespace jp

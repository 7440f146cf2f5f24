// The rows and rank slots of one race board.
#include "game/leaderboard/LeaderBoardUIPositions.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/play/Switch.h"

namespace jp {

namespace {
constexpr float kRowGlideSeconds = 0.2f;
constexpr float kRowGrowSeconds = 0.12f;
}  // namespace

void LeaderBoardUIPositions::Initialize() {
  Object* inner = Require(LeaderBoardInnerPanel, *this, "LeaderBoardInnerPanel");
  if (!inner) return;
  for (std::size_t i = 0; i < inner->ChildCount(); ++i) {
    Object* row = inner->Child(i);
    PlayersUIPosition.emplace_back(row);
    PlayersUIYAxis.push_back(row->LocalPosition().y);
    slots_.push_back(static_cast<int>(i));  // each row rests in the slot it makes
  }
  rowTweens_.resize(PlayersUIPosition.size());
  growTweens_.resize(PlayersUIPosition.size());
  slots_.resize(PlayersUIPosition.size(), -1);  // rows whose parent was given twice: no slot of their own
  // The glide's working lists, sized once: a rank change in play allocates nothing.
  const std::size_t rows = PlayersUIPosition.size();
  to_.reserve(rows);
  shown_.reserve(rows);
  chain_.reserve(rows);
  from_.reserve(rows);
  keep_.reserve(rows);
}

Object* LeaderBoardUIPositions::Row(int id) const {
  Object* row = id >= 0 && id < static_cast<int>(PlayersUIPosition.size()) ? PlayersUIPosition[id].Get() : nullptr;
  if (!row)
    GetLog().WarningOnce("board-row:" + GetObject().Path() + ":" + std::to_string(id),
                         "object " + GetObject().Path() + ", field PlayersUIPosition: no row for racer id " +
                             std::to_string(id) + "; that rank is not shown");
  return row;
}

void LeaderBoardUIPositions::GlideRows(const std::vector<int>& slotOfRow, Ease ease) {
  const std::size_t rows = PlayersUIPosition.size();
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!tweens || rows == 0) return;
  const int slots = static_cast<int>(PlayersUIYAxis.size());
  to_.assign(slots_.begin(), slots_.end());
  bool changed = false;
  for (std::size_t id = 0; id < rows && id < slotOfRow.size(); ++id) {
    const int slot = slotOfRow[id];
    if (slot < 0 || slot >= slots || slot == slots_[id]) continue;
    to_[id] = slot;
    changed = true;
  }
  if (!changed) return;
  ChooseGliders(to_);
  // Every row drawn starts anew together: rows that keep their order and move
  // in step from places where they do not overlap never overlap on the way.
  for (std::size_t id = 0; id < rows; ++id) {
    Object* row = PlayersUIPosition[id].Get();
    if (!row) continue;
    slots_[id] = to_[id];
    if (!keep_[id]) {
      Vanish(id, kRowGlideSeconds);
      continue;
    }
    if (to_[id] < 0) continue;
    const glm::vec3 at = row->LocalPosition();
    Tween& glide = rowTweens_[id];
    glide.Kill();
    glide = tweens->LocalMove(*row, {at.x, PlayersUIYAxis[static_cast<std::size_t>(to_[id])], at.z}, kRowGlideSeconds)
                .SetEase(ease)
                .SetRealTime();
  }
}

void LeaderBoardUIPositions::ChooseGliders(const std::vector<int>& to) {
  const std::size_t rows = PlayersUIPosition.size();
  keep_.assign(rows, false);
  shown_.clear();
  for (std::size_t id = 0; id < rows; ++id)
    if (const Object* row = PlayersUIPosition[id].Get(); row && Shown(*row)) shown_.push_back(id);
  std::sort(shown_.begin(), shown_.end(), [this](std::size_t a, std::size_t b) {
    return PlayersUIPosition[a]->LocalPosition().y > PlayersUIPosition[b]->LocalPosition().y;
  });
  // The heaviest chain of rows whose slots run down the board in the order the
  // rows stand now. A row with no slot stays put and must stay; a row that
  // climbs weighs less, so that of two rows swapping places the climber goes.
  auto y = [this](std::size_t id) { return PlayersUIPosition[id]->LocalPosition().y; };
  auto weight = [&](std::size_t id) {
    if (to[id] < 0) return 100;
    return PlayersUIYAxis[static_cast<std::size_t>(to[id])] > y(id) + 0.01f ? 1 : 2;
  };
  auto below = [&](std::size_t upper, std::size_t lower) {
    const float a = to[upper] < 0 ? y(upper) : PlayersUIYAxis[static_cast<std::size_t>(to[upper])];
    const float b = to[lower] < 0 ? y(lower) : PlayersUIYAxis[static_cast<std::size_t>(to[lower])];
    return a > b;
  };
  const std::size_t n = shown_.size();
  chain_.assign(n, 0);
  from_.assign(n, -1);
  int best = -1;
  for (std::size_t i = 0; i < n; ++i) {
    chain_[i] = weight(shown_[i]);
    for (std::size_t j = 0; j < i; ++j)
      if (below(shown_[j], shown_[i]) && chain_[j] + weight(shown_[i]) > chain_[i]) {
        chain_[i] = chain_[j] + weight(shown_[i]);
        from_[i] = static_cast<int>(j);
      }
    if (best < 0 || chain_[i] > chain_[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
  }
  for (int i = best; i >= 0; i = from_[static_cast<std::size_t>(i)]) keep_[shown_[static_cast<std::size_t>(i)]] = true;
}

void LeaderBoardUIPositions::Vanish(std::size_t id, float growAfter) {
  Object* row = PlayersUIPosition[id].Get();
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!row || !tweens) return;
  rowTweens_[id].Kill();
  growTweens_[id].Kill();
  if (slots_[id] >= 0) {
    glm::vec3 at = row->LocalPosition();
    const float y = PlayersUIYAxis[static_cast<std::size_t>(slots_[id])];
    // A row of a board never laid out yet takes its place from its anchored
    // position at the first layout, so that one moves too.
    if (auto* rect = row->GetComponent<RectTransform>())
      rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0, y - at.y));
    at.y = y;
    row->SetLocalPosition(at);
  }
  glm::vec3 scale = row->LocalScale();
  const float width = scale.x;
  scale.y = 0;
  row->SetLocalScale(scale);
  if (growAfter < 0) return;
  growTweens_[id] = tweens->Scale(*row, {width, 1, scale.z}, kRowGrowSeconds)
                        .SetDelay(growAfter)
                        .SetEase(Ease::OutQuad)
                        .SetRealTime();
}

void LeaderBoardUIPositions::HideRows() {
  for (std::size_t id = 0; id < PlayersUIPosition.size(); ++id) {
    slots_[id] = -1;
    Vanish(id, -1);
  }
}

void LeaderBoardUIPositions::ShowRow(int id, int slot) {
  if (!Row(id) || slot < 0 || slot >= static_cast<int>(PlayersUIYAxis.size())) return;
  slots_[static_cast<std::size_t>(id)] = slot;
  Vanish(static_cast<std::size_t>(id), 0);
}

}  // namespace jp

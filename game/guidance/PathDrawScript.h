// The guide path to the target this component sits on: a line along the
// navigation mesh from the player's animal, redrawn every frame once started.
// The object's first child carries the line renderer; the line shows while
// GameManager::IsPathEnable is true.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"
#include "game/play/LevelParts.h"

namespace jp {

class PathDrawScript : public GuidePath {
 public:
  // Where the path begins: the start marker on the active player's animal. May be
  // empty (never set, or gone with a replaced animal); the loop then takes it again.
  Ref<Object> PathDirectionStartPos;
  float PathHeightOffset = 0.01f;  // metres each line point is lifted above the navigation mesh

  // Takes the line renderer from the first child; does not start the loop.
  void OnPrepare() override;
  void OnSwitchOn() override;

  // Waits `delay` seconds of game time (0: the next frame), takes the start marker
  // from the active player and starts the drawing loop on this component. The
  // caller owns this routine; the loop belongs to this component and ends when its
  // object is switched off or destroyed. While a loop runs, it serves on.
  Routine Initialize(float delay) override;

  const LineRenderer* Line() const { return lineRenderer.Get(); }  // may be empty

 private:
  Routine DrawPathDirection();
  // One frame of the loop: query the navigation mesh and copy its corners to the line.
  void DrawFrame();
  // The start marker of the active player's animal; empty when there is none.
  static Ref<Object> StartMarkerOfActivePlayer();

  Ref<LineRenderer> lineRenderer;
  std::vector<glm::vec3> corners_;  // reused every frame, reserved before play
  RoutineId loop_ = 0;
};

}  // namespace jp

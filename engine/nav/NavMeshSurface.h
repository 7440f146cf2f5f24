// Scene components that build a level's navigation mesh from its colliders.
//
// NavMeshSource marks an object (and its descendants, unless one of them has its own
// source) whose colliders are walkable ground or obstacles. NavMeshSurface, at its first
// run, gathers the live colliders of every marked object in the loaded scenes (trigger
// colliders only where they are obstacles: hazard zones that paths keep out of; never
// camera-only ones, which animals pass through), builds
// the mesh with its agent settings, and registers it as the world's Navigation service
// until it is switched off or destroyed. With a NavMeshCache service, a level built
// before from the same colliders and settings loads its packed mesh instead.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace jp {

class NavMeshSource : public Component {
 public:
  bool walkable = true;   // its colliders are ground the agent may walk on (slope permitting)
  bool obstacle = false;  // its colliders, triggers included, are holes in the mesh; wins over walkable
};

class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;  // metres
  float agentHeight = 2.0f;  // metres
  float agentClimb = 0.4f;   // metres
  float agentMaxSlope = 45;  // degrees
  float cellSize = 0.2f;     // metres
  float cellHeight = 0.1f;   // metres

  // Gathers the marked colliders and builds the mesh now; false (and a warning) on failure.
  bool BuildNavMesh();
  const NavMesh& Mesh() const { return mesh_; }

  void OnFirstRun() override;
  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  void Register(bool on);
  NavMesh mesh_;
  bool built_ = false;
};

}  // namespace jp

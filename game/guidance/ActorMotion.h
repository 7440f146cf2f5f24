// The two steps of the animals that move by themselves (the patrolling hyena,
// the charging lion king): slide straight towards a point and turn smoothly to
// face it, once a frame, without the animal controller, ground snapping or
// collision tests.
#pragma once

#include <glm/glm.hpp>

namespace jp {

class Object;

// Moves `actor` `speed` × `dt` world units along the straight line to `target`,
// landing exactly on it when it is no farther than that.
void MoveTowards(Object& actor, const glm::vec3& target, float speed, float dt);

// Turns `actor` towards `target` by the spherical interpolation factor
// `rotationSpeed` × `dt` (at most 1), world up as up. The direction keeps its
// vertical part, so the animal pitches towards a point above or below it; at
// the actor's own position nothing turns.
void FaceTowards(Object& actor, const glm::vec3& target, float rotationSpeed, float dt);

}  // namespace jp

namespace jp {

// The running level's hide-the-cub mission has had its call; false in a level without one.
bool IsLionKingCalled();

}  // namespace jp

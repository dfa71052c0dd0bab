/*
 * Gives the scene object that the other collider sits on.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace Engine {

SceneObject& Collision::GameObject() const { return collider->GameObject(); }

}  // namespace Engine

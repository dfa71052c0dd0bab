#pragma once

namespace Engine {

// Surface response of a collider. Bullet combines two surfaces by multiplying their values, so two
// default surfaces slide on each other with friction 0.36.
struct PhysicMaterial {
  float friction = 0.6f;
  // 0: no bounce; 1: the contact gives back all of the approach speed.
  float bounciness = 0.0f;
};

}  // namespace Engine

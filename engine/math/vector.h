#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// World space is left-handed: +x right, +y up, +z forward. Vectors are glm's; the helpers below add
// what game code needs beyond glm's own operators.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

namespace Vectors {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};

// Unit length, or zero for vectors too short to normalise (glm would give NaN).
Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);

// The unsigned angle between the two vectors in degrees, in [0, 180]; 0 when either is zero.
float Angle(Vector3 from, Vector3 to);
// The angle from `from` to `to` in degrees, signed by the side of `axis` the turn is made around.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// Moves current straight towards target by at most maxDistance, never past it.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);

// Lerp with t clamped to [0, 1].
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);

// The critically damped spring of Mathf::SmoothDamp applied to the vector as a whole, so maxSpeed
// limits the speed along the path rather than per component.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = 1e30f);

Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);

// Componentwise compare with the tolerance of the squared distance (1e-5 on each axis).
bool Approximately(Vector3 a, Vector3 b);
}  // namespace Vectors

}  // namespace Engine

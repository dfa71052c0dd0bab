#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace Engine {

using Quat = glm::quat;

// Rotations in the engine's left-handed world (+x right, +y up, +z forward). A positive angle turns
// clockwise when looking along the axis: yaw +90 turns forward (+z) to the right (+x), pitch +90 turns
// forward down (-y). The formulas are glm's; only the reading of the axes is left-handed.
//
// Euler angles are degrees, applied z first, then x, then y (roll, pitch, yaw), each about the world
// axis: Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion {
  static Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

  static Quat Euler(float x, float y, float z);
  static Quat Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles of the rotation, every angle in [0, 360). Pitch comes back in [0, 90] or
  // [270, 360); a rotation pitched past 90 reads as the equal rotation with yaw and roll turned by
  // 180. At a pitch of exactly +-90 the roll is reported as 0 and the whole turn as yaw.
  static Vector3 EulerAngles(Quat rotation);

  static Quat AngleAxis(float degrees, Vector3 axis);
  // The rotation whose forward (+z) points along forward and whose up is as close to up as it can
  // be. A zero forward gives the identity; a forward along up picks the shortest turn from +z.
  static Quat LookRotation(Vector3 forward, Vector3 up = Vectors::Up);
  // The shortest rotation that turns from onto to.
  static Quat FromToRotation(Vector3 from, Vector3 to);

  // The angle in degrees between two rotations, in [0, 180].
  static float Angle(Quat a, Quat b);
  // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quat Lerp(Quat a, Quat b, float t);
  // Turns from towards to by at most maxDegrees.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

  static Quat Inverse(Quat rotation) { return glm::inverse(rotation); }
  static Vector3 Rotate(Quat rotation, Vector3 v) { return rotation * v; }
};

}  // namespace Engine

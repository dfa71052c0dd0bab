#pragma once

#include <optional>
#include <span>

#include <glm/vec3.hpp>

namespace Utils {

class MathExtension {
 public:
  static float GetPercent(float complete, float total);
  static float GetPercent01Unclamped(float complete, float total);
  static float GetPercent01Clameped(float complete, float total);

  // Quadratic, despite the name: one control point between the ends.
  static glm::vec3 CubicBezier(glm::vec3 start, glm::vec3 control, glm::vec3 end, float t);
  static float SmoothStep(float from, float to, float t);
  // Eases towards the nearer of the two directions that reach `to`, so 350 to 10 passes through 0.
  static float SmoothStepAngle(float from, float to, float t);
  static glm::vec3 CenterOfVectors(std::span<const glm::vec3> points);
  // A circle in the horizontal plane that starts at +z and runs towards +x.
  static glm::vec3 PointOnCircle(glm::vec3 centre, float radius, float percent);
  // Nearest integer, halves to the even neighbour.
  static int RoundToInt(float value);
};

}  // namespace Utils

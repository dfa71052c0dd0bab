#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

// The engine's pseudo-random numbers: xorshift128 (Marsaglia, 2003) over four 32-bit words. The
// whole state is those words, so saving and restoring it is exact, and a seed gives the same
// sequence on every run and platform. Integer draws and Value() are bit-exact everywhere; the
// geometric draws go through sqrt/sin/cos and match wherever the C library's float functions do.
//
// Random's static functions use the one shared generator, which belongs to the main thread. Game
// code that needs a private deterministic sequence holds a Random::Generator of its own.
class Random {
 public:
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  class Generator {
   public:
    // Seeded with 0 unless given a seed.
    explicit Generator(std::int32_t seed = 0) { InitState(seed); }

    // The state for a seed: s0 = seed and each following word = previous * 1812433253 + 1, which
    // is never all zero.
    void InitState(std::int32_t seed);
    State GetState() const { return state_; }
    // An all-zero state would only ever give zeros; it is replaced by the state of seed 0.
    void SetState(State state);

    // The next raw 32-bit output.
    std::uint32_t NextUInt();
    // Uniform in [min, maxExclusive); min itself when the range is empty; with max below min,
    // uniform in (maxExclusive, min]. Drawn by a 32x32->64 multiply, so every value in a range of
    // n has probability within n / 2^32 of 1 / n.
    int Range(int min, int maxExclusive);
    // Uniform in [min, maxInclusive] (either order), from Value().
    float Range(float min, float maxInclusive);
    // Uniform over the 2^23 + 1 evenly spaced values k / 2^23 in [0, 1], both ends included.
    float Value();
    // Uniform over the disc of radius 1 (radius sqrt(u), angle 2 pi v).
    Vector2 InsideUnitCircle();
    // Uniform on the sphere's surface (z uniform in [-1, 1], longitude uniform).
    Vector3 OnUnitSphere();
    // Uniform over the ball of radius 1 (a surface point scaled by the cube root of u).
    Vector3 InsideUnitSphere();
    // Uniform over all rotations (Shoemake's method from three uniform values).
    Quat RotationUniform();

   private:
    State state_;
  };

  static void InitState(std::int32_t seed) { Shared().InitState(seed); }
  static State GetState() { return Shared().GetState(); }
  static void SetState(State state) { Shared().SetState(state); }

  static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
  static float Range(float min, float maxInclusive) { return Shared().Range(min, maxInclusive); }
  static float Value() { return Shared().Value(); }
  static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
  static Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
  static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
  static Quat RotationUniform() { return Shared().RotationUniform(); }

  // The shared generator. It starts from a seed taken from the clock and the process, as an
  // engine's does; game code that needs repeatable choices seeds it around them and restores it.
  static Generator& Shared();

  // Saves the shared state, seeds it, and restores the saved state when it goes out of scope.
  class SeededScope {
   public:
    explicit SeededScope(std::int32_t seed) : saved_(GetState()) { InitState(seed); }
    ~SeededScope() { SetState(saved_); }
    SeededScope(const SeededScope&) = delete;
    SeededScope& operator=(const SeededScope&) = delete;

   private:
    State saved_;
  };
};

}  // namespace Engine

#pragma once

#include <cstdint>

namespace Engine {

// The keys the game reads. Values are dense so key state fits in a small table.
enum class KeyCode : std::uint8_t {
  None,
  Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete, Home, End,
  Count
};

}  // namespace Engine

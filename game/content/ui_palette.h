#pragma once

#include "engine/math/color.h"

// The screens' colours, one set for every window. They follow the in-match display: dark navy
// panels that keep white text readable over the sky and the grey road, the display's green for
// going on, its gold for money and its red for warnings.
namespace Game::Content::Palette {

// Behind a screen that covers the whole scene.
inline constexpr Engine::Color kBackground{0.08f, 0.10f, 0.16f, 1.0f};
// Over the scene behind a popup.
inline constexpr Engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Engine::Color kPanel{0.12f, 0.15f, 0.24f, 0.97f};
inline constexpr Engine::Color kPanelBorder{0.38f, 0.50f, 0.78f, 1.0f};
// A panel inside a panel: list rows, slots.
inline constexpr Engine::Color kPanelInset{0.18f, 0.22f, 0.34f, 1.0f};
inline constexpr Engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr Engine::Color kPrimaryButton{0.18f, 0.70f, 0.33f, 1.0f};
inline constexpr Engine::Color kSecondaryButton{0.20f, 0.48f, 0.90f, 1.0f};
inline constexpr Engine::Color kDisabled{0.45f, 0.47f, 0.52f, 1.0f};
inline constexpr Engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
// Secondary lines: captions, hints, "locked".
inline constexpr Engine::Color kTextMuted{0.70f, 0.75f, 0.86f, 1.0f};
inline constexpr Engine::Color kTextOnButton{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color kTitle{0.99f, 0.76f, 0.16f, 1.0f};
inline constexpr Engine::Color kCoinGold{0.99f, 0.76f, 0.16f, 1.0f};
inline constexpr Engine::Color kGemBlue{0.35f, 0.80f, 1.0f, 1.0f};
inline constexpr Engine::Color kTrophy{1.0f, 0.58f, 0.18f, 1.0f};
inline constexpr Engine::Color kWarning{0.93f, 0.26f, 0.21f, 1.0f};
// A bar's empty track.
inline constexpr Engine::Color kTrack{0.06f, 0.07f, 0.11f, 1.0f};

}  // namespace Game::Content::Palette

// The screen the game and the plug-ins agree on: 800 x 600, whatever the window's size. The
// input plug-in reports the mouse on it, the screens lay out and draw on it, and play takes its
// middle as where a resting mouse stands.
//
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>

inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 600;
inline constexpr int32_t kScreenCentreX = kScreenWidth / 2;
inline constexpr int32_t kScreenCentreY = kScreenHeight / 2;

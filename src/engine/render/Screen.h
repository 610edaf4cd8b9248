#pragma once

#include "engine/core/math/Rect.h"

#include <cstdint>

namespace Engine {

/// What the player sees, in pixels from the bottom left: the window's inside, or without a window a phone's screen of
/// 1080 x 2340.
namespace Screen {

int32_t width();
int32_t height();
Vector2 size();

/// For runs without a visible window, which otherwise decides. Throws for a side below 1 or above Bitmap::kMaxSide.
void SetSize(int32_t width, int32_t height);

/// The part that no notch or rounded corner covers.
Rect safeArea();
/// In pixels: left, bottom, right, top.
void SetSafeInsets(Vector4 insets);

/// As if the screen were a phone's.
float dpi();
int32_t refreshRate();

/// The refreshes of the monitor that a frame waits for. 0 at first: the frame loop keeps its own pace.
int32_t vSyncCount();
void SetVSyncCount(int32_t count);

} // namespace Screen

} // namespace Engine

#pragma once

#include "engine/core/math/Rect.h"
#include "engine/core/types/Enum.h"

namespace Engine {

/// Where something sits in a box that is larger than it.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENGINE_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The share of the spare room that lies to the left of the content, and the share that lies above it.
constexpr Vector2 LeadingShare(Alignment alignment)
{
    const auto index = static_cast<int32_t>(alignment);
    return Vector2(Vector2Int(index % 3, index / 3)) / 2;
}

/// The part of a rectangle that is given in shares of its size.
constexpr Rect PartOf(Rect whole, Rect part)
{
    return {whole.min() + Scale(whole.size(), part.min()), Scale(whole.size(), part.size())};
}

/// Indexes into a Vector2.
inline constexpr int32_t kAxisX = 0;
inline constexpr int32_t kAxisY = 1;

} // namespace Engine

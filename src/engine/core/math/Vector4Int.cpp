/*
 * Gives checked component access by index and a text form such as "(1, 2, 3, 4)".
 */
#include "engine/core/math/Vector4Int.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace Engine {

int32_t Vector4Int::operator[](int32_t index) const
{
    // Must precede the cast and the unchecked array access.
    if (index < 0 || index > 3) {
        throw std::out_of_range(fmt::format("Invalid Vector4Int index addressed: {0}!", index));
    }
    return std::array{x, y, z, w}[static_cast<size_t>(index)];
}

std::string Vector4Int::ToString() const
{
    return fmt::format("({0}, {1}, {2}, {3})", x, y, z, w);
}

} // namespace Engine

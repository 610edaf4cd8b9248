/*
 * Formats a box by center and full size: (0, 0) to (2, 4) gives extents 2 and 4.
 */
#include "fix2d/math/Aabb.h"

#include <fmt/format.h>

namespace Rook::Fix2D {

std::string Aabb::ToString() const
{
    return fmt::format("AABB(center:{0}, {1}, extents:{2}, {3})", Center().x, Center().y, Extents().x, Extents().y);
}

} // namespace Rook::Fix2D

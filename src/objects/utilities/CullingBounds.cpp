/*
 * Registers m_bounds by name, the box GOU_ABTreeViewer sorts and tests objects by.
 */
#include "objects/utilities/CullingBounds.h"

#include "engine/core/types/Register.h"

namespace GOUtility {

ENGINE_REGISTER(CullingBounds)
{
    type.Field("m_bounds", &CullingBounds::m_bounds);
}

} // namespace GOUtility

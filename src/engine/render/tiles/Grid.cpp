/*
 * Registers the cell size and gap, which pitch() adds together.
 */
#include "engine/render/tiles/Grid.h"

#include "engine/core/types/Register.h"

namespace Engine {

ENGINE_REGISTER(Grid)
{
    type.Field("cellSize", &Grid::m_cellSize);
    type.Field("cellGap", &Grid::m_cellGap);
}

} // namespace Engine

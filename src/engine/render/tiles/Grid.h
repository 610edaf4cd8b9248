#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Lays out the cells of the tile maps at and below its object. Cell (0, 0) has its bottom left corner at the origin.
class Grid final : public Component {
    ENGINE_TYPE(Grid, Component);

public:
    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    Vector2 cellGap() const { return m_cellGap; }
    void SetCellGap(Vector2 gap) { m_cellGap = gap; }

    /// From one cell to the next.
    Vector2 pitch() const { return m_cellSize + m_cellGap; }

private:
    Vector2 m_cellSize = Vector2::One();
    Vector2 m_cellGap;
};

} // namespace Engine

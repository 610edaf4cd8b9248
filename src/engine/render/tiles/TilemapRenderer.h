#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Draws those cells of its object's Tilemap that are in view, so the cost does not grow with the map.
/// A floor without holes is cheapest with the built-in Copy shader.
class TilemapRenderer final : public Renderer {
    ENGINE_TYPE(TilemapRenderer, Renderer);

public:
    void Draw(DrawList& list, const DrawView& view) override;

protected:
    std::optional<Bounds> ContentBounds() const override;
};

} // namespace Engine

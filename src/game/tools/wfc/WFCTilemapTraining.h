#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Tile;
class Tilemap;
} // namespace Engine

namespace WFC {

using Engine::Ref;

class WFCTilemapModuleSet;

/// Learns a module set from an example tile map: every tile that it holds becomes a module, weighed by how often it
/// stands there, with the tiles found beside it on each side.
class WFCTilemapTraining final : public Engine::Behaviour {
    ENGINE_TYPE(WFCTilemapTraining, Engine::Behaviour);

public:
    /// Learns from `tilemap`, or else from its own, into `output`, or else into its own. Without `appendMode` the set
    /// keeps none of its old modules.
    void Training(Ref<Engine::Tilemap> tilemap = nullptr, Ref<WFCTilemapModuleSet> output = nullptr,
                  bool appendMode = false);

    static bool Bounds_Contains(const Engine::BoundsInt& bounds, const Engine::Vector3Int& position);
    /// None outside the bounds. Tile maps are flat: only z 0 holds tiles.
    static Ref<Engine::Tile> Tilemap_GetTileSafe(const Engine::Tilemap& tilemap, const Engine::Vector3Int& position,
                                                 const Engine::BoundsInt& bounds);

    Ref<Engine::Tilemap> m_tilemap;
    Ref<WFCTilemapModuleSet> m_output;

protected:
    void OnCreate() override;
};

} // namespace WFC

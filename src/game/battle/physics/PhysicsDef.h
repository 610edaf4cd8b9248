#pragma once

#include "engine/scene/Component.h"
#include "fix2d/shapes/CollisionFilter.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace TansyGame {

using Rook::Fix2D::CollisionFilter;

/// The battle's physics layers and which of them touch. Built once per process, on first use, and never changed.
class PhysicsDef {
public:
    /// Both the layer number and its bit in masks.
    enum class Layer : int32_t {
        /// Touches nothing.
        Default = 0,
        Player = 1,
        /// Ground monsters.
        Enemy = 2,
        /// Tile colliders and the map's fixed bounds.
        Barrier = 3,
        /// The colliders that follow the camera's edges; only projectiles meet them.
        CameraBounds = 4,
        Items = 5,
        Projectiles = 6,
        HitArea_Enemy = 7,
        HitArea_Player = 8,
        /// A player body that only barriers block.
        Player_Collider = 9,
        /// Flying monsters: over barriers, and apart from ground monsters.
        Enemy_Air = 10,
    };
    static constexpr int32_t kLayerCount = 11;

    /// Gives the run's converted colliders their filters from the tables, unless another rule holds that hook already.
    /// Cheap to call again.
    static void Ensure();

    /// Fails with `std::out_of_range` for a number outside the layers.
    static CollisionFilter GetCollisionFilter(Layer layer);
    static CollisionFilter GetCollisionFilter(int32_t layer);

    /// Whether the two layers touch.
    static bool Touches(Layer a, Layer b);
    static uint32_t MaskOf(Layer layer);

    static constexpr uint32_t Bit(Layer layer) { return 1u << (static_cast<uint32_t>(layer) % 32u); }

    template <class... Layers>
    static constexpr uint32_t ToMask(Layer first, Layers... rest)
    {
        return (Bit(first) | ... | Bit(rest));
    }

    static constexpr CollisionFilter MakeCollisionFilter(Layer layer, uint32_t collidesWith)
    {
        return {Bit(layer), collidesWith, 0};
    }
    static constexpr CollisionFilter MakeCollisionFilter(Layer layer, Layer other)
    {
        return MakeCollisionFilter(layer, Bit(other));
    }

    /// The layer whose name matches, ignoring case; `Default` for an empty or unknown name.
    static Layer Parse(std::string_view name);

private:
    struct Tables {
        std::array<std::array<uint8_t, kLayerCount>, kLayerCount> matrix{};
        std::unordered_map<int32_t, uint32_t> maskLut;
    };

    static Tables& tables();
    static void Build(Tables& t);
    static void SetupCollisionMatrix(Tables& t);
    static void _CMV(Tables& t, Layer a, Layer b, uint8_t v);
};

/// Names the physics layer of a scene object in text.
class PhysicsLayer final : public Engine::Component {
    ENGINE_TYPE(PhysicsLayer, Engine::Component);

public:
    PhysicsDef::Layer layer() const { return PhysicsDef::Parse(m_layerName); }

    std::string m_layerName;
};

} // namespace TansyGame

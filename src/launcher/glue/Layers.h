#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

/// The game's numbering of the engine's layers.
namespace TansyGame::Layers {

enum LayerName : int32_t {
    Default = 0,
    TransparentFX = 1,
    Ignore_Raycast = 2,
    Water = 4,
    UI = 5,
    Invisible = 8,
    Unit,
    Terrain,
    Trigger,
    PhysicsBone,
    Block,
    Barrier,
    Distortion,
    Background,
    Shield,
    AirBlock,
    UINormal,
    UITop,
    UIJoystick,
    Projectile,
    LAYER_CUSTOM0 = 24,
    LAYER_CUSTOM1,
    LAYER_CUSTOM2,
    LAYER_CUSTOM3,
    LAYER_CUSTOM4,
    LAYER_CUSTOM5,
    LAYER_CUSTOM6,
    LAYER_CUSTOM7,
};
ENGINE_ENUM(LayerName, Default, TransparentFX, Ignore_Raycast, Water, UI, Invisible, Unit, Terrain, Trigger,
            PhysicsBone, Block, Barrier, Distortion, Background, Shield, AirBlock, UINormal, UITop, UIJoystick,
            Projectile, LAYER_CUSTOM0, LAYER_CUSTOM1, LAYER_CUSTOM2, LAYER_CUSTOM3, LAYER_CUSTOM4, LAYER_CUSTOM5,
            LAYER_CUSTOM6, LAYER_CUSTOM7);

constexpr uint32_t Bitwise(LayerName layer)
{
    return 1U << layer;
}

/// Gives the engine these names. The boot does it first of all.
void NameEngineLayers();

} // namespace TansyGame::Layers

/// Places the game's further layer names on the spare layers, each of which carries one name of either usage.
namespace TansyGame::UserLayers {

enum class LayerUsage : int32_t { Graphic, Physics };

/// Each combination has a layer of its own.
enum class GraphicFeatureLayerMask : int32_t { None = 0, Reflectable = 1, Far = 2, Reflectable_Far = 3, Near = 4 };

/// Places them, unless that has been done.
void Setup();
void Reset();

/// -1 for a combination that has no layer.
int32_t GraphicFeatureLayerToEngine(GraphicFeatureLayerMask mask);

} // namespace TansyGame::UserLayers

#include "launcher/glue/Layers.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/scene/Layers.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DynamicLayers.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

/// By bit of GraphicFeatureLayerMask.
constexpr std::string_view kGraphicFeatures[] = {"Reflectable", "Far", "Near"};
constexpr int32_t kAllGraphicFeatures = (1 << std::size(kGraphicFeatures)) - 1;

constexpr std::string_view kPhysicsLayers[] = {"LevelflowTriggerOnly", "PhysicsLayer1", "PhysicsLayer2",
                                               "PhysicsLayer3",        "PhysicsLayer4", "PhysicsLayer5",
                                               "PhysicsLayer6",        "PhysicsLayer7"};

struct LayersPlacement {
    LayersPlacement() { UserLayers::Reset(); }
};

/// "Reflectable | Near".
std::string NameOfFeatures(int32_t mask)
{
    std::vector<std::string_view> names;
    for (size_t bit = 0; bit < std::size(kGraphicFeatures); ++bit) {
        if ((mask >> bit & 1) != 0) {
            names.push_back(kGraphicFeatures[bit]);
        }
    }
    return Text::Join(names, " | ");
}

} // namespace

void Layers::NameEngineLayers()
{
    for (const EnumEntry& layer : EnumEntries<LayerName>()) {
        Engine::Layers::SetName(static_cast<int32_t>(layer.value), layer.name);
    }
}

void UserLayers::Setup()
{
    Service<LayersPlacement>();
    ULogFile::sharedInstance().Log("UserLayers Setup.");
}

void UserLayers::Reset()
{
    std::vector<int32_t> layers;
    for (const EnumEntry& layer : EnumEntries<Layers::LayerName>()) {
        layers.push_back(static_cast<int32_t>(layer.value));
    }
    DynamicLayers::Clear();
    DynamicLayers::RegisterCustomBuiltinLayers(layers, "LAYER_CUSTOM");

    const int32_t spare = DynamicLayers::definedCount();
    for (int32_t mask = 1; mask <= std::min(spare, kAllGraphicFeatures); ++mask) {
        DynamicLayers::RemapUserLayer(NameOfFeatures(mask), static_cast<int32_t>(LayerUsage::Graphic));
    }
    for (int32_t i = 0; i < std::min<int32_t>(spare, std::size(kPhysicsLayers)); ++i) {
        DynamicLayers::RemapUserLayer(kPhysicsLayers[i], static_cast<int32_t>(LayerUsage::Physics));
    }
    DynamicLayers::Dump();
}

int32_t UserLayers::GraphicFeatureLayerToEngine(GraphicFeatureLayerMask mask)
{
    Service<LayersPlacement>();
    const auto bits = static_cast<int32_t>(mask);
    return bits > 0 && bits <= kAllGraphicFeatures ? DynamicLayers::ConvertUserLayer2Engine(NameOfFeatures(bits)) : -1;
}

} // namespace TansyGame

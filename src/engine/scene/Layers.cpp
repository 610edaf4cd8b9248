/*
 * Keeps one table of layer names, shared through Service, and turns names into indices and bit
 * masks.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Service.h"

#include <algorithm>
#include <array>

namespace Engine::Layers {

namespace {

struct LayersTable {
    LayersTable()
    {
        names[kDefault] = "Default";
        names[kUI] = "UI";
    }

    std::array<std::string, kCount> names;
};

} // namespace

int32_t IndexOf(std::string_view name)
{
    const auto& names = Service<LayersTable>().names;
    const auto found = std::ranges::find(names, name);
    // Layers without a name hold empty strings, so a search for "" would otherwise find layer 1.
    // Of two layers with the same name, the lower index wins.
    return name.empty() || found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

std::string NameOf(int32_t layer)
{
    return layer >= 0 && layer < kCount ? Service<LayersTable>().names[layer] : "";
}

void SetName(int32_t layer, std::string_view name)
{
    // Throws std::out_of_range for an index outside 0 to 31.
    Service<LayersTable>().names.at(layer) = name;
}

uint32_t Mask(std::initializer_list<std::string_view> names)
{
    uint32_t mask = 0;
    for (const std::string_view name : names) {
        if (const int32_t layer = IndexOf(name); layer >= 0) {
            // "Default" and "UI" give 1 | 32 = 33.
            mask |= 1U << layer;
        }
    }
    return mask;
}

} // namespace Engine::Layers

/*
 * Lends a set of spare engine layers and tags to names chosen at run time. Registering fills a
 * registry with slots, remapping then gives a name the first slot whose bit for the wanted usage
 * is free, and a layer lookup goes from the name back to the slot. So registration must come
 * before remapping, and clearing drops slots and names together. Layers and tags share the code
 * but hold separate registries.
 */
#include "kit/core/services/DynamicLayers.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/scene/Layers.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>
#include <vector>

namespace OrvenKit {
namespace {

constexpr int32_t kNoLayer = -1;

/// A spare layer or tag, and the names that it serves.
struct DynamicLayersSlot {
    std::string name;
    int32_t engineLayer = kNoLayer;
    // One bit for each usage taken; names can share a slot if their usages differ.
    int32_t usageMask = 0;
    std::vector<std::string> users;
};

struct DynamicLayersRegistry {
    // Without a prefix any name fits, and an empty prefix stands for the usual one. A name already
    // registered is refused, which keeps one layer or tag from filling two slots.
    bool Add(DynamicLayersSlot slot, std::optional<std::string_view> prefix, std::string_view usualPrefix)
    {
        const bool matches = !prefix || slot.name.starts_with(prefix->empty() ? usualPrefix : *prefix);
        if (!matches || std::ranges::count(slots, slot.name, &DynamicLayersSlot::name) > 0) {
            return false;
        }
        slots.push_back(std::move(slot));
        return true;
    }

    const DynamicLayersSlot* SlotOf(std::string_view user) const
    {
        const auto serves = [user](const DynamicLayersSlot& slot) { return std::ranges::count(slot.users, user) > 0; };
        const auto found = std::ranges::find_if(slots, serves);
        return found != slots.end() ? &*found : nullptr;
    }

    // With slots A and B, a first name for usage 0 gets A, a second for usage 0 gets B, and a
    // third for usage 1 shares A. A name is placed once, whatever the usage, so asking again gives
    // false, as does an empty name or a usage with no free slot.
    bool Remap(std::string_view user, int32_t usage)
    {
        const int32_t bit = ShiftLeft(1, usage);
        const auto free =
            std::ranges::find_if(slots, [bit](const DynamicLayersSlot& slot) { return (slot.usageMask & bit) == 0; });
        if (user.empty() || SlotOf(user) != nullptr || free == slots.end()) {
            return false;
        }
        free->usageMask |= bit;
        free->users.emplace_back(user);
        return true;
    }

    void Dump(std::string_view begin, std::string_view end) const
    {
        if (!UDebug::enabled()) {
            return;
        }
        std::string text = std::string(begin) + '\n';
        for (size_t i = 0; i < slots.size(); ++i) {
            StringUtils::AppendFormatFast(text, "[{0}]: '{1}'", i, slots[i].name);
            std::string_view format = ", has been used as '{0}'";
            for (const std::string& user : slots[i].users) {
                // The exchange gives the longer wording to the first name and a bare comma to
                // those after it.
                StringUtils::AppendFormatFast(text, std::exchange(format, ", '{0}'"), user);
            }
            text += '\n';
        }
        ULogFile::sharedInstance().Log(text.append(end));
    }

    std::vector<DynamicLayersSlot> slots;
};

// Distinct types, because Service is looked up by type and one shared type would mix tags with
// layers.
struct LayerRegistry : DynamicLayersRegistry {};
struct TagRegistry : DynamicLayersRegistry {};

} // namespace

int32_t DynamicLayers::RegisterCustomBuiltinLayers(std::span<const int32_t> engineLayers,
                                                   std::optional<std::string_view> prefix)
{
    int32_t added = 0;
    for (const int32_t layer : engineLayers) {
        added += Service<LayerRegistry>().Add({Layers::NameOf(layer), layer}, prefix, "LAYER_CUSTOM") ? 1 : 0;
    }
    return added;
}

int32_t DynamicLayers::definedCount()
{
    return static_cast<int32_t>(Service<LayerRegistry>().slots.size());
}

bool DynamicLayers::RemapUserLayer(std::string_view userLayerName, int32_t usage)
{
    return Service<LayerRegistry>().Remap(userLayerName, usage);
}

int32_t DynamicLayers::ConvertUserLayer2Engine(std::string_view userLayerName)
{
    const DynamicLayersSlot* slot = Service<LayerRegistry>().SlotOf(userLayerName);
    return slot != nullptr ? slot->engineLayer : kNoLayer;
}

void DynamicLayers::Clear()
{
    Service<LayerRegistry>().slots.clear();
}

void DynamicLayers::Dump()
{
    Service<LayerRegistry>().Dump("DynamicLayers Dump begin:", "DynamicLayers Dump end.");
}

int32_t DynamicTags::RegisterCustomBuiltinTags(std::span<const std::string_view> engineTags,
                                               std::optional<std::string_view> prefix)
{
    int32_t added = 0;
    for (const std::string_view tag : engineTags) {
        added += Service<TagRegistry>().Add({std::string(tag)}, prefix, "TAG_CUSTOM") ? 1 : 0;
    }
    return added;
}

bool DynamicTags::RemapUserTag(std::string_view userTagName)
{
    // The usage is fixed at 0, so a tag serves one name at most.
    return Service<TagRegistry>().Remap(userTagName, 0);
}

void DynamicTags::Clear()
{
    Service<TagRegistry>().slots.clear();
}

void DynamicTags::Dump()
{
    Service<TagRegistry>().Dump("DynamicTags Dump begin:", "DynamicTags Dump end.");
}

} // namespace OrvenKit

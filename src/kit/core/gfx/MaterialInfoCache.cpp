/*
 * Answers shader tag queries from a cache kept per material and lends material arrays out of a
 * shared service. GetTag fills the cache on a miss, and SetOverrideTag keeps remembered values in
 * step with the material; an override set on the material directly is not noticed for a tag
 * already cached. A subscription made in OnInitialize empties the cache at scene unloads.
 */
#include "kit/core/gfx/MaterialInfoCache.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/Scenes.h"
#include "kit/base/logging/LogFile.h"

#include <array>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(MaterialInfoCache) {}

namespace {

/// Entry i has i elements.
struct SharedArrays {
    SharedArrays()
    {
        // Indexing by length needs 33 arrays for lengths 0 to 32, which hold 528 elements in all.
        for (size_t i = 0; i < arrays.size(); ++i) {
            arrays[i].resize(i);
        }
    }

    std::array<std::vector<Ref<Material>>, MaterialInfoCache::kLargestSharedArray + 1> arrays;
    /// The last one lent that was longer than the shared ones.
    std::vector<Ref<Material>> larger;
};

} // namespace

std::span<Ref<Material>> MaterialInfoCache::GetStackMaterialArray(int32_t size)
{
    SharedArrays& shared = Service<SharedArrays>();
    size = std::max(size, 0);
    if (size <= kLargestSharedArray) {
        // Equal lengths share storage: a second loan of the same length, before the first is done
        // with, overwrites it.
        return shared.arrays[static_cast<size_t>(size)];
    }
    // Sets every element to null and may move the storage, so a span lent earlier from here must
    // not be used any more.
    shared.larger.assign(static_cast<size_t>(size), nullptr);
    return shared.larger;
}

void MaterialInfoCache::ClearStackMaterialArray(int32_t size)
{
    if (size >= 0 && size <= kLargestSharedArray) {
        std::ranges::fill(Service<SharedArrays>().arrays[static_cast<size_t>(size)], nullptr);
    }
}

std::string MaterialInfoCache::GetTag(Ref<Material> material, std::string_view tag)
{
    if (!material || tag.empty()) {
        return {};
    }
    TagValues* entry = m_tagsCaches.Find(material);
    if (entry != nullptr) {
        // The first tag asked of a material sits in the entry itself; later ones are searched in
        // order in extras.
        if (entry->tag == tag) {
            return entry->value;
        }
        for (const auto& [name, value] : entry->extras) {
            if (name == tag) {
                return value;
            }
        }
    }
    // An empty answer is remembered too, so a tag the material lacks is asked for once.
    std::string value(material->GetTag(tag));
    if (entry == nullptr) {
        m_tagsCaches.Add(material, {std::string(tag), value, {}});
    } else {
        entry->extras.emplace_back(tag, value);
    }
    return value;
}

void MaterialInfoCache::SetOverrideTag(Ref<Material> material, std::string_view tag, std::string_view value)
{
    if (!material || tag.empty()) {
        return;
    }
    material->SetOverrideTag(tag, value);
    // An empty value is not remembered as such: the material is asked again, and what it now
    // answers is kept.
    const std::string remembered = value.empty() ? std::string(material->GetTag(tag)) : std::string(value);
    TagValues* entry = m_tagsCaches.Find(material);
    // Nothing is cached for a material not asked about yet; the next GetTag reads the new value
    // from it.
    if (entry == nullptr) {
        return;
    }
    if (entry->tag == tag) {
        entry->value = remembered;
        return;
    }
    for (auto& [name, cached] : entry->extras) {
        if (name == tag) {
            cached = remembered;
        }
    }
}

void MaterialInfoCache::OnInitialize()
{
    m_unloaded = Scenes::onUnloaded().Subscribe([this](Ref<Scene>) { OnSceneUnloaded(); });
}

void MaterialInfoCache::OnUninitialize()
{
    m_unloaded = {};
}

void MaterialInfoCache::OnSceneUnloaded()
{
    if (m_tagsCaches.Count() > 0) {
        ULogFile::sharedInstance().Log("Clear material tag cache. size = {0}", m_tagsCaches.Count());
        m_tagsCaches.Clear();
    }
}

} // namespace OrvenKit::Gfx

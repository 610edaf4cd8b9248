#pragma once

#include "engine/core/Event.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {
class Material;
}

namespace OrvenKit::Gfx {

/// Remembers what each material answers for a shader tag, so that a test made every frame is a lookup, and lends
/// material arrays of every length up to 32 so that handing materials to a renderer allocates nothing. Emptied at
/// every scene unload.
class MaterialInfoCache final : public BehaviourSingleton<MaterialInfoCache> {
    ENGINE_TYPE(MaterialInfoCache, BehaviourSingleton<MaterialInfoCache>);

public:
    static constexpr int32_t kLargestSharedArray = 32;

    /// The shared array of exactly that length up to 32, else a new one. Clear it right after use.
    static std::span<Ref<Material>> GetStackMaterialArray(int32_t size);
    static void ClearStackMaterialArray(int32_t size);

    /// "" for a missing material or an empty tag.
    std::string GetTag(Ref<Material> material, std::string_view tag);
    /// Sets the material's own value, and what is remembered of a tag already asked for.
    void SetOverrideTag(Ref<Material> material, std::string_view tag, std::string_view value);
    int32_t Count() const { return m_tagsCaches.Count(); }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    struct TagValues {
        std::string tag;
        std::string value;
        std::vector<std::pair<std::string, std::string>> extras;
    };

    void OnSceneUnloaded();

    Dictionary<Ref<Material>, TagValues> m_tagsCaches;
    Subscription m_unloaded;
};

} // namespace OrvenKit::Gfx

#pragma once

#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "objects/assets/GOU_AutoLoading.h"

#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace OrvenKit {
class AssetReference;
}

namespace GOUtility {

/// The sound clips that an object needs, loaded as a set when it is enabled, if it is told to, and released when it
/// goes. A clip is asked for by its clip name or its alias; a sound by its name or its alias.
class GOU_AudioClipBank final : public GOU_AutoLoading {
    ENGINE_TYPE(GOU_AudioClipBank, GOU_AutoLoading);

public:
    GOU_AudioClipBank() : GOU_AutoLoading(false) {}

    struct ClipRef {
        ENGINE_STRUCT(ClipRef);

        std::string alias;
        /// `path` is the sound's name, `subAssetName` the clip's.
        OrvenKit::AssetReferencePath pathRef;
        bool async = false;
        OrvenKit::HandleRef<OrvenKit::AssetReference> assetRef;

        bool isLoaded() const;
        bool isLoading() const;
        Engine::Ref<Engine::AudioClip> clip() const;
    };

    void ReloadAll();
    void Unload() override;
    void Clear();

    /// Null when no clip of that name is loaded; one still loading is reported and passed over.
    Engine::Ref<Engine::AudioClip> GetClip(std::string_view clipName);
    Engine::Ref<Engine::AudioClip> GetClip(std::string_view clipName, Engine::Ref<Engine::Object>& lipsyncData);
    bool IsLoaded(std::string_view sfxName) const;

    bool isLoading() const;
    /// Every entry is loaded; an empty list counts.
    bool isFullLoaded() const;
    int32_t audioCount() const { return static_cast<int32_t>(m_clips.size()); }

    std::vector<ClipRef> m_clips;

protected:
    void AutoLoad() override { ReloadAll(); }
};

} // namespace GOUtility

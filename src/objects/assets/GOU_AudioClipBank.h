#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/paths/AssetReferencePath.h"

#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace OrvenKit {
class AssetReference;
}

namespace GOUtility {

/// The sound clips that an object needs, loaded as a set when it is enabled and released when it goes. A clip is asked
/// for by its clip name or its alias; a sound by its name or its alias.
class GOU_AudioClipBank final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AudioClipBank, Engine::Behaviour);

public:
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
    void Unload();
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
    bool m_autoLoad = false;
    bool m_unloadWhenDisabled = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override { Unload(); }
    void OnAppQuit() override { Unload(); }

private:
    bool m_autoLoadPerformed = false;
};

} // namespace GOUtility

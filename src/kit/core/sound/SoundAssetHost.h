/*
 * Declares the adapter through which the asset loader reaches the sound system, by implementing
 * the loader's sound interface on top of it.
 */
#pragma once

#include "kit/core/assets/loading/AssetHosts.h"

namespace OrvenKit {

// The class is only referred to here, so its full header is needed just in the source file.
class UniSoundSystem;

/// Lets the asset loader treat the sounds of the list as assets.
class SoundAssetHost final : public ISoundHost {
public:
    explicit SoundAssetHost(Ref<UniSoundSystem> system) : m_system(system) {}

    bool PreloadSFX(std::string_view sfxName, bool async, bool& alreadyLoaded) override;
    bool AddSoundFXStrongRef(std::string_view sfxName) override;
    void ReleaseSoundFXStrongRef(std::string_view sfxName) override;
    bool WaitUntilFullyLoaded(std::string_view sfxName) override;
    std::vector<Sample> GetSamples(std::string_view sfxName, Prefetch prefetch) override;
    std::vector<std::string> GetAllHandleName() override;
    std::optional<std::string> GetEventNameByGUID(std::string_view guid) override;

private:
    // Set once by the constructor and used without a null test.
    Ref<UniSoundSystem> m_system;
};

} // namespace OrvenKit

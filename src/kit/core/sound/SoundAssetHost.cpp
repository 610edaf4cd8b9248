/*
 * Passes the asset loader's requests on to the sound system and translates its answers into the
 * loader's terms. Most calls are plain forwarding; GetSamples gathers its list from a sound's
 * buffers, and event names come from the sound banks' information instead.
 */
#include "kit/core/sound/SoundAssetHost.h"

#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/banks/SoundBanksInfo.h"
#include "kit/core/sound/list/UniSoundBuffer.h"

namespace OrvenKit {

bool SoundAssetHost::PreloadSFX(std::string_view sfxName, bool async, bool& alreadyLoaded)
{
    return m_system->PreloadSFX(sfxName, async, alreadyLoaded);
}

bool SoundAssetHost::AddSoundFXStrongRef(std::string_view sfxName)
{
    return m_system->AddSoundFXStrongRef(sfxName);
}

void SoundAssetHost::ReleaseSoundFXStrongRef(std::string_view sfxName)
{
    m_system->ReleaseSoundFXStrongRef(sfxName);
}

bool SoundAssetHost::WaitUntilFullyLoaded(std::string_view sfxName)
{
    return m_system->WaitUntilFullyLoaded(sfxName);
}

// An unknown sound gives an empty list, and a known one gives an entry for each of its samples,
// loaded or not.
std::vector<ISoundHost::Sample> SoundAssetHost::GetSamples(std::string_view sfxName, Prefetch prefetch)
{
    const Shared<UniSoundFX> sfx = m_system->GetSFXInfo(sfxName);
    if (!sfx) {
        return {};
    }
    if (prefetch != Prefetch::No) {
        // Requested before the loop, so that buffers already loaded by then are listed with their
        // clips.
        sfx->Prefetch(prefetch == Prefetch::Now);
    }
    std::vector<Sample> samples;
    for (const UniSoundFX::SampleInfo& info : sfx->samples) {
        const UniSoundBuffer& buffer = *info.buffer;
        samples.push_back(buffer.Loaded()
                              ? Sample{buffer.GetDataPath(), buffer.clip(), buffer.assets().clip, buffer.lipSyncData()}
                              : Sample{.dataPath = buffer.GetDataPath()});
    }
    return samples;
}

std::vector<std::string> SoundAssetHost::GetAllHandleName()
{
    return m_system->GetAllHandleName();
}

std::optional<std::string> SoundAssetHost::GetEventNameByGUID(std::string_view guid)
{
    std::string name;
    if (!AudioSystem::SoundBanksInfo::sharedInstance().TryGetEventNameByGUID(guid, name)) {
        return std::nullopt;
    }
    return name;
}

} // namespace OrvenKit

/*
 * Sound effects are loaded through the current sound host, and their clips are made available on
 * an AssetReference. LoadSFX has the host preload the sound, takes a strong reference to it, and
 * then picks the named clip at once or polls for it in a queued task. ReleaseSound gives the
 * strong reference back under the same handle. The host may go away between calls, so it is
 * fetched anew each time.
 */
#include "engine/audio/AudioClip.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace OrvenKit {

bool AssetReference::IsSoundLoaded() const
{
    const Shared<ISoundHost> host = AssetHosts::current().sounds;
    return host && host->WaitUntilFullyLoaded(m_held.sfxHandle);
}

void AssetReference::ReleaseSound()
{
    const Shared<ISoundHost> host = AssetHosts::current().sounds;
    // Only a reference that took a strong reference gives one back, which keeps the host's count
    // balanced.
    if (host && m_held.strongRef && !m_held.sfxHandle.empty()) {
        host->ReleaseSoundFXStrongRef(m_held.sfxHandle);
    }
}

Ref<AudioClip> AssetReference::GetAudioClip(Ref<Object>& lipsyncData) const
{
    lipsyncData = nullptr;
    const Shared<ISoundHost> host = AssetHosts::current().sounds;
    std::vector<ISoundHost::Sample> samples;
    if (host && m_type == Type::SFX) {
        Utils::PCall([&] { samples = host->GetSamples(m_held.sfxHandle, ISoundHost::Prefetch::No); });
    }
    for (const ISoundHost::Sample& sample : samples) {
        // The match is by record, since assetRef is the record that TakeClips stored with the
        // named clip. When nothing matches, both the result and lipsyncData are null.
        if (sample.clip && sample.record == m_held.assetRef) {
            lipsyncData = sample.lipsyncData;
            return sample.clip;
        }
    }
    return nullptr;
}

namespace AssetLoader {

namespace {

constexpr float kMaxSoundLoadSeconds = 30;

void TakeClips(AssetReference::Holdings& held, std::span<const ISoundHost::Sample> samples, std::string_view clipName)
{
    for (const ISoundHost::Sample& sample : samples) {
        if (!sample.clip) {
            continue;
        }
        // The first clip with the name wins, and later ones of the same name do not replace it.
        if (!held.subAsset && sample.clip->name() == clipName) {
            held.subAsset = sample.clip;
            held.subAssetName = clipName;
            held.assetRef = sample.record;
            held.path = sample.dataPath;
        }
        // A sound with a single sample leaves audioClips empty. With three samples of which one
        // has no clip, the other two are listed, the named one included.
        if (samples.size() > 1) {
            held.audioClips.emplace_back(sample.clip);
        }
    }
}

/// False while something is still on its way.
bool TakeClipsWhenLoaded(AssetReference& reference, std::string_view clipName)
{
    const Shared<ISoundHost> host = AssetHosts::current().sounds;
    if (!host) {
        ULogFile::sharedInstance().LogError("UniSoundSystem has been closed.");
        // True ends the polling, as no clips can be fetched without a host. The callback still
        // runs.
        return true;
    }
    if (!reference.isLoaded()) {
        return false;
    }
    AssetReference::Holdings& held = reference.holdings();
    if (!clipName.empty()) {
        const std::vector<ISoundHost::Sample> samples = host->GetSamples(held.sfxHandle, ISoundHost::Prefetch::Async);
        // Nothing is taken until every sample has its clip. TakeClips skips missing clips and
        // appends the others, so running it on a partial set would drop some, and repeating it
        // would list others twice.
        if (std::ranges::any_of(samples, [](const ISoundHost::Sample& sample) { return !sample.clip; })) {
            return false;
        }
        TakeClips(held, samples, clipName);
    }
    held.name = held.sfxHandle;
    return true;
}

} // namespace

HandleRef<AssetReference> LoadSFX(std::string_view sfxName, std::string_view clipName, bool async,
                                  const ReferenceCallback& asyncCallback)
{
    const Shared<ISoundHost> host = AssetHosts::current().sounds;
    bool alreadyLoaded = false;
    // The strong reference comes last, so a failed preload leaves none to give back.
    if (!host || !host->PreloadSFX(sfxName, async, alreadyLoaded) || !host->AddSoundFXStrongRef(sfxName)) {
        return nullptr;
    }
    const HandleRef<AssetReference> reference = AssetReference::New(AssetReferenceType::SFX);
    AssetReference::Holdings& held = reference->holdings();
    held.sfxHandle = sfxName;
    held.strongRef = true;
    // The name stays empty while an asynchronous load is pending, and TakeClipsWhenLoaded fills it
    // in.
    held.name = alreadyLoaded || !async ? sfxName : "";

    if (async) {
        const auto finish = [reference, clip = std::string(clipName), asyncCallback] {
            if (!TakeClipsWhenLoaded(*reference, clip)) {
                return false;
            }
            reference->holdings().deferredActionId = ID64::Zero;
            Utils::PCall([&] { asyncCallback(reference); });
            return true;
        };
        held.deferredActionId = DeferredActionQueue::PostTask(finish, kMaxSoundLoadSeconds);
    } else if (!clipName.empty()) {
        TakeClips(held, host->GetSamples(sfxName, ISoundHost::Prefetch::Now), clipName);
    }
    return reference;
}

} // namespace AssetLoader
} // namespace OrvenKit

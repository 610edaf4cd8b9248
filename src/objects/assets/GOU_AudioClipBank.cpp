/*
 * Holds a list of sound clips with one asset handle for each entry, and looks up loaded clips by
 * name. ReloadAll() fills the handles and Unload() releases them while keeping the entries, so the
 * same list can be loaded again. The queries read the state of the handles and never start a load.
 */
#include "objects/assets/GOU_AudioClipBank.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

ENGINE_REGISTER(GOU_AudioClipBank::ClipRef)
{
    type.Field("alias", &GOU_AudioClipBank::ClipRef::alias);
    type.Field("pathRef", &GOU_AudioClipBank::ClipRef::pathRef);
    type.Field("async", &GOU_AudioClipBank::ClipRef::async);
}

ENGINE_REGISTER(GOU_AudioClipBank)
{
    type.Field("m_clips", &GOU_AudioClipBank::m_clips);
    type.Field("m_autoLoad", &GOU_AudioClipBank::m_autoLoad);
    type.Field("m_unloadWhenDisabled", &GOU_AudioClipBank::m_unloadWhenDisabled);
    type.Method("ReloadAll", &GOU_AudioClipBank::ReloadAll);
    type.Method("Unload", &GOU_AudioClipBank::Unload);
    type.Method("Clear", &GOU_AudioClipBank::Clear);
    type.Property("isLoading", &GOU_AudioClipBank::isLoading);
    type.Property("isFullLoaded", &GOU_AudioClipBank::isFullLoaded);
    type.Property("audioCount", &GOU_AudioClipBank::audioCount);
}

bool GOU_AudioClipBank::ClipRef::isLoaded() const
{
    return assetRef && assetRef->isLoaded();
}

bool GOU_AudioClipBank::ClipRef::isLoading() const
{
    // False without a handle, so an entry not yet requested is neither loading nor loaded.
    return assetRef && !assetRef->isLoaded() && assetRef->isLoading();
}

Ref<AudioClip> GOU_AudioClipBank::ClipRef::clip() const
{
    Ref<Object> lipsync;
    return assetRef ? assetRef->GetAudioClip(lipsync) : nullptr;
}

void GOU_AudioClipBank::ReloadAll()
{
    for (ClipRef& clip : m_clips) {
        // The old handle is released before a new one is requested. An entry without a path is
        // released too, but nothing is loaded for it.
        AssetLoader::ReleaseAssetHandle(clip.assetRef);
        if (!clip.pathRef.path.empty()) {
            clip.assetRef = AssetLoader::LoadSFX(clip.pathRef.path, clip.pathRef.subAssetName, clip.async);
        }
    }
}

void GOU_AudioClipBank::Unload()
{
    for (ClipRef& clip : m_clips) {
        AssetLoader::ReleaseAssetHandle(clip.assetRef);
    }
}

void GOU_AudioClipBank::Clear()
{
    // Must come before the list is cleared, since Unload() finds the handles through the entries.
    Unload();
    m_clips.clear();
}

Ref<AudioClip> GOU_AudioClipBank::GetClip(std::string_view clipName)
{
    Ref<Object> lipsync;
    return GetClip(clipName, lipsync);
}

Ref<AudioClip> GOU_AudioClipBank::GetClip(std::string_view clipName, Ref<Object>& lipsyncData)
{
    // Cleared first, so a failed search does not leave the caller with data from an earlier one.
    lipsyncData = nullptr;
    for (const ClipRef& clip : m_clips) {
        // An entry with path "ui", subAssetName "click" and alias "tap" is found here by "click"
        // or "tap", but by IsLoaded() with "ui" or "tap". The check for an empty alias keeps an
        // empty name from matching each entry that has none.
        const bool matches = clip.pathRef.subAssetName == clipName || (!clip.alias.empty() && clip.alias == clipName);
        if (!matches) {
            continue;
        }
        if (clip.isLoaded()) {
            // With duplicate names the first loaded entry wins, and the search ends here.
            return clip.assetRef->GetAudioClip(lipsyncData);
        }
        if (clip.isLoading()) {
            ULogFile::sharedInstance().LogWarning("AudioClip '{0}' is loading...", clip.pathRef.path);
        }
    }
    return nullptr;
}

bool GOU_AudioClipBank::IsLoaded(std::string_view sfxName) const
{
    return std::ranges::any_of(m_clips, [&](const ClipRef& clip) {
        const bool matches = clip.pathRef.path == sfxName || (!clip.alias.empty() && clip.alias == sfxName);
        // A loaded handle is not enough: it must also give a clip.
        return matches && clip.isLoaded() && clip.clip();
    });
}

bool GOU_AudioClipBank::isLoading() const
{
    return std::ranges::any_of(m_clips, &ClipRef::isLoading);
}

bool GOU_AudioClipBank::isFullLoaded() const
{
    return std::ranges::count_if(m_clips, &ClipRef::isLoaded) == static_cast<std::ptrdiff_t>(m_clips.size());
}

} // namespace GOUtility

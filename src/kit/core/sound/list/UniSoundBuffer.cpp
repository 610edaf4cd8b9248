/*
 * Runs one sound file through its states: named, loading, loaded, failed or dropped. Prefetch
 * starts a load through Fetch, which calls the shared loader, takes what it returns and enters the
 * buffer in the audio cache. An asynchronous result comes later to OnArrived, which swaps the real
 * clip in or marks the file as failed. All clip changes after Load go through Take, so that
 * records are unloaded and owned in one place. The cache key is the path, so only one buffer per
 * path can be cached at a time.
 */
#include "kit/core/sound/list/UniSoundBuffer.h"

#include "engine/core/Text.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"

namespace OrvenKit {

namespace {

using UniSoundBufferEx::state;

Ref<AudioClip> ClipOf(const HandleRef<AssetObject>& record)
{
    return record ? record->obj().As<AudioClip>() : nullptr;
}

/// Lets go of records that nobody wants. Their objects stay loaded, since other records may share them.
void Abandon(const SoundAssets& assets)
{
    // A record with an owner belongs to a buffer that took it, and is left alone.
    for (HandleRef<AssetObject> record : {assets.clip, assets.lipSyncData}) {
        if (record && !record->hasOwner()) {
            record->Discard();
            AssetObject::Delete(record);
        }
    }
}

void ReportForeignCacheItem(std::string_view path)
{
    ULogFile::sharedInstance().LogError("Invalid AudioClip cache item : {0}", path);
}

/// Does not count as a use.
Shared<UniSoundBuffer> CachedAt(const std::string& path)
{
    UniSoundBufferEx::AudioCache::ItemInfo item;
    return state().audioCache && state().audioCache->TryGetValueInfo(path, item) ? item.value : nullptr;
}

} // namespace

SoundSourceType UniSoundBuffer::GetSourceTypeFromName(std::string_view fileName, std::string& baseFileName)
{
    std::string extension;
    StringUtils::SplitBaseFilename(std::string(fileName), baseFileName, extension);
    if (Text::EqualsIgnoreCase(extension, "wav")) {
        return SoundSourceType::Wave;
    }
    return Text::EqualsIgnoreCase(extension, "mp3") ? SoundSourceType::MP3 : SoundSourceType::UnDefine;
}

HSndErr UniSoundBuffer::Load(std::string_view baseFileName, bool onlyInfo)
{
    m_dataPath = baseFileName;
    m_isPlaceholder = true;
    // The empty clip is set before any loading, so with onlyInfo the result is OK as long as that
    // clip exists.
    m_clip = UniSoundSystem::emptyClip();
    if (!onlyInfo && state().loader && !m_errorFile) {
        if (IsCachedByAnother()) {
            return HSndErr::FAIL;
        }
        // Such a buffer lives for one play, which would be over before an asynchronous load.
        Fetch(false);
    }
    return m_clip ? HSndErr::OK : HSndErr::FAIL;
}

Ref<AudioClip> UniSoundBuffer::Prefetch(bool async)
{
    if (m_dataPath.empty()) {
        Fail();
    } else if (m_clip && (!m_isPlaceholder || m_isLoading)) {
        // Unlike CachedAt, this Get is the lookup that counts as a use and keeps the clip from
        // ageing. It also checks that the entry is still this buffer.
        if (!state().audioCache || state().audioCache->Get(m_dataPath, false).get() != this) {
            ReportForeignCacheItem(m_dataPath);
        }
        if (!async && m_isLoading) {
            ULogFile::sharedInstance().LogError("Use sync Prefetch when it's already loading in async way: {0}",
                                                m_dataPath);
        }
    } else if (state().loader && !m_isLoading && !m_errorFile) {
        Fetch(async);
    }
    return m_clip;
}

Ref<AudioClip> UniSoundBuffer::GetData()
{
    return Prefetch(state().PrefetchWithLoadAsync);
}

Ref<Object> UniSoundBuffer::lipSyncData() const
{
    return m_assets.lipSyncData ? m_assets.lipSyncData->obj() : nullptr;
}

bool UniSoundBuffer::IncreaseImmortalCount()
{
    return state().audioCache && state().audioCache->IncreaseImmortalCount(m_dataPath);
}

bool UniSoundBuffer::DecreaseImmortalCount()
{
    return state().audioCache && state().audioCache->DecreaseImmortalCount(m_dataPath);
}

void UniSoundBuffer::Unload()
{
    // The check keeps this buffer from removing an entry that another one has under the same path.
    // DropClip may run a second time after the cache has called it, which does no harm: the
    // records are gone by then, so the unloader is not called twice.
    if (IsCached()) {
        state().audioCache->Remove(m_dataPath);
    }
    DropClip();
    m_errorFile = false;
}

void UniSoundBuffer::Release()
{
    Unload();
    // Without a type the loader has no file to look for, and a later use gets the empty clip.
    m_type = SoundSourceType::UnDefine;
}

void UniSoundBuffer::DropClip()
{
    Take(nullptr, {});
    m_isLoading = false;
}

void UniSoundBuffer::Fetch(bool async)
{
    if (IsCachedByAnother()) {
        ReportForeignCacheItem(m_dataPath);
        return;
    }
    // The weak pointer keeps a pending load from prolonging the buffer's life. If the buffer is
    // gone on arrival, the records are given up instead.
    const auto deliver = [weak = weak_from_this()](const SoundAssets& arrived) {
        if (const Shared<UniSoundBuffer> buffer = weak.lock()) {
            buffer->OnArrived(arrived);
        } else {
            Abandon(arrived);
        }
    };
    bool isPlaceholder = async;
    // The loader must not run the callback before it returns. m_isLoading is set only afterwards,
    // and OnArrived would take an earlier delivery for one that was unloaded meanwhile.
    const SoundAssets assets = state().loader(m_dataPath, m_type, isPlaceholder, deliver);
    m_isPlaceholder = isPlaceholder;
    m_isLoading = async && isPlaceholder;

    const Ref<AudioClip> clip = ClipOf(assets.clip);
    if (!clip || !state().audioCache) {
        Abandon(assets);
        m_isPlaceholder = true;
        return;
    }
    Take(clip, assets);
    state().audioCache->Add(m_dataPath, shared_from_this());
}

void UniSoundBuffer::OnArrived(SoundAssets assets)
{
    // It was unloaded meanwhile, which says nothing against the file.
    if (!m_isLoading) {
        Abandon(assets);
        return;
    }
    m_isLoading = false;
    const Ref<AudioClip> clip = ClipOf(assets.clip);
    // The empty clip arriving here means that there was no real one, so it counts as a failure.
    if (clip && clip != UniSoundSystem::emptyClip()) {
        Take(clip, assets);
        m_isPlaceholder = false;
    } else {
        Abandon(assets);
        Fail();
    }
}

void UniSoundBuffer::Take(Ref<AudioClip> clip, const SoundAssets& assets)
{
    // The old records are swapped out first and unloaded if they included a clip. Passing null and
    // no records, as DropClip does, leaves the buffer bare.
    SoundAssets previous = std::exchange(m_assets, assets);
    if (previous.clip && state().unloader) {
        state().unloader(previous);
    }
    m_clip = clip;
    for (const HandleRef<AssetObject>& record : {assets.clip, assets.lipSyncData}) {
        if (record) {
            // The owner mark is what makes Abandon pass over these records.
            record->SetOwner(AssetOwner::Scope_AudioManager, this);
        }
    }
}

void UniSoundBuffer::Fail()
{
    Take(UniSoundSystem::emptyClip(), {});
    m_isPlaceholder = true;
    // From now on Loaded answers true, so nobody waits for a file that will not come.
    m_errorFile = true;
}

bool UniSoundBuffer::IsCached() const
{
    return CachedAt(m_dataPath).get() == this;
}

bool UniSoundBuffer::IsCachedByAnother() const
{
    return CachedAt(m_dataPath) && !IsCached();
}

} // namespace OrvenKit

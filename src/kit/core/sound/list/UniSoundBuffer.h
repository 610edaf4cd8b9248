#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Shared.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/sound/SoundTypes.h"

#include <memory>
#include <string>

namespace OrvenKit {

class AssetObject;

enum class SoundSourceType : int32_t { UnDefine, MP3, Wave };

/// The records of a clip and of the lip-sync data that may come with it.
struct SoundAssets {
    HandleRef<AssetObject> clip;
    HandleRef<AssetObject> lipSyncData;
};

/// One sound file. It loads at its first use, and lends the empty clip until the file is there or when it is missing.
/// The audio cache (see UniSoundBufferEx) drops the clip when nobody has used it for a while. Always `Shared`.
class UniSoundBuffer : public std::enable_shared_from_this<UniSoundBuffer> {
public:
    explicit UniSoundBuffer(SoundSourceType type) : m_type(type) {}

    static SoundSourceType GetSourceTypeFromName(std::string_view fileName, std::string& baseFileName);

    /// Names the file. Unless `onlyInfo` it is also loaded at once, which fails while another buffer has it cached.
    HSndErr Load(std::string_view baseFileName, bool onlyInfo);

    /// The clip as it is now; begins the load if need be.
    Ref<AudioClip> Prefetch(bool async = true);
    /// As Prefetch, in the way that `PrefetchWithLoadAsync` says.
    Ref<AudioClip> GetData();

    /// True also when the file has failed for good.
    bool Loaded() const { return (m_clip && !m_isPlaceholder) || m_errorFile; }
    bool IsLoading() const { return m_isLoading; }
    /// Without the extension.
    const std::string& GetDataPath() const { return m_dataPath; }
    Ref<AudioClip> clip() const { return m_clip; }
    const SoundAssets& assets() const { return m_assets; }
    Ref<Object> lipSyncData() const;

    /// Channels count themselves here while they play it.
    void AddRef() { ++m_refCount; }
    void DecRef() { m_refCount -= m_refCount > 0 ? 1 : 0; }
    bool IsInUse() const { return m_clip && (m_refCount > 0 || m_isLoading); }

    /// Pin and unpin the clip in the cache. False while it is not there.
    bool IncreaseImmortalCount();
    bool DecreaseImmortalCount();

    /// The next use loads the file again, even if it has failed.
    void Unload();
    /// Unloads for good.
    void Release();
    /// For the cache, when the buffer leaves it.
    void DropClip();

private:
    void Fetch(bool async);
    void OnArrived(SoundAssets assets);
    void Take(Ref<AudioClip> clip, const SoundAssets& assets);
    void Fail();
    bool IsCached() const;
    bool IsCachedByAnother() const;

    SoundSourceType m_type;
    std::string m_dataPath;
    bool m_isPlaceholder = false;
    bool m_isLoading = false;
    bool m_errorFile = false;
    Ref<AudioClip> m_clip;
    SoundAssets m_assets;
    uint32_t m_refCount = 0;
};

} // namespace OrvenKit

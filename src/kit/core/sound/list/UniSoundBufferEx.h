#pragma once

#include "kit/base/pools/DataCache.h"
#include "kit/core/sound/list/UniSoundBuffer.h"

#include <functional>

/// How sound buffers load and unload, and the cache in which their clips age: a clip of generation n, from 1 to 5, goes
/// after n minutes without use.
namespace OrvenKit::UniSoundBufferEx {

using AudioCache = DataCache<std::string, Shared<UniSoundBuffer>>;
using LoadCallback = std::function<void(const SoundAssets&)>;

/// `isPlaceholder` goes in true to ask for an asynchronous load. It comes back true when the result is only a stand-in,
/// and the real one will reach the callback after this call has returned.
using LoadFunc = std::function<SoundAssets(std::string_view path, SoundSourceType type, bool& isPlaceholder,
                                           const LoadCallback& asyncCallback)>;
/// Deletes the records, and tells whether there was a clip's.
using UnloadFunc = std::function<bool(SoundAssets& assets)>;

/// What the buffers of a run share. Nothing loads before InitializeCache.
struct State {
    LoadFunc loader;
    UnloadFunc unloader;
    std::unique_ptr<AudioCache> audioCache;
    /// How a play loads a clip that is not there.
    bool PrefetchWithLoadAsync = true;
    /// Look for each file in the current asset variant first.
    bool loadWithVariant = false;
};

State& state();

/// Has buffers load through the asset loader, into an empty cache.
void InitializeCache();
void ClearCacheAll();
void Sweep(DataCacheSweepLevel level = DataCacheSweepLevel::Default);

} // namespace OrvenKit::UniSoundBufferEx

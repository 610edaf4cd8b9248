/*
 * Keeps one reference for each asset path and shares it with whoever asks, through hooks that
 * AssetLoader calls for global assets. A request passes from LoadHook to TryGet, which resolves an
 * alias, looks in the cache and otherwise loads through the loader that the path names. The entry
 * is stored only after LoadAsset returns, so a nested request for the same path can be stored
 * first. Release and Clear take entries out of the cache before they let go of the handles.
 * OnInitialize has to run before AssetLoader can reach this cache.
 */
#include "kit/core/assets/caches/GlobalAssetCache.h"

#include "engine/platform/Json.h"
#include "engine/render/textures/Texture.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/sprites/SpriteManager.h"

#include <algorithm>

namespace OrvenKit {

namespace {

struct LoadChoice {
    void ReadCustomArgs(const Value& args)
    {
        // The present value is the default, so args without "async" change nothing.
        async = args["async"].BoolOr(async);
        // A missing or unknown name fails to parse and leaves the loader as it was. Case is
        // ignored, so "vfx" selects VFX.
        if (LoaderType named{};
            EnumInt32<LoaderType>::TryParse(args["loaderType"].StringOr(""), named, TextComparison::IgnoreCase)) {
            loaderType = named;
        }
    }

    // Has to stay the first member: LoadAsset builds the struct from this one value by aggregate
    // initialisation.
    LoaderType loaderType;
    bool async = false;
};

void PrintSoundLoaded(HandleRef<AssetReference> reference)
{
    UDebug::Print("[{0}]: '{1}', loaded = {2}", reference->type(), reference->name(), reference->isLoaded());
}

// Asks the sprite manager by sub-asset name and path, then loads the asset path and name found in
// its key instead of those in pathRef. An empty key gives null without starting a load.
HandleRef<AssetReference> LoadAtlasSprite(const AssetReferencePath& pathRef, const Type& type, bool async)
{
    const SpriteKey key = SpriteManager::sharedInstance().GetSprite(pathRef.subAssetName, pathRef.path);
    if (key.isEmpty()) {
        return nullptr;
    }
    return AssetLoader::LoadGeneric(key.assetPath, &type,
                                    {key.name, async, {}, AssetTag::AtlasSprite, kCurrentAssetVariant});
}

// The loaders differ in the path they take and in variants: Default passes fullPath and leaves the
// variant empty, so none is tried, while UI, UIAsset and AtlasSprite ask for the current one. A
// loader type without a case gives null, which TryGet counts as a failed load.
HandleRef<AssetReference> LoadThrough(LoadChoice choice, const AssetReferencePath& pathRef, const Type& type)
{
    using namespace AssetLoader;
    const bool async = choice.async;
    switch (choice.loaderType) {
    case LoaderType::Default:
        return LoadGeneric(pathRef.fullPath, &type, {pathRef.subAssetName, async});
    case LoaderType::Prefab:
        return LoadPrefab(pathRef.path, {.async = async});
    case LoaderType::VFX:
        return LoadVFX(pathRef.path, {.async = async});
    case LoaderType::SFX:
        return LoadSFX(pathRef.path, pathRef.subAssetName, async, &PrintSoundLoaded);
    case LoaderType::UI:
        return LoadPrefab(pathRef.path,
                          {.poolName = PoolName::UI, .async = async, .assetVariant = kCurrentAssetVariant});
    case LoaderType::UIAsset: {
        const AssetTag tag = type == TypeOf<Texture>() ? AssetTag::Image2d : AssetTag::None;
        return LoadGeneric(pathRef.fullPath, &type, {pathRef.subAssetName, async, {}, tag, kCurrentAssetVariant});
    }
    case LoaderType::AtlasSprite:
        return LoadAtlasSprite(pathRef, type, async);
    case LoaderType::Scene:
        return LoadScene(pathRef.fullPath, pathRef.path, async);
    default:
        return nullptr;
    }
}

// The handle always repeats the request, but gets its reference and object only if the asset is
// there already. For a failed or still running load assetRef stays null, and ReleaseHook then
// returns false for that handle.
GlobalAssetHandle LoadHook(std::string_view assetPath, const Type* objectType, std::string_view subAssetName,
                           std::string_view alias)
{
    GlobalAssetHandle handle{std::string(assetPath), std::string(alias), objectType, std::string(subAssetName)};
    const auto reference = GlobalAssetCache::sharedInstance().TryGet(assetPath, objectType, subAssetName, alias);
    if (reference && reference->asset()) {
        handle.assetRef = reference;
        handle.asset = subAssetName.empty() ? reference->asset()->obj() : reference->subAsset();
    }
    return handle;
}

// True means that the handle held a reference, even if another holder has already removed the
// entry; AssetLoader then empties the caller's handle. A handle obtained by alias alone has an
// empty assetPath, so Release searches by reference instead.
bool ReleaseHook(GlobalAssetHandle& handle)
{
    if (!handle.assetRef) {
        return false;
    }
    GlobalAssetCache::sharedInstance().Release(handle.assetRef, handle.assetPath);
    return true;
}

} // namespace

void GlobalAssetCache::OnInitialize()
{
    const auto fill = [](auto& slot, auto hook) {
        // A hook that was set earlier is kept, so another implementation installed first stays in
        // charge.
        if (!slot) {
            slot = hook;
        }
    };
    fill(AssetLoader::hooks().LoadGlobalAssetHookFunc, &LoadHook);
    fill(AssetLoader::hooks().ReleaseGlobalAssetHookFunc, &ReleaseHook);
    fill(AssetLoader::hooks().ClearGlobalAssetCacheHookFunc, [] { sharedInstance().Clear(); });
}

void GlobalAssetCache::OnUninitialize()
{
    // The held references go first. Once the hooks are null, LoadGlobalAsset gives an empty
    // handle.
    Clear();
    AssetLoader::hooks().LoadGlobalAssetHookFunc = nullptr;
    AssetLoader::hooks().ReleaseGlobalAssetHookFunc = nullptr;
    AssetLoader::hooks().ClearGlobalAssetCacheHookFunc = nullptr;
}

HandleRef<AssetReference> GlobalAssetCache::LoadAsset(const AssetReferencePath& pathRef, const Type* type,
                                                      const Dataset* extraParams)
{
    type = type != nullptr ? type : AssetReferencePath::GetAssetType(pathRef.assetType);
    if (type == nullptr || pathRef.fullPath.empty()) {
        return nullptr;
    }
    // Later sources override earlier ones: first the path's own loader type, then its JSON args,
    // then extraParams. For example, a path of type Default with "loaderType": "UI" in its args
    // loads as UI unless extraParams names another.
    LoadChoice choice{pathRef.loaderType};
    if (!pathRef.customLoaderArgs.empty()) {
        Utils::PCall([&] { choice.ReadCustomArgs(Json::Parse(pathRef.customLoaderArgs)); });
    }
    if (extraParams != nullptr) {
        extraParams->Get("loaderType", choice.loaderType);
        extraParams->Get("async", choice.async);
    }
    return LoadThrough(choice, pathRef, *type);
}

AssetReferencePath GlobalAssetCache::CreateAssetReferencePath(std::string_view assetPath, const Type* objectType,
                                                              std::string_view subAssetName)
{
    if (assetPath.empty()) {
        return {};
    }
    if (objectType == nullptr) {
        objectType = &AssetLoader::GetTypeFromAssetType(AssetLoader::ClassifyAsset(assetPath));
    }
    return AssetReferencePath::CreateFromFullPath(assetPath, objectType, subAssetName);
}

// The bundle needs Ref_0 itself and Ref_1 on each of its dependencies; one dependency without it
// leaves the flags alone. A bundle with no dependencies passes that second test. Without a
// manifest, or for a path it does not list, nothing happens.
void GlobalAssetCache::MarkAssetBundleCacheFlags(std::string_view assetPath)
{
    const Shared<AssetBundleManifest> manifest = ABMApi::valid() ? ABMApi::GetAssetBundleManifest() : nullptr;
    const Shared<BundleInfo> bundle = manifest ? manifest->Find(assetPath) : nullptr;
    const auto isOwnDependency = [](const Weak<BundleInfo>& other) {
        return HasFlag(other->flags, BundleFlags::Ref_1);
    };
    if (bundle && HasFlag(bundle->flags, BundleFlags::Ref_0) && std::ranges::all_of(bundle->deps, isOwnDependency)) {
        bundle->flags |= BundleFlags::Immortal;
    }
}

HandleRef<AssetReference> GlobalAssetCache::TryGet(std::string_view assetPath, const Type* objectType,
                                                   std::string_view subAssetName, std::string_view alias)
{
    // A path wins over an alias, which is looked up only when the path is empty. An alias that was
    // never registered gives an empty key and so null.
    const std::string key = assetPath.empty() ? m_aliasLUT.GetValueOrDefault(alias) : std::string(assetPath);
    if (key.empty()) {
        return nullptr;
    }
    // The path alone identifies an entry: the type and sub-asset name matter only to the call that
    // loads it. Adding an alias touches the other dictionary, so the pointer into m_cache stays
    // valid.
    if (const Entry* cached = m_cache.Find(key)) {
        if (cached->handle && cached->handle->asset()) {
            CreateAssetPathAlias(key, alias);
        }
        return cached->handle;
    }

    Entry entry{CreateAssetReferencePath(key, objectType, subAssetName)};
    entry.handle = LoadAsset(entry.path, objectType);
    const bool hasFailed = !entry.handle || !(entry.handle->isLoaded() || entry.handle->isLoading());
    // The load's own callbacks may have asked for the same path.
    if (hasFailed || !AddCache(key, entry)) {
        // Reached when the load failed or when a nested request stored the path first. This call's
        // own handle is released either way, and the caller gets the entry stored by the nested
        // request, if there is one.
        AssetLoader::ReleaseAssetHandle(entry.handle);
        return m_cache.GetValueOrDefault(key).handle;
    }
    // A load that is still running has no record yet, so it gets no manager key here, though its
    // alias is registered below.
    if (const HandleRef<AssetObject> record = entry.handle->asset()) {
        record->SetManagerKey(key);
    }
    CreateAssetPathAlias(key, alias);
    ++m_version;
    return entry.handle;
}

bool GlobalAssetCache::Release(HandleRef<AssetReference>& assetRef, std::string_view key)
{
    if (!assetRef) {
        return false;
    }
    // With a key, the entry of that path is removed whichever reference was passed in; with an
    // empty key, the first entry that holds this reference.
    for (const auto& [path, entry] : m_cache) {
        if (key.empty() ? entry.handle == assetRef : path == key) {
            // The handle and the path are copied because Remove destroys the entry that both refer
            // to. Returning straight afterwards keeps the loop from using an iterator into the
            // changed dictionary.
            HandleRef<AssetReference> cached = entry.handle;
            assetRef = nullptr;
            m_cache.Remove(std::string(path));
            ++m_version;
            AssetLoader::ReleaseAssetHandle(cached);
            return true;
        }
    }
    return false;
}

void GlobalAssetCache::Clear()
{
    ++m_version;
    // The entries are moved out first, so anything that a release sets off finds an empty cache
    // and cannot disturb this loop. Since aliases stay, a later request by alias still finds its
    // path and loads it again.
    for (auto& [path, entry] : std::exchange(m_cache, {})) {
        AssetLoader::ReleaseAssetHandle(entry.handle);
    }
}

bool GlobalAssetCache::AddCache(std::string_view key, Entry entry)
{
    return !key.empty() && entry.handle && m_cache.TryAdd(key, std::move(entry));
}

bool GlobalAssetCache::CreateAssetPathAlias(std::string_view assetPath, std::string_view alias)
{
    // The first path registered for an alias keeps it; TryAdd refuses a second one.
    return !assetPath.empty() && !alias.empty() && m_aliasLUT.TryAdd(alias, std::string(assetPath));
}

} // namespace OrvenKit

/*
 * Serves the asset loader from the bundles that are already open, through hooks that the three
 * public functions install. Each hook turns the requested path into a name within a bundle and
 * takes the first open bundle that contains it; if the load from that one fails, no other bundle
 * is tried. Templates and sounds share one hook, so the later of those two calls replaces the
 * earlier, while global assets have a hook of their own.
 */
#include "journey/client/OpenBundles.h"

#include "engine/assets/Bundle.h"
#include "engine/audio/AudioClip.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;

namespace {

HandleRef<AssetObject> LoadFromOpenBundles(std::string_view path, const Type* type, AssetLoadFlag /*flags*/)
{
    // The path comes without folder or extension: "ui/Shop" is sought as
    // "Assets/Resources/ui/Shop.prefab".
    const std::string full = fmt::format("Assets/Resources/{}.prefab", path);
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        if (bundle->Contains(full)) {
            const Ref<Object> found = bundle->Load(full, type ? *type : TypeOf<Object>());
            return found ? AssetObject::NewWithoutUnload(found, {.loadPath = path, .loadType = type}) : nullptr;
        }
    }
    return nullptr;
}

GlobalAssetHandle LoadGlobalFromOpenBundles(std::string_view path, const Type* type, std::string_view subAssetName,
                                            std::string_view alias)
{
    // Keeps loaded handles, with their references, until the process ends, keyed by path alone.
    // The transparent comparison lets a string_view be looked up without making a string.
    static std::map<std::string, GlobalAssetHandle, std::less<>> loaded;
    if (const auto found = loaded.find(path); found != loaded.end()) {
        return found->second;
    }
    GlobalAssetHandle handle{std::string(path), std::string(alias), type, std::string(subAssetName)};
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        if (!bundle->Contains(path)) {
            continue;
        }
        if (const Ref<Object> asset = bundle->Load(path, type ? *type : TypeOf<Object>())) {
            handle.assetRef = AssetReference::New(AssetReferenceType::Generic);
            handle.assetRef->holdings().path = path;
            handle.assetRef->holdings().assetRef =
                AssetObject::NewWithoutUnload(asset, {.loadPath = std::string(path), .loadType = type});
            handle.asset = asset;
            // Stored only once the handle is filled, since the map takes a copy. A failed load is
            // not stored, so the next call searches the bundles again.
            loaded.emplace(std::string(path), handle);
        }
        break;
    }
    return handle;
}

HandleRef<AssetObject> LoadSoundFromOpenBundles(std::string_view path, const Type* type, AssetLoadFlag flags)
{
    // Only a request for exactly AudioClip is served here, and its path must bring its own
    // extension. A clip that no open bundle contains goes on to the loader below.
    if (type == &TypeOf<AudioClip>()) {
        const std::string full = fmt::format("Assets/Resources/{}", path);
        for (const Ref<Bundle>& bundle : Bundle::All()) {
            if (bundle->Contains(full)) {
                const Ref<Object> found = bundle->Load(full, *type);
                return found ? AssetObject::NewWithoutUnload(found, {.loadPath = std::string(path), .loadType = type})
                             : nullptr;
            }
        }
    }
    // Anything else the loader's own way, with the hook put back whatever happens.
    struct Unhooked {
        // Takes the hook out while the loader runs; otherwise its Load would call this function
        // again without end. The destructor restores it after the return value is made, or when
        // Load throws. Copying is forbidden so that it is restored just once.
        decltype(AssetLoader::hooks().LoadHookFunc) hook = std::exchange(AssetLoader::hooks().LoadHookFunc, {});
        Unhooked() = default;
        Unhooked(const Unhooked&) = delete;
        Unhooked& operator=(const Unhooked&) = delete;
        ~Unhooked() { AssetLoader::hooks().LoadHookFunc = std::move(hook); }
    } unhooked;
    return AssetLoader::Load(path, type, flags);
}

} // namespace

void LoadGlobalAssetsFromOpenBundles()
{
    AssetLoader::hooks().LoadGlobalAssetHookFunc = LoadGlobalFromOpenBundles;
}

void LoadTemplatesFromOpenBundles()
{
    AssetLoader::hooks().LoadHookFunc = LoadFromOpenBundles;
}

void LoadSoundsFromOpenBundles()
{
    AssetLoader::hooks().LoadHookFunc = LoadSoundFromOpenBundles;
}

} // namespace Journey

#include "journey/client/OpenBundles.h"

#include "engine/assets/Bundle.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"

#include <fmt/format.h>

#include <map>
#include <string>

namespace Journey {

using namespace Engine;
using namespace OrvenKit;

namespace {

HandleRef<AssetObject> LoadFromOpenBundles(std::string_view path, const Type* type, AssetLoadFlag /*flags*/)
{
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
            loaded.emplace(std::string(path), handle);
        }
        break;
    }
    return handle;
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

} // namespace Journey

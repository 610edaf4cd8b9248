/*
 * Finds built-in assets by a short path and loads them through a provider that can be replaced.
 * The free functions forward to the current provider, whose default version turns the path into
 * full paths and has the built-in store load each of them. Changing the provider leaves the store
 * as it is, and changing the store with UseBundle leaves the provider.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/decoding/AssetStore.h"
#include "engine/core/Service.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/Component.h"

namespace Engine {
namespace {

// The provider is never null: a fresh value starts with the engine's own, which is how SetProvider
// restores it.
struct CurrentProvider {
    std::unique_ptr<ResourceProvider> provider = std::make_unique<ResourceProvider>();
};

enum class ResourcesReach { Asset, AssetOrFolder };

/// The full paths of the built-in assets that a resource path stands for.
std::vector<std::string> Match(std::string_view path, ResourcesReach reach)
{
    const std::shared_ptr<AssetStore> store = Service<AssetLibrary>().builtIn();
    if (!store) {
        return {};
    }
    // For "UI/Bag", the asset "Assets/Resources/UI/Bag.prefab" matches without its extension, and
    // "Assets/Resources/UI/Bag/Icon.png" only as part of the folder. The folder ends in a slash so
    // that "UI/Bags.prefab" does not count as inside it. Files that differ only in extension all
    // match, and the type then decides between them.
    const std::string wanted = std::string(BundleFormat::kResourcesRoot) + std::string(path);
    const std::string folder = wanted.ends_with('/') ? wanted : wanted + "/";
    std::vector<std::string> matches = store->assetPaths();
    std::erase_if(matches, [&](std::string_view full) {
        const bool isAsset = Text::EqualsIgnoreCase(full.substr(0, full.rfind('.')), wanted);
        return !isAsset && !(reach == ResourcesReach::AssetOrFolder && Text::StartsWithIgnoreCase(full, folder));
    });
    return matches;
}

std::vector<Ref<Object>> LoadEach(const std::vector<std::string>& fullPaths, const Type& type)
{
    std::vector<Ref<Object>> objects;
    for (const std::string& path : fullPaths) {
        // The store needs no check here, since Match gives no paths without one.
        std::ranges::copy(Service<AssetLibrary>().builtIn()->Load(path, type), std::back_inserter(objects));
    }
    return objects;
}

} // namespace

Ref<Object> ResourceProvider::Load(std::string_view path, const Type& type)
{
    const std::vector<Ref<Object>> objects = LoadEach(Match(path, ResourcesReach::Asset), type);
    return objects.empty() ? nullptr : objects.front();
}

std::vector<Ref<Object>> ResourceProvider::LoadAll(std::string_view path, const Type& type)
{
    return LoadEach(Match(path, ResourcesReach::AssetOrFolder), type);
}

Shared<AssetRequest> ResourceProvider::LoadAsync(std::string_view path, const Type& type)
{
    const std::vector<std::string> matches = Match(path, ResourcesReach::Asset);
    // Only the first match counts towards the frame's allowance, though the request loads them
    // all.
    const size_t cost = matches.empty() ? 0 : Service<AssetLibrary>().builtIn()->CostOf(matches.front());
    return AsyncOperation::Start(MakeShared<AssetRequest>([matches, &type] { return LoadEach(matches, type); }, cost));
}

void ResourceProvider::UnloadAsset(Ref<Object> asset)
{
    if (!asset.As<SceneObject>() && !asset.As<Component>() && !Service<AssetLibrary>().referenced().contains(asset)) {
        DestroyNow(asset);
    }
}

Ref<Shader> ResourceProvider::FindShader(std::string_view name)
{
    return Shader::FindLoaded(name);
}

namespace Resources {

Ref<Object> Load(std::string_view path, const Type& type)
{
    return provider().Load(path, type);
}

Shared<AssetRequest> LoadAsync(std::string_view path, const Type& type)
{
    return provider().LoadAsync(path, type);
}

std::vector<Ref<Object>> LoadAll(std::string_view path, const Type& type)
{
    return provider().LoadAll(path, type);
}

void UnloadAsset(Ref<Object> asset)
{
    provider().UnloadAsset(asset);
}

Shared<AsyncOperation> UnloadUnusedAssets()
{
    Service<AssetLibrary>().ForgetDestroyedOrphans();
    // The work is already done; this plain operation has nothing to do and only completes in its
    // turn, for callers that wait.
    return AsyncOperation::Start(MakeShared<AsyncOperation>());
}

void SetProvider(std::unique_ptr<ResourceProvider> provider)
{
    // The former provider is destroyed here, so a reference from provider() must not be kept
    // across this call.
    Service<CurrentProvider>() = provider ? CurrentProvider{std::move(provider)} : CurrentProvider{};
}

ResourceProvider& provider()
{
    return *Service<CurrentProvider>().provider;
}

void UseBundle(ByteView bundle)
{
    // The new store is made before it is handed over, so a damaged bundle throws and leaves the
    // former one in use.
    Service<AssetLibrary>().SetBuiltIn(std::make_shared<AssetStore>(BundleReader::FromMemory(bundle)));
}

} // namespace Resources

} // namespace Engine

/*
 * Opens bundles from a file or from memory, at once or as a queued request. A bundle is a thin
 * object around a shared store, which it lists in the library from its construction to its
 * teardown. Loads of one asset or many, direct or queued, all go through LoadWithSubAssets, so
 * they choose alike.
 */
#include "engine/assets/Bundle.h"

#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/decoding/AssetStore.h"
#include "engine/core/Service.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// The reader is made by a callable so that damage found while opening is caught here too. An
// exception of another kind passes on to the caller.
template <class OpenReader>
Ref<Bundle> BundleOpen(std::string_view origin, const OpenReader& openReader)
{
    try {
        return Create<Bundle>(std::make_shared<AssetStore>(openReader()));
    } catch (const BundleFormat::Damaged& damage) {
        Log::Error(fmt::format("Cannot open the bundle {}: {}.", origin, damage.what()));
        return nullptr;
    }
}

} // namespace

Ref<Bundle> Bundle::OpenFile(const std::string& path, uint64_t offset)
{
    return BundleOpen("'" + path + "'", [&] { return BundleReader::FromFile(path, offset); });
}

Shared<BundleRequest> Bundle::OpenFileAsync(const std::string& path, uint64_t offset)
{
    return AsyncOperation::Start(MakeShared<BundleRequest>([=] { return OpenFile(path, offset); }));
}

Ref<Bundle> Bundle::OpenMemory(ByteView bytes)
{
    return BundleOpen("in memory", [&] { return BundleReader::FromMemory(bytes); });
}

Shared<BundleRequest> Bundle::OpenMemoryAsync(ByteView bytes)
{
    // The request runs after this returns, when the caller's bytes may be gone, so it owns a copy.
    return AsyncOperation::Start(
        MakeShared<BundleRequest>([copy = Bytes(bytes.begin(), bytes.end())] { return OpenMemory(copy); }));
}

std::vector<Ref<Bundle>> Bundle::All()
{
    std::vector<Ref<Bundle>> bundles;
    for (const Ref<Object> bundle : Objects::All(TypeOf<Bundle>())) {
        bundles.push_back(bundle.As<Bundle>());
    }
    return bundles;
}

void Bundle::UnloadAll(bool destroyLoadedObjects)
{
    // All gives a list of its own, so destroying a bundle does not disturb the loop.
    for (const Ref<Bundle> bundle : All()) {
        bundle->Unload(destroyLoadedObjects);
    }
}

Bundle::Bundle(std::shared_ptr<AssetStore> store) : m_store(std::move(store))
{
    SetName(m_store->name());
    Service<AssetLibrary>().Add(m_store);
}

bool Bundle::Contains(std::string_view path) const
{
    return m_store->Contains(path);
}

std::vector<std::string> Bundle::assetPaths() const
{
    return m_store->assetPaths();
}

std::vector<std::string> Bundle::scenePaths() const
{
    return m_store->scenePaths();
}

Ref<Object> Bundle::Load(std::string_view path, const Type& type)
{
    const std::vector<Ref<Object>> objects = LoadWithSubAssets(path, type);
    return objects.empty() ? nullptr : objects.front();
}

Shared<AssetRequest> Bundle::LoadAsync(std::string_view path, const Type& type)
{
    return LoadWithSubAssetsAsync(path, type);
}

std::vector<Ref<Object>> Bundle::LoadWithSubAssets(std::string_view path, const Type& type)
{
    return m_store->Load(path, type);
}

Shared<AssetRequest> Bundle::LoadWithSubAssetsAsync(std::string_view path, const Type& type)
{
    // The bundle may be unloaded before the request's turn, and the load then gives an empty list.
    // The type is held by reference and must outlive the request.
    const auto load = [bundle = Ref<Bundle>(this), path = std::string(path), &type] {
        return bundle ? bundle->LoadWithSubAssets(path, type) : std::vector<Ref<Object>>();
    };
    return AsyncOperation::Start(MakeShared<AssetRequest>(load, m_store->CostOf(path)));
}

void Bundle::Unload(bool destroyLoadedObjects)
{
    // This comes first, because the bundle's teardown closes the store.
    if (destroyLoadedObjects) {
        m_store->DestroyLoaded();
    }
    DestroyNow(this);
}

void Bundle::OnTeardown()
{
    Service<AssetLibrary>().Remove(*m_store);
    m_store->Close();
}

Ref<Bundle> BundleRequest::bundle()
{
    FinishNow();
    return m_bundle;
}

bool BundleRequest::Advance()
{
    // The function is taken out of the request, so that what it captured, such as copied bytes, is
    // freed once it has run.
    m_bundle = std::exchange(m_open, nullptr)();
    return true;
}

} // namespace Engine

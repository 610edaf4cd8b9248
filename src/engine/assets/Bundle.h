#pragma once

#include "engine/assets/AssetRequest.h"
#include "engine/core/Bytes.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetStore;
class BundleRequest;

/// An open bundle file. Its assets go by their full path, such as "Assets/Resources/UI/Bag.prefab", in any letter case.
/// While it is open, its scenes can be loaded and other bundles' assets find what they refer to in it.
///
/// Whatever is damaged gives null and one error in the log. An asset that is not there gives null silently.
class Bundle final : public Object {
    ENGINE_TYPE(Bundle, Object);

public:
    /// The file stays open until the bundle is unloaded.
    static Ref<Bundle> OpenFile(const std::string& path, uint64_t offset = 0);
    static Shared<BundleRequest> OpenFileAsync(const std::string& path, uint64_t offset = 0);

    /// Both copy the bytes before they return.
    static Ref<Bundle> OpenMemory(ByteView bytes);
    static Shared<BundleRequest> OpenMemoryAsync(ByteView bytes);

    static std::vector<Ref<Bundle>> All();
    static void UnloadAll(bool destroyLoadedObjects);

    explicit Bundle(std::shared_ptr<AssetStore> store);

    bool Contains(std::string_view path) const;
    std::vector<std::string> assetPaths() const;
    std::vector<std::string> scenePaths() const;

    /// The asset's main object if it is of that type, or else its first sub-object that is; for a component type, that
    /// component of a template's root. Loading an asset again gives the same object.
    Ref<Object> Load(std::string_view path, const Type& type = TypeOf<Object>());
    Shared<AssetRequest> LoadAsync(std::string_view path, const Type& type = TypeOf<Object>());

    template <class T>
    Ref<T> Load(std::string_view path)
    {
        return Load(path, TypeOf<T>()).template As<T>();
    }

    /// All of the asset's objects that are of that type, the main one first.
    std::vector<Ref<Object>> LoadWithSubAssets(std::string_view path, const Type& type = TypeOf<Object>());
    Shared<AssetRequest> LoadWithSubAssetsAsync(std::string_view path, const Type& type = TypeOf<Object>());

    /// Closes and destroys the bundle. The objects that were loaded from it live on unless they are destroyed too.
    void Unload(bool destroyLoadedObjects);

private:
    void OnTeardown() override;

    std::shared_ptr<AssetStore> m_store;
};

/// The asynchronous opening of a bundle.
class BundleRequest final : public AsyncOperation {
public:
    explicit BundleRequest(std::function<Ref<Bundle>()> open) : m_open(std::move(open)) {}

    /// Null when it could not be opened. Asking before it is done opens the bundle inside the call.
    Ref<Bundle> bundle();

private:
    bool Advance() override;

    std::function<Ref<Bundle>()> m_open;
    Ref<Bundle> m_bundle;
};

} // namespace Engine

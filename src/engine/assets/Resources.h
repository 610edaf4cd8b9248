#pragma once

#include "engine/assets/AssetRequest.h"
#include "engine/core/Bytes.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Shader;

/// What stands behind Resources. The game may put a derived class in its place, and call these for the usual behaviour.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    virtual Ref<Object> Load(std::string_view path, const Type& type);
    virtual std::vector<Ref<Object>> LoadAll(std::string_view path, const Type& type);
    virtual Shared<AssetRequest> LoadAsync(std::string_view path, const Type& type);
    virtual void UnloadAsset(Ref<Object> asset);

    /// Answers Shader::Find.
    virtual Ref<Shader> FindShader(std::string_view name);
};

/// The assets that are built into the application package, and so are there before any bundle is open. A path is
/// relative to "Assets/Resources/", has no extension and may be in any letter case: "Default/UI/DefaultLoadingUI".
namespace Resources {

/// The first object of that type at the path, as in Bundle::Load; or null.
Ref<Object> Load(std::string_view path, const Type& type = TypeOf<Object>());
Shared<AssetRequest> LoadAsync(std::string_view path, const Type& type = TypeOf<Object>());

template <class T>
Ref<T> Load(std::string_view path)
{
    return Load(path, TypeOf<T>()).template As<T>();
}

/// Every object of that type at the path or, when it names a folder, below it.
std::vector<Ref<Object>> LoadAll(std::string_view path, const Type& type = TypeOf<Object>());

/// Destroys an asset; the next load makes it anew. Templates, their components and whatever another asset refers
/// to are left alone.
void UnloadAsset(Ref<Object> asset);

/// References are not counted, so the engine cannot tell that an asset is unused: this only forgets the ones that have
/// been destroyed. Memory comes back through Bundle::Unload and UnloadAsset.
Shared<AsyncOperation> UnloadUnusedAssets();

/// Null restores the engine's own.
void SetProvider(std::unique_ptr<ResourceProvider> provider);
ResourceProvider& provider();

/// Takes the built-in resources and scenes from this bundle in place of the package's. Throws when it is damaged.
void UseBundle(ByteView bundle);

} // namespace Resources

} // namespace Engine

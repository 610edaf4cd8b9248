#pragma once

#include "engine/scene/Component.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/paths/AssetReferencePath.h"

namespace OrvenKit {

class AssetReference;
class Dataset;

/// An asset that a component holds for its whole life, and that is loaded when it is first asked for. The component
/// opens it on waking and closes it in its teardown. A template need only give the path's `fullPath`.
class StaticAssetReferencePath {
public:
    ENGINE_STRUCT(StaticAssetReferencePath);

    enum class Status : int32_t { Closed, Open, Tried };

    StaticAssetReferencePath() = default;
    /// A copy, as in a cloned component, names the same asset but starts closed.
    StaticAssetReferencePath(const StaticAssetReferencePath& other) { *this = other; }
    StaticAssetReferencePath& operator=(const StaticAssetReferencePath& other);

    /// False when it is open already.
    bool Open();
    void Close();

    /// Null while closed, and after a load that failed: that is not tried again. See GlobalAssetCache::LoadAsset.
    Ref<Object> Get(const Dataset* extraParams = nullptr);

    Status status() const { return m_status; }
    const HandleRef<AssetReference>& handle() const { return m_handle; }

    AssetReferencePath path;
    /// Releasing it then never unloads the asset's objects.
    bool releaseWithoutDeepUnload = false;

private:
    void Load(const Dataset* extraParams);

    HandleRef<AssetReference> m_handle;
    Status m_status = Status::Closed;
};

/// A component that is nothing but one such reference.
class StaticAssetReferenceStorage final : public Component {
    ENGINE_TYPE(StaticAssetReferenceStorage, Component);

public:
    const AssetReferencePath& path() const { return m_assetReference.path; }
    StaticAssetReferencePath& asset() { return m_assetReference; }

protected:
    void OnCreate() override { m_assetReference.Open(); }
    void OnTeardown() override { m_assetReference.Close(); }

private:
    StaticAssetReferencePath m_assetReference;
};

} // namespace OrvenKit

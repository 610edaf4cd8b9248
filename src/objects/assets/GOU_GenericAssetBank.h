#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/paths/AssetReferencePath.h"

#include <functional>
#include <string>
#include <vector>

namespace OrvenKit {
class AssetReference;
}

namespace GOUtility {

/// Assets of any type that an object needs, loaded as a set when it is enabled. Entries whose asset does not exist are
/// passed over. A language may pick another file for a path: set `m_fixPathFunc`, or replace
/// `GetAssetFullPathByCurrentLanguage` in a subclass.
class GOU_GenericAssetBank : public Engine::Behaviour {
    ENGINE_TYPE(GOU_GenericAssetBank, Engine::Behaviour);

public:
    struct GenericAssetRef {
        ENGINE_STRUCT(GenericAssetRef);

        bool isLoaded() const;
        bool isLoading() const;

        OrvenKit::AssetReferencePath m_pathReference;
        OrvenKit::HandleRef<OrvenKit::AssetReference> handleRef;
        bool async = false;
    };

    void ReloadAll();
    void Unload();
    /// Ignores a reference that the list holds already: the same kinds, region, language, type, path and guid.
    void AddGenericAssetRef(const GenericAssetRef& ref);
    bool CheckResourcesExisted(const GenericAssetRef& ref) const;
    virtual std::string GetAssetFullPathByCurrentLanguage(std::string_view assetFullPath) const;

    bool isLoading() const;
    /// No entry whose asset exists is left unloaded.
    bool isFullLoaded() const;
    /// Every entry is loaded.
    bool isAllLoaded() const;
    int32_t genericAssetCount() const { return static_cast<int32_t>(m_genericAssetRefList.size()); }

    std::function<std::string(std::string_view)> m_fixPathFunc;
    std::vector<GenericAssetRef> m_genericAssetRefList;
    bool m_autoLoad = false;
    bool m_unloadWhenDisabled = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override { Unload(); }
    void OnAppQuit() override { Unload(); }
};

} // namespace GOUtility

#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/core/assets/spawning/ISpawnable.h"

#include <optional>
#include <vector>

namespace GOUtility {

/// Moves the root of an effect, or its whole tree, onto another render layer, and puts every object back on the layer
/// it had before. The earlier layers are kept from the first change on, and follow children that come and go. Objects
/// whose layer is in an ignore mask are left where they are.
class GOU_LayerKeeper final : public Engine::Behaviour, public OrvenKit::ILayerKeeper, public OrvenKit::ISpawnable {
    ENGINE_TYPE(GOU_LayerKeeper, Engine::Behaviour);

public:
    void SetLayer(int32_t layer, bool recursive, int32_t ignoreLayerMask) override
    {
        SetLayer(std::optional(layer), recursive, ignoreLayerMask);
    }
    /// A layer outside 0 to 31 changes nothing. Without a layer, the saved ones come back.
    void SetLayer(std::optional<int32_t> layer, bool recursive = true, int32_t ignoreLayerMask = 0);
    void ResetLayer(bool recursive, int32_t ignoreLayerMask) override
    {
        SetLayer(std::nullopt, recursive, ignoreLayerMask);
    }

    /// The present layers become the saved ones.
    void Save() { FreshCapture(std::nullopt, 0); }
    void UpdateCache(std::optional<int32_t> layer, int32_t ignoreLayerMask);
    void RestoreCache();

    void OnDespawned() override { RestoreCache(); }

    bool autoRestore() const { return m_autoRestore; }
    void SetAutoRestore(bool autoRestore) { m_autoRestore = autoRestore; }
    bool autoChildrenSync() const { return m_autoChildrenSync; }
    void SetAutoChildrenSync(bool sync);
    bool cached() const { return m_cached && !m_savedGOs.empty(); }
    bool childrenDirty() const { return m_childrenDirty; }
    bool hasRecursiveLayer() const { return m_recursiveLayer.has_value(); }
    /// The layer that every kept object is known to share.
    std::optional<int32_t> recursiveLayer() const { return m_recursiveLayer; }
    /// The saved layer of an object of the tree, if it has one.
    std::optional<int32_t> SavedLayerOf(Engine::Ref<Engine::Transform> node) const;

protected:
    void OnChildrenChanged() override;
    void OnTeardown() override;

private:
    class LayerTracker;

    void FreshCapture(std::optional<int32_t> layer, int32_t ignoreLayerMask);
    void Recapture(std::optional<int32_t> layer, int32_t ignoreLayerMask);
    void SyncChildren();

    bool m_autoChildrenSync = false;
    bool m_autoRestore = false;
    /// The object first, then its descendants; the saved layer of each at the same index.
    std::vector<Engine::Ref<Engine::Transform>> m_savedGOs;
    std::vector<int32_t> m_savedLayers;
    bool m_cached = false;
    bool m_childrenDirty = false;
    std::optional<int32_t> m_recursiveLayer;
};

} // namespace GOUtility

#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/records/AssetLoadFlag.h"
#include "kit/core/assets/spawning/PrefabPoolOpArgs.h"
#include "kit/core/presentation/VFXTypes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

class PrefabPool;
class PrefabsDictValue;
class SpawnPool;
class VFXBase;
class VFXffect;
struct VFXPlayAtParams;

/// The quality levels that one path resolution worked with: the manager's, and that of the reduced template it chose.
struct VFXAssetLOD {
    int32_t global = 0;
    int32_t local = 0;

    bool operator==(const VFXAssetLOD&) const = default;
};

/// Owns every effect that plays in the scene. It spawns them from the "VFX" pool, gives each an id, ticks them once a
/// frame and gives the finished ones back; it stops them on request, counts them by tag for callers that cap a kind,
/// and holds the quality level that picks reduced templates.
///
/// Effects started while the manager walks its list (from an effect's tick, a search or a callback) join the list at
/// the next tick; `Get` finds them at once.
class VFXManager final : public BehaviourSingleton<VFXManager> {
    ENGINE_TYPE(VFXManager, BehaviourSingleton<VFXManager>);

public:
    static constexpr std::string_view Empty_VFXffect = "Default/PlaceHolder/VFX/PlaceHolder_VFXffect";
    static constexpr int32_t DefaultVFXPoolCullAbove = 4;
    static constexpr int32_t kTagCount = 32;
    /// The removals of one tick stop after this long.
    static constexpr int32_t kTickBudgetMS = 7;

    using NotifyVFXQualityLevelChanged = std::function<void(VFXQualityLevel oldLevel, VFXQualityLevel newLevel)>;
    /// Receives the arrived effect, registered and not started, or null.
    using AsyncCallback = std::function<void(Ref<VFXffect>)>;

    // Paths. Without a manager no reduced template is tried.

    /// The full template path of an effect at the current quality level and asset variant.
    static std::string FixPath(std::string_view prefabPath, bool withPathRoot);
    static std::string FixPath(std::string_view prefabPath, bool withPathRoot, VFXAssetLOD& assetLOD);
    /// The same written into `path`, whose room is kept: nothing from the heap once it has held as long a path.
    static void FixPath(std::string& path, std::string_view prefabPath, bool withPathRoot, VFXAssetLOD& assetLOD);
    /// One pass into `path`, with or without a variant; `existsChecked` tells whether the result was found to exist.
    static void FixPathPass(std::string& path, std::string_view prefabPath, bool withPathRoot, bool& existsChecked,
                            VFXAssetLOD& assetLOD, std::string_view variant = {});

    /// The effect component on a spawned instance, added when missing; other effect components are replaced.
    static Ref<VFXffect> Require(Ref<SceneObject> sceneObject, Ref<SpawnPool> pool);

    // Quality.

    VFXQualityLevel qualityLevel() const { return m_qualityLevel; }
    void SetQualityLevel(VFXQualityLevel value) { SetQualityLevel(value, true); }
    /// Returns the previous level; tells the listeners only when `notify` is set.
    VFXQualityLevel SetQualityLevel(VFXQualityLevel value, bool notify);
    /// Returns a key for removing it.
    int32_t AddQualityListener(NotifyVFXQualityLevelChanged listener);
    void RemoveQualityListener(int32_t key);

    // Registry.

    /// Refuses null and an effect that has an id already.
    bool EnCache(Ref<VFXBase> effect, int32_t tag = 0, int32_t id = 0);
    Ref<VFXBase> Get(int32_t id) const;
    bool Contains(int32_t id) const;
    /// What the predicate throws comes out.
    Ref<VFXBase> Find(const std::function<bool(VFXBase&)>& predicate);
    std::vector<Ref<VFXBase>> FindAll(const std::function<bool(VFXBase&)>& predicate);
    int32_t activeCount() const { return static_cast<int32_t>(m_vfxList.size() + m_defferCache.size()); }
    /// 0 for a tag outside 0 to 31.
    int32_t GetVfxTagCount(int32_t tag) const;
    int32_t curPoolCullAbove() const { return m_curPoolCullAbove; }
    Ref<SpawnPool> pool() const { return m_pool; }

    // Playing.

    /// Spawns, registers and starts an effect; its id, or 0.
    int32_t PlayAt(const VFXPlayAtParams& params);
    int32_t PlayAt(const VFXPlayAtParams& params, Ref<VFXffect>& effect);
    /// Spawned and registered, not started.
    Ref<VFXffect> Load(std::string_view prefabPath, bool withRootPath = true, bool async = false, int32_t vfxTag = 0,
                       int32_t assetUsageScopeMask = 0, const PrefabPoolOpArgs& poolOpArgs = {});
    /// Registers the arrived effect and hands it over, not started. Returns the load's id.
    ID64 AsyncRequireLoad(std::string_view prefabPath, AsyncCallback asyncCallback, bool withRootPath = true,
                          AssetLoadOption options = AssetLoadOption::InstantiatePrefab, int32_t vfxTag = 0,
                          int32_t assetUsageScopeMask = 0, const PrefabPoolOpArgs& poolOpArgs = {},
                          int32_t instanceId = 0);
    /// The placeholder while an asynchronous template is not pooled yet, and when it cannot be had.
    Ref<Transform> LoadPrefab(std::string_view prefabPath, bool withPathRoot = true, bool async = false,
                              int32_t assetUsageScopeMask = 0, const PrefabPoolOpArgs& poolOpArgs = {});
    /// Spawns and gives back at once, so that the template stays pooled.
    void PreloadPrefab(std::string_view prefabPath, bool withPathRoot = true, bool async = false,
                       int32_t assetUsageScopeMask = 0);
    void UnloadPrefab(Ref<Transform> instance);
    /// Keeps at least `count` instances of an effect free in the pool, each with its effect component, so that as many
    /// can play at once without loading or copying anything: for an effect that plays minutes into a battle, or in a
    /// window that opens in the middle of one. They outlast the sweeps until the pool is next cleared, as a level ends.
    /// False when the template cannot be had.
    bool Reserve(std::string_view prefabPath, int32_t count, bool withRootPath = true);
    /// Room for `count` effects playing at once, besides those of `Reserve`, in what lists the effects that play: for a
    /// battle whose plays are capped, so that more playing at once than ever before grows nothing.
    void MakeRoomForPlaying(int32_t count);
    /// How many effects' pools are held by `Reserve`.
    int32_t reservedCount() const { return static_cast<int32_t>(m_reserved.size()); }

    // Stopping.

    bool Remove(int32_t id);
    /// Clears the caller's id when it succeeds.
    bool RemoveAndClear(int32_t& id);
    /// False only for null. A looping or hidden effect vanishes at once; another may play its closing animation.
    bool Remove(Ref<VFXBase> effect);
    void RemoveByTag(int32_t tag);
    /// Whether it follows an object: it has a parent other than the pool and the manager's own nodes.
    bool IsBound(Ref<VFXBase> effect) const;
    /// Finishes every effect that has no parent, and puts the tag counters right.
    void RemoveAllNoParentVFX();

    // Each frame, and the pool.

    void Tick(float deltaTime);
    void ReturnToPool(Ref<Transform> instance);
    void Sweep(bool force = false, bool includeImmortals = false);
    void TrimUnusedPrefabPools();
    void ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals);
    void ClearPool(bool forceClearAll);
    void ClearExcludeVariant(std::string_view variant);
    void ResetPoolGeneration();
    int32_t GetAssetUsageScopeCount(int32_t scope) const;
    bool TryGetPrefabPool(std::string_view prefabPath, PrefabsDictValue& entry, bool withRootPath = true);
    bool TryGetPrefabPool(std::string_view prefabPath, PrefabsDictValue& entry, VFXAssetLOD& assetLOD,
                          bool withRootPath = true);
    bool ExistsInPool(std::string_view prefabPath, bool withRootPath = true);
    bool ExistsInPoolWithFullPath(std::string_view path);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    struct Entry {
        int32_t id = 0;
        Ref<VFXBase> effect;
    };

    /// Sets the walk's flag, and clears it however the walk ends.
    class Lock;

    Ref<Transform> LoadPrefabInternal(std::string_view prefabPath, VFXPathWithRoot withPathRoot, bool async,
                                      int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs);
    /// The instance of the template at its full path, or the placeholder.
    Ref<Transform> LoadPrefabAt(std::string_view path, bool async, int32_t assetUsageScopeMask,
                                const PrefabPoolOpArgs& poolOpArgs);
    void OnAsyncLoaded(Ref<Transform> instance, const AsyncCallback& callback, int32_t vfxTag, bool preloadOnly,
                       int32_t instanceId);
    void MergeDeferred();
    void VFXFinished(Ref<VFXBase> effect);
    void Park(Ref<VFXBase> effect, Ref<Transform> node);
    /// Lets the pools of `Reserve` be swept and cleared again.
    void ReleaseReserved();

    bool m_locked = false;
    Dictionary<int32_t, Ref<VFXBase>> m_vfxContainer;
    std::vector<Entry> m_vfxList;
    std::vector<Entry> m_defferCache;
    std::vector<HandleRef<PrefabPool>> m_reserved;
    /// The instances that the reserved pools were made to hold.
    int32_t m_reservedRoom = 0;
    /// Those of `MakeRoomForPlaying`.
    int32_t m_playingRoom = 0;
    /// The room of the template paths that effects are played and reserved by, lent to one call at a time.
    std::string m_playPath;
    /// The room of the instances that `Reserve` spawns at once, lent to one call at a time.
    std::vector<Ref<Transform>> m_reserving;
    Ref<SpawnPool> m_pool;
    int32_t m_curPoolCullAbove = DefaultVFXPoolCullAbove;
    VFXQualityLevel m_qualityLevel = VFXQualityLevel::High;
    std::array<int32_t, kTagCount> m_vfxTagCount{};
    Ref<Transform> m_tempInactiveNode;
    Ref<Transform> m_tempActiveNode;
    std::vector<std::pair<int32_t, NotifyVFXQualityLevelChanged>> m_onNotifyVFXQualityLevelChanged;
    int32_t m_nextListenerKey = 0;
};

} // namespace OrvenKit

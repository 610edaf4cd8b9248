#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/Pooled.h"
#include "kit/core/assets/bundles/AssetBundleRef.h"
#include "kit/core/assets/records/AssetLoadFlag.h"

#include <functional>
#include <string>
#include <vector>

namespace OrvenKit {

class AssetMemoryRecord;
class AssetObject;
class ObjectNames;

/// Receives the record of an asynchronous load, which is null when nothing was loaded: `{this, [this](auto asset) {}}`.
using AssetCallback = Delegate<HandleRef<AssetObject>>;

enum class AssetOwnerScopeId : int32_t {
    None,
    AssetBundleManager,
    EngineWebRequest,
    EngineResourcesLoader,
    LoadQueue,
    SpawnPool,
    AssetCache,
    AudioManager,
    Custom = 100,
    Reset = 10000,
};
ENGINE_ENUM(AssetOwnerScopeId, None, AssetBundleManager, EngineWebRequest, EngineResourcesLoader, LoadQueue, SpawnPool,
            AssetCache, AudioManager, Custom, Reset);

/// The holder that may delete a record.
struct AssetOwner {
    using ScopeId = AssetOwnerScopeId;

    struct Scope {
        ScopeId id;
        int32_t level;
    };

    static constexpr Scope Scope_None{ScopeId::None, 0};
    static constexpr Scope Scope_AssetBundleManager{ScopeId::AssetBundleManager, 1};
    static constexpr Scope Scope_EngineWebRequest{ScopeId::EngineWebRequest, 1};
    static constexpr Scope Scope_EngineResourcesLoader{ScopeId::EngineResourcesLoader, 1};
    static constexpr Scope Scope_LoadQueue{ScopeId::LoadQueue, 2};
    static constexpr Scope Scope_SpawnPool{ScopeId::SpawnPool, 3};
    static constexpr Scope Scope_AssetCache{ScopeId::AssetCache, 3};
    static constexpr Scope Scope_AudioManager{ScopeId::AudioManager, 3};
    static constexpr Scope Scope_Custom{ScopeId::Custom, 100};
    static constexpr Scope Scope_Reset{ScopeId::Reset, 10000};

    std::string ToString() const;
    bool operator==(const AssetOwner&) const = default;

    ScopeId id = ScopeId::None;
    int32_t level = 0;
    /// Only ever compared.
    const void* obj = nullptr;
};

/// How an asset was loaded.
struct AssetOrigin {
    std::string_view loadPath;
    /// Null: the object's own type.
    const Type* loadType = nullptr;
    AssetLoadFlag loadFlags = AssetLoadFlag::None;
    /// The record takes this reference, and releases it when it unloads.
    std::optional<AssetBundleRef> abRef;
    std::string_view loadCallStack;
    std::string_view fullAssetPath;
};

/// The record of one loaded asset: its object or objects, its bundle reference and its owner. Main thread only.
///
/// A record is not counted. Whoever receives one calls `SetOwner`, and on letting go deletes it only if it has no owner
/// or is still that holder's. Deleting unloads the objects, except templates and data assets.
class AssetObject final : public Pooled<AssetObject> {
public:
    using Owner = AssetOwner;
    using Objects = std::vector<Ref<Object>>;

    /// A substitution of the loaded objects; it counts when `flags` is not 0.
    struct Backup {
        int32_t flags = 0;
        Ref<Object> obj;
        Objects objs;
        Ref<Object> srcObj;
        Objects srcObjs;
    };

    /// For tools; the game installs none.
    struct Hooks {
        /// Returns true when it has unloaded the objects itself.
        std::function<bool(Ref<Object>& obj, Objects& objs, Backup& backup, bool deep)> unloadAssetHook;
        std::function<Backup(Ref<Object> obj, const Objects& objs)> backupCtor;
        std::function<void(Backup& backup)> backupDtor;
        std::function<std::string(std::string_view callStack)> parseCallstackExtraInfo;
    };

    AssetObject();
    ~AssetObject() override;

    static HandleRef<AssetObject> New(Ref<Object> o, const AssetOrigin& origin);
    /// May reorder the objects. The main object stays the one that came first.
    static HandleRef<AssetObject> New(Objects objects, const AssetOrigin& origin);
    /// For an object that the record must never unload.
    static HandleRef<AssetObject> NewWithoutUnload(Ref<Object> o, const AssetOrigin& origin);

    /// Gives an object to a record that was made empty. False when it has one, or would get a second callback.
    static bool PostAttachAsset(const HandleRef<AssetObject>& handle, Ref<Object> o, const Type* loadType,
                                std::function<void()> onDestroy = nullptr, bool withoutUnload = false);

    /// Unloads the record and ends every handle to it. Safe on a dead handle, and from the record's own callbacks.
    static void Delete(HandleRef<AssetObject>& handle);

    static Hooks& hooks();
    /// Whether, in debug mode, records note where they were loaded.
    static bool debugTracing();
    static void SetDebugTracing(bool tracing);
    static std::string AppendExtraStackInfo(std::string_view callStack);

    /// Only a scope of a higher level takes over. Returns whether it did, and the previous owner.
    std::pair<bool, Owner> SetOwner(Owner::Scope scope, const void* owner = nullptr);
    bool IsOwnedBy(Owner::Scope scope, const void* owner = nullptr) const;
    bool hasOwner() const { return m_owner.id != Owner::ScopeId::None; }
    const Owner& owner() const { return m_owner; }

    void Unload() { UnloadInternal(!m_discarded); }
    /// Lets go of the objects and the bundle, but leaves the objects loaded.
    void UnloadWeak() { UnloadInternal(false); }
    /// Makes every later unload a weak one.
    void Discard() { m_discarded = true; }

    Ref<Object> obj() const { return m_obj; }
    const Objects& objs() const { return m_objs; }
    bool isArray() const { return !m_objs.empty(); }
    bool isSceneObject() const;
    const std::string& name() const;
    Ref<Object> FindObject(std::string_view name, const Type* type = nullptr) const;
    std::string_view GetNameOfObjects(int32_t index) const;

    const Type* type() const { return m_loadType; }
    AssetLoadFlag loadFlags() const { return m_loadFlags; }
    const std::string& loadPath() const { return m_loadPath; }
    const std::string& fullAssetPath() const { return m_fullAssetPath; }
    const std::string& loadCallStack() const { return m_loadCallStack; }
    int64_t loadTimeMS() const { return m_loadTimeMS; }
    int64_t lifeTimeMS() const;
    int32_t loadFrame() const { return m_loadFrame; }
    /// -1 unless asset memory is being recorded.
    int64_t memoryUsedSize() const;
    /// An empty one once its owner is gone.
    const AssetBundleRef& abRef() const;

    /// The key under which a cache or pool files the record. Only the first key that is set counts.
    const std::string& managerKey() const { return m_managerPath; }
    void SetManagerKey(std::string_view key);
    bool isManaged() const { return !m_managerPath.empty(); }

    /// The order of reports: scenes first, then by type, name, size, path and load time.
    int32_t CompareTo(const AssetObject& other) const;

private:
    HandleRef<AssetObject> Fill(const AssetOrigin& origin);
    void ApplyBackup();
    void DropObjects();
    void UnloadInternal(bool deep);
    void UnloadObjects();
    void Reset();

    Ref<Object> m_obj;
    Objects m_objs;
    Backup m_backup;
    const Type* m_loadType = nullptr;
    AssetLoadFlag m_loadFlags = AssetLoadFlag::None;
    std::string m_loadPath;
    std::string m_fullAssetPath;
    std::string m_loadCallStack;
    int64_t m_loadTimeMS = 0;
    int32_t m_loadFrame = -1;
    std::string m_managerPath;
    AssetBundleRef m_ref;
    std::function<void()> m_onDestroy;
    mutable std::string m_objName;
    Shared<ObjectNames> m_objNames;
    /// While asset memory is profiled.
    std::unique_ptr<AssetMemoryRecord> m_memoryRecord;
    Owner m_owner;
    bool m_discarded = false;
    bool m_isDeleting = false;
};

} // namespace OrvenKit

#pragma once

#include "kit/base/values/SValue.h"
#include "kit/core/assets/caches/IAssetHandle.h"
#include "kit/core/assets/sprites/SpriteKey.h"

namespace Engine {
class AudioClip;
class Transform;
} // namespace Engine

namespace OrvenKit {

class PrefabPool;
class SpawnPool;

enum class AssetReferenceType : int32_t { None, Prefab, VFX, SFX, Generic, Scene };
ENGINE_ENUM(AssetReferenceType, None, Prefab, VFX, SFX, Generic, Scene);

/// A user's hold on something that `AssetLoader` loaded: an instance, an effect, a sound, an asset or a scene. Nothing
/// frees it but `AssetLoader::ReleaseAssetHandle`, which undoes all that the load took, a pending request included.
class AssetReference final : public Pooled<AssetReference> {
public:
    using Type = AssetReferenceType;

    /// What the loader took for the reference. It is the loader's to fill.
    struct Holdings {
        std::string name;
        std::string path;
        AssetLoadOption options = AssetLoadOption::Default;
        AssetLoadFlag flags = AssetLoadFlag::None;
        ID64 asyncReqId;
        ID64 deferredActionId;
        /// The record belongs to its cache or pool.
        HandleRef<AssetObject> assetRef;
        /// On the template pool, the sound effect or the cache entry.
        bool strongRef = false;

        Ref<SpawnPool> pool;
        HandleRef<PrefabPool> prefabPool;
        Ref<Transform> instance;
        /// The running effect's id, or the scene's instance id.
        int32_t managerId = 0;

        std::string sfxHandle;
        std::vector<Ref<Object>> audioClips;

        HandleRef<IAssetHandle> genericAsset;
        std::string subAssetName;
        Ref<Object> subAsset;
        SpriteKey sprite;
    };

    /// Loads inside one do not keep their bundles open.
    class DisableStrongRef {
    public:
        DisableStrongRef() { ++s_disableStrongRef; }
        DisableStrongRef(const DisableStrongRef&) = delete;
        DisableStrongRef& operator=(const DisableStrongRef&) = delete;
        ~DisableStrongRef() { --s_disableStrongRef; }
    };

    static HandleRef<AssetReference> New(Type type);
    /// Safe on a dead handle, and from the callbacks that it causes.
    static void Delete(HandleRef<AssetReference>& handle);

    static AssetLoadFlag FixAssetLoadFlags(AssetLoadFlag flags);

    Type type() const { return m_type; }
    const std::string& path() const { return m_held.path; }
    const std::string& name() const { return m_type == Type::SFX ? m_held.sfxHandle : m_held.name; }
    bool isLoading() const;
    bool isLoaded() const;

    HandleRef<AssetObject> asset() const;
    /// The sub-asset if it has one, or else the record's object; null when that is not a `T`.
    template <class T>
    Ref<T> As() const
    {
        return object().As<T>();
    }
    Ref<Object> object() const;
    AssetTag assetTag() const;
    std::optional<ImageInfo> imageSize() const;
    Ref<Object> subAsset() const { return m_held.subAsset; }
    /// The clips of a sound effect that has several.
    const std::vector<Ref<Object>>& subAssets() const { return m_held.audioClips; }
    Ref<AudioClip> audioClip() const;
    Ref<AudioClip> GetAudioClip(Ref<Object>& lipsyncData) const;

    /// The spawned object or the running effect.
    Ref<Transform> instance() const { return m_held.instance; }
    HandleRef<PrefabPool> prefabPool() const;

    /// A count for the holders' own use: nothing happens at 0.
    int32_t GetUserRefCount() const { return m_userRefCount; }
    int32_t IncUserRef() { return ++m_userRefCount; }
    int32_t DecUserRef() { return --m_userRefCount; }

    /// `dtor` runs when the data is replaced or the reference is deleted.
    void SetUserData(SValue value, std::function<void(SValue&)> dtor = nullptr);
    const SValue& userData() const { return m_userData; }
    /// False when there was none.
    bool UnloadUserData();

    Holdings& holdings() { return m_held; }
    /// Picks the named object out of the loaded record, and counts a sprite with the sprite manager.
    bool LoadSubAsset(const Engine::Type* type);

private:
    void Unload();
    void ReleaseScene();
    void StopEffect();
    void ReleaseInstance();
    void ReleaseSound();
    void ReleaseGeneric();
    bool IsSoundLoaded() const;

    static inline int32_t s_disableStrongRef = 0;

    Type m_type = Type::None;
    Holdings m_held;
    SValue m_userData;
    std::function<void(SValue&)> m_userDataDtor;
    int32_t m_userRefCount = 0;
    bool m_isDeleting = false;
};

} // namespace OrvenKit

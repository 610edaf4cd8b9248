/*
 * Gives users a pooled hold on a loaded asset and undoes in one place what the load took. The
 * loader fills `Holdings`, the accessors answer from them, and `Delete` runs `Unload`, whose steps
 * check which holdings apply. The holdings are cleared only afterwards, because those steps read
 * paths, ids and pools from them. The reference then returns to the pool, to be taken again under
 * another type.
 */
#include "kit/core/assets/records/AssetReference.h"

#include "engine/render/textures/Sprite.h"
#include "engine/scene/Scenes.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace OrvenKit {

namespace {

// `managerId` is a scene's instance id only in a reference of type `Scene`, so this is for no
// other type. Null once the scene is no longer loaded.
Ref<Scene> SceneOf(const AssetReference::Holdings& held)
{
    for (const Ref<Scene> scene : Scenes::loaded()) {
        if (scene->instanceId() == held.managerId) {
            return scene;
        }
    }
    return nullptr;
}

} // namespace

HandleRef<AssetReference> AssetReference::New(Type type)
{
    AssetReference& reference = Take();
    reference.m_type = type;
    return &reference;
}

void AssetReference::Delete(HandleRef<AssetReference>& handle)
{
    AssetReference* reference = std::exchange(handle, nullptr).get();
    if (reference == nullptr || std::exchange(reference->m_isDeleting, true)) {
        return;
    }
    Utils::PCall([reference] { reference->Unload(); });
    reference->m_held = {};
    reference->m_type = Type::None;
    reference->m_isDeleting = false;
    reference->GiveBack();
}

AssetLoadFlag AssetReference::FixAssetLoadFlags(AssetLoadFlag flags)
{
    // A count rather than a flag, so that scopes nest: when the inner of two ends, the count is
    // still 1 and the flag is still stripped.
    return s_disableStrongRef > 0 ? flags & ~AssetLoadFlag::StrongReferences : flags;
}

void AssetReference::Unload()
{
    m_userRefCount = 0;
    // The user's destructor runs first, while the holdings are still intact.
    UnloadUserData();
    Revoke();

    // Pending work is cancelled before the holdings are released, so that it does not complete
    // into a reference that is being emptied.
    if (m_held.deferredActionId != ID64::Zero) {
        DeferredActionQueue::Cancel(m_held.deferredActionId);
    }
    if (m_held.asyncReqId != ID64::Zero) {
        AssetLoader::CancelAsyncLoading(m_held.asyncReqId);
    }
    if (m_type == Type::Scene) {
        ReleaseScene();
    } else if (m_type == Type::VFX) {
        StopEffect();
    }
    ReleaseInstance();
    ReleaseSound();
    if (!m_held.sprite.isEmpty()) {
        m_held.sprite.Release();
    }
    ReleaseGeneric();
}

void AssetReference::ReleaseScene()
{
    // The scene goes before its record, because deleting the record releases the bundle.
    Destroy(SceneOf(m_held));
    // No cache or pool holds the record that keeps a scene's bundle open.
    if (m_held.assetRef && m_held.assetRef->IsOwnedBy(AssetOwner::Scope_Custom, this)) {
        AssetObject::Delete(m_held.assetRef);
    }
}

void AssetReference::ReleaseInstance()
{
    if (m_type == Type::Prefab && m_held.instance) {
        const bool isHeld = HasFlag(m_held.options, AssetLoadOption::DisableAutoActivation);
        if (m_held.pool) {
            m_held.pool->Despawn(m_held.instance, !isHeld, isHeld);
        } else {
            Destroy(m_held.instance->sceneObject());
        }
    }
    if (m_held.strongRef && m_held.prefabPool) {
        m_held.prefabPool->ReleaseStrongRef();
    }
}

void AssetReference::ReleaseGeneric()
{
    // The cache entry is found by its path, so the mark is taken back only when there is one, and
    // before the handle is freed.
    if (m_held.genericAsset && m_held.strongRef && !m_held.path.empty() && AssetManager::valid()) {
        AssetManager::sharedInstance().SetImmortal(m_held.path, false);
    }
    AssetHandleHelper::Free(m_held.genericAsset);
}

bool AssetReference::isLoading() const
{
    return m_held.asyncReqId != ID64::Zero || m_held.deferredActionId != ID64::Zero ||
           (m_held.genericAsset && m_held.genericAsset->isLoading());
}

bool AssetReference::isLoaded() const
{
    // Scenes and sounds are checked for their actual state; the other types count as loaded as
    // soon as they have a record.
    switch (m_type) {
    case Type::None:
        return false;
    case Type::SFX:
        return IsSoundLoaded();
    case Type::Scene:
        return static_cast<bool>(SceneOf(m_held));
    default:
        return static_cast<bool>(m_held.assetRef);
    }
}

HandleRef<AssetObject> AssetReference::asset() const
{
    // The cache entry's record comes first; `assetRef` serves when there is no entry or the entry
    // has no record.
    const HandleRef<AssetObject> cached = m_held.genericAsset ? m_held.genericAsset->asset() : nullptr;
    return cached ? cached : m_held.assetRef;
}

Ref<Object> AssetReference::object() const
{
    if (m_held.subAsset) {
        return m_held.subAsset;
    }
    const HandleRef<AssetObject> record = asset();
    return record ? record->obj() : nullptr;
}

AssetTag AssetReference::assetTag() const
{
    return m_held.genericAsset ? m_held.genericAsset->tag() : AssetTag::None;
}

std::optional<ImageInfo> AssetReference::imageSize() const
{
    return m_held.genericAsset ? m_held.genericAsset->imageSize() : std::nullopt;
}

Ref<AudioClip> AssetReference::audioClip() const
{
    Ref<Object> lipsyncData;
    return GetAudioClip(lipsyncData);
}

HandleRef<PrefabPool> AssetReference::prefabPool() const
{
    if (m_held.prefabPool || !m_held.pool) {
        return m_held.prefabPool;
    }
    return m_held.pool->GetPrefabPoolFromInstance(m_held.instance);
}

void AssetReference::SetUserData(SValue value, std::function<void(SValue&)> dtor)
{
    UnloadUserData();
    m_userData = std::move(value);
    m_userDataDtor = std::move(dtor);
}

bool AssetReference::UnloadUserData()
{
    if (!m_userDataDtor && !m_userData.HasValue()) {
        return false;
    }
    // Both members are emptied before the destructor runs, so a destructor that calls back in here
    // finds nothing and does not run twice.
    SValue data = std::exchange(m_userData, {});
    if (const auto dtor = std::exchange(m_userDataDtor, nullptr)) {
        Utils::PCall([&] { dtor(data); });
    }
    return true;
}

bool AssetReference::LoadSubAsset(const Engine::Type* type)
{
    // Once a sub-asset is set, a further call returns false as well, so its sprite is not counted
    // twice.
    if (m_held.subAsset || type == nullptr || m_held.subAssetName.empty() || !m_held.assetRef ||
        !m_held.assetRef->isArray()) {
        return false;
    }
    m_held.subAsset = m_held.assetRef->FindObject(m_held.subAssetName, type);
    const Ref<Sprite> sprite = m_held.subAsset.As<Sprite>();
    if (sprite && SpriteManager::valid()) {
        // A reference without a cache entry has the tag `None` and so uses the sprite bank.
        const int32_t bank = assetTag() == AssetTag::AtlasSprite ? SpriteKey::kAtlasBank : SpriteKey::kSpriteBank;
        m_held.sprite = SpriteManager::sharedInstance().GetSprite(m_held.subAssetName, m_held.path, bank);
        // `Unload` gives this count back through the same key.
        m_held.sprite.AddRef(sprite);
    }
    return static_cast<bool>(m_held.subAsset);
}

} // namespace OrvenKit

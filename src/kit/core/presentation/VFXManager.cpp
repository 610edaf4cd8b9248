/*
 * Loads effects from the VFX pool, registers them under ids and tags, ticks them and gives them
 * back when they finish. A play runs through LoadPrefabInternal, Require and EnCache before the
 * effect starts. The table finds an effect by its id, and the list is what Tick walks; during that
 * walk the manager is locked, and new effects wait in m_defferCache for the next merge. Remove
 * only finishes and parks an effect, and Tick then collects it. Pooled effects are reused, so an
 * entry counts only while its effect still carries the entry's id.
 */
#include "kit/core/presentation/VFXManager.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/UIParticle.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"

#include "engine/animation/Clocks.h"

#include <algorithm>
#include <utility>

namespace OrvenKit {

ENGINE_REGISTER(VFXManager) {}

// While one lives, EnCache leaves m_vfxList alone and puts new effects in m_defferCache, so an
// index loop over the list keeps its bounds, and OnUninitialize does nothing. The destructor ends
// the lock, which covers early returns and throwing predicates too.
class VFXManager::Lock {
public:
    explicit Lock(VFXManager& manager) : m_manager(manager) { m_manager.m_locked = true; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { m_manager.m_locked = false; }

private:
    VFXManager& m_manager;
};

namespace {

/// The asset system's way to the manager, while it runs.
class EffectHost final : public IEffectHost {
public:
    Ref<SpawnPool> pool() override { return Manager() ? Manager()->pool() : nullptr; }
    std::string FixPath(std::string_view path, bool withPathRoot) override
    {
        return VFXManager::FixPath(path, withPathRoot);
    }
    int32_t SetQualityLevel(int32_t level) override
    {
        const Ref<VFXManager> manager = Manager();
        // Notify is false, so a level set through the asset system reaches no listener and writes
        // no log line. Without a manager the old level reads as 0.
        return manager ? static_cast<int32_t>(manager->SetQualityLevel(static_cast<VFXQualityLevel>(level), false)) : 0;
    }
    int32_t Play(std::string_view fullPath) override
    {
        const Ref<VFXManager> manager = Manager();
        // Full marks the path as complete, and LoadPrefabInternal then uses it without FixPath.
        return manager
                   ? manager->PlayAt(VFXPlayAtParams(std::string(fullPath), {.withRootPath = VFXPathWithRoot::Full}))
                   : 0;
    }
    Ref<Transform> GetTransform(int32_t id) override
    {
        const Ref<VFXManager> manager = Manager();
        const Ref<VFXBase> effect = manager ? manager->Get(id) : nullptr;
        return effect ? effect->transform() : nullptr;
    }
    void Remove(int32_t id) override
    {
        if (const Ref<VFXManager> manager = Manager()) {
            manager->Remove(id);
        }
    }

private:
    static Ref<VFXManager> Manager() { return VFXManager::valid() ? VFXManager::sharedInstance() : nullptr; }
};

// Decides how an instance changes parents: a RectTransform keeps its local values, other
// transforms their world pose.
bool IsInterface(Ref<Transform> t)
{
    return t && t->Is<RectTransform>();
}

// Tells a live registration from a stale one. OnDespawned sets the id to 0, so an entry kept for
// id 7 stops matching once its effect is back in the pool, and still does when a later use gets id
// 8.
bool Carries(const Ref<VFXBase>& effect, int32_t id)
{
    return effect && effect->id() == id;
}

PoolLoadArgs SpawnArgs(AssetLoadOption options, int32_t mask, const PrefabPoolOpArgs& poolOpArgs)
{
    return {.options = options,
            .flags = AssetLoadFlag::StrongReferences,
            .assetUsageScopeMask = mask,
            .poolOpArgs = poolOpArgs};
}

} // namespace

// Quality.

VFXQualityLevel VFXManager::SetQualityLevel(VFXQualityLevel value, bool notify)
{
    const VFXQualityLevel old = m_qualityLevel;
    if (value == old) {
        return old;
    }
    // Stored before the listeners run, so one that sets the same level again returns at the check
    // above instead of starting another round.
    m_qualityLevel = value;
    if (!notify) {
        return old;
    }
    // A listener may add or remove listeners.
    const auto listeners = m_onNotifyVFXQualityLevelChanged;
    for (const auto& [key, listener] : listeners) {
        Utils::PCall(listener, old, value);
    }
    ULogFile::sharedInstance().Log("VFXQualityLevel changed: {0} -> {1}", EnumName(old), EnumName(value));
    return old;
}

// Returns the key that RemoveQualityListener takes. An empty listener is not stored and gets 0.
int32_t VFXManager::AddQualityListener(NotifyVFXQualityLevelChanged listener)
{
    if (!listener) {
        return 0;
    }
    m_onNotifyVFXQualityLevelChanged.emplace_back(++m_nextListenerKey, std::move(listener));
    return m_nextListenerKey;
}

void VFXManager::RemoveQualityListener(int32_t key)
{
    std::erase_if(m_onNotifyVFXQualityLevelChanged, [key](const auto& entry) { return entry.first == key; });
}

// Registry.

bool VFXManager::EnCache(Ref<VFXBase> effect, int32_t tag, int32_t id)
{
    // An id other than 0 means that the effect is registered for this use already. Refusing it
    // keeps one entry and one tag count per use.
    if (!effect || effect->id() != VFXBase::InvalidId) {
        return false;
    }
    effect->SetVfxTag(tag);
    const int32_t given = effect->GenInstanceId(id);
    // During a walk the effect gets its id at once but waits for MergeDeferred. Get searches the
    // waiting ones too, so the id works from the start.
    if (m_locked) {
        m_defferCache.push_back({given, effect});
    } else {
        if (!m_vfxContainer.TryAdd(given, effect)) {
            return false;
        }
        m_vfxList.push_back({given, effect});
    }
    // VFXFinished takes this count back under the same conditions, so a change here needs the same
    // change there. An effect with a tag outside the range still plays, but is not counted.
    if (!effect->isPlaceholder() && tag >= 0 && tag < kTagCount) {
        ++m_vfxTagCount[static_cast<size_t>(tag)];
    }
    return true;
}

// Looks in the table first and then through the deferred entries, checking in both that the effect
// still carries the id. A stale id therefore gives null and not the effect's next use.
Ref<VFXBase> VFXManager::Get(int32_t id) const
{
    if (id == VFXBase::InvalidId) {
        return nullptr;
    }
    if (const Ref<VFXBase> effect = m_vfxContainer.GetValueOrDefault(id); Carries(effect, id)) {
        return effect;
    }
    for (const Entry& entry : m_defferCache) {
        if (entry.id == id && Carries(entry.effect, id)) {
            return entry.effect;
        }
    }
    return nullptr;
}

bool VFXManager::Contains(int32_t id) const
{
    return m_vfxContainer.ContainsKey(id) || std::ranges::any_of(m_defferCache, [id](const Entry& entry) {
               return entry.id == id && Carries(entry.effect, id);
           });
}

Ref<VFXBase> VFXManager::Find(const std::function<bool(VFXBase&)>& predicate)
{
    // Effects that the predicate plays are deferred, so this search does not visit them.
    const Lock lock(*this);
    for (size_t i = 0; i < m_vfxList.size(); ++i) {
        const Ref<VFXBase> effect = m_vfxList[i].effect;
        if (effect && predicate(*effect)) {
            return effect;
        }
    }
    return nullptr;
}

std::vector<Ref<VFXBase>> VFXManager::FindAll(const std::function<bool(VFXBase&)>& predicate)
{
    // The matches are gathered under the lock and handed over after it, so the caller can remove
    // or play effects while going through them.
    const Lock lock(*this);
    std::vector<Ref<VFXBase>> found;
    for (size_t i = 0; i < m_vfxList.size(); ++i) {
        const Ref<VFXBase> effect = m_vfxList[i].effect;
        if (effect && predicate(*effect)) {
            found.push_back(effect);
        }
    }
    return found;
}

int32_t VFXManager::GetVfxTagCount(int32_t tag) const
{
    return tag >= 0 && tag < kTagCount ? m_vfxTagCount[static_cast<size_t>(tag)] : 0;
}

// Playing.

int32_t VFXManager::PlayAt(const VFXPlayAtParams& params)
{
    Ref<VFXffect> effect;
    return PlayAt(params, effect);
}

int32_t VFXManager::PlayAt(const VFXPlayAtParams& params, Ref<VFXffect>& effect)
{
    // Cleared first, so the failures below leave null beside the returned 0.
    effect = nullptr;
    PrefabPoolOpArgs poolOpArgs{.pose = params.GetPose(),
                                .subscribeArgs = SubscribeArgs::FromSubscribeId(params.subscribeId)};
    const Ref<Transform> instance =
        LoadPrefabInternal(params.prefabPath, params.withRootPath, params.async == VFXUseAsyncLoad::True,
                           params.assetUsageScopeMask, poolOpArgs);
    if (!instance) {
        return 0;
    }
    // A negative layer leaves the prefab's own. Where the object has a keeper the change goes
    // through it; otherwise the hierarchy is set directly. IgnoreVFXMask is passed either way.
    if (params.layer >= 0 && params.layer != instance->sceneObject()->layer()) {
        if (ILayerKeeper* keeper = ILayerKeeper::Find(*instance->sceneObject())) {
            keeper->SetLayer(params.layer, true, LayerUtils::Get().IgnoreVFXMask);
        } else {
            EngineUtils::SetLayerRecursively(instance, params.layer, LayerUtils::Get().IgnoreVFXMask);
        }
    }
    const Ref<VFXffect> spawned = Require(instance->sceneObject(), m_pool);
    if (!spawned) {
        return 0;
    }
    if (params.parent) {
        instance->SetParent(params.parent, IsInterface(instance) ? KeepWorld::No : KeepWorld::Yes);
    }
    instance->SetLocalScale(params.scale);
    spawned->SetBaseSpeedScale(params.speedScale);
    // Set only now, because OnSpawned clears the synchronizer and would wipe one given earlier.
    if (params.userClockSynchronizer) {
        spawned->userClockSynchronizer = params.userClockSynchronizer;
    }
    if (!EnCache(spawned, params.vfxTag, 0)) {
        return 0;
    }
    // Read before Play: an effect that is given back during its own start has id 0 afterwards, and
    // the caller should still get the id it was played under.
    const int32_t id = spawned->id();
    effect = spawned;
    Silently([&] {
        // A despawn leaves the level at 3, so an unforced request for 3 would return before
        // OnLODChanged. Level and density come before Play, so that the effect starts with them.
        spawned->SetLOD(params.maxLod, true);
        spawned->SetParticleDensity(params.particleDensity);
        spawned->Play(params.ownerMask, params.playOnce);
    });
    return id;
}

// Registers the effect without starting it; that is left to the caller. When the template is not
// to be had, the effect is the placeholder's, and null comes back only when that fails as well.
Ref<VFXffect> VFXManager::Load(std::string_view prefabPath, bool withRootPath, bool async, int32_t vfxTag,
                               int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs)
{
    const Ref<Transform> instance = LoadPrefab(prefabPath, withRootPath, async, assetUsageScopeMask, poolOpArgs);
    const Ref<VFXffect> effect = instance ? Require(instance->sceneObject(), m_pool) : nullptr;
    if (!effect) {
        return nullptr;
    }
    EnCache(effect, vfxTag, VFXBase::GenId());
    return effect;
}

// Shows no placeholder, unlike an async PlayAt: the callback gets the effect once its instance
// arrives, registered but not started, or null when none does. An `instanceId` of 0 makes EnCache
// draw a fresh id.
ID64 VFXManager::AsyncRequireLoad(std::string_view prefabPath, AsyncCallback asyncCallback, bool withRootPath,
                                  AssetLoadOption options, int32_t vfxTag, int32_t assetUsageScopeMask,
                                  const PrefabPoolOpArgs& poolOpArgs, int32_t instanceId)
{
    const std::string path = FixPath(prefabPath, withRootPath);
    ID64 requestId;
    // The callback finds the manager anew, so that it does not outlive it.
    const InstanceCallback arrived = [callback = std::move(asyncCallback), vfxTag,
                                      instanceId](Ref<Transform> instance) {
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->OnAsyncLoaded(instance, callback, vfxTag, false, instanceId);
        }
    };
    AssetLoader::LoadPrefabFromPoolAsync(path, arrived, m_pool, requestId,
                                         SpawnArgs(options, assetUsageScopeMask, poolOpArgs));
    return requestId;
}

// Ends both kinds of async load. A preloaded instance just goes back to the pool, where a later
// play can find it. Otherwise the effect is registered before the callback runs, so that the
// callback can already use its id.
void VFXManager::OnAsyncLoaded(Ref<Transform> instance, const AsyncCallback& callback, int32_t vfxTag, bool preloadOnly,
                               int32_t instanceId)
{
    if (preloadOnly) {
        if (instance && m_pool) {
            m_pool->Despawn(instance);
        }
        return;
    }
    Ref<VFXffect> effect;
    if (instance) {
        effect = Require(instance->sceneObject(), m_pool);
        if (effect) {
            EnCache(effect, vfxTag, instanceId);
        }
    }
    Utils::PCall(callback, effect);
}

// Returns the object's VFXffect, adding one where there is none. Effect components of another kind
// are despawned before they are destroyed, so that they release what they hold and leave the
// shared totals.
Ref<VFXffect> VFXManager::Require(Ref<SceneObject> sceneObject, Ref<SpawnPool> pool)
{
    if (!sceneObject) {
        return nullptr;
    }
    if (const Ref<VFXffect> existing = sceneObject->GetComponent<VFXffect>()) {
        return existing;
    }
    // Only a foreign effect component that has to be replaced is worth a warning; a bare object just gets one.
    const std::vector<Ref<VFXBase>> foreign = sceneObject->GetComponents<VFXBase>();
    for (const Ref<VFXBase>& other : foreign) {
        Silently([&] { other->OnDespawned(); });
        EngineUtils::DestroyObject(other);
    }
    if (!foreign.empty()) {
        constexpr std::string_view kAddedAtRunTime = "Add component: {0} at runtime! This will cause performace "
                                                     "issue, please create a prefab to solve this. object:{1}";
        if (UDebug::enabled()) {
            ULogFile::sharedInstance().LogError(kAddedAtRunTime, "VFXffect", sceneObject->name());
        } else {
            ULogFile::sharedInstance().Log(kAddedAtRunTime, "VFXffect", sceneObject->name());
        }
    }
    const Ref<VFXffect> added = sceneObject->AddComponent<VFXffect>();
    if (added) {
        // The component arrives after the pool has spawned the object, so the spawn steps are run
        // by hand. The scope makes `pool` the current one, which OnSpawned records as the pool of
        // origin.
        const SpawnPool::Scope scope(pool);
        Silently([&] {
            added->OnSpawned();
            added->CacheComponents();
        });
    }
    return added;
}

Ref<Transform> VFXManager::LoadPrefab(std::string_view prefabPath, bool withPathRoot, bool async,
                                      int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs)
{
    return LoadPrefabInternal(prefabPath, withPathRoot ? VFXPathWithRoot::True : VFXPathWithRoot::False, async,
                              assetUsageScopeMask, poolOpArgs);
}

Ref<Transform> VFXManager::LoadPrefabInternal(std::string_view prefabPath, VFXPathWithRoot withPathRoot, bool async,
                                              int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs)
{
    // The kept room is taken for this play and handed back at its end, so that a play started from within this one
    // (a spawned effect's own callbacks) has a path of its own.
    std::string path = std::move(m_playPath);
    if (withPathRoot == VFXPathWithRoot::Full) {
        path.assign(prefabPath);
    } else {
        VFXAssetLOD assetLOD;
        FixPath(path, prefabPath, withPathRoot == VFXPathWithRoot::True, assetLOD);
    }
    const Ref<Transform> instance = LoadPrefabAt(path, async, assetUsageScopeMask, poolOpArgs);
    m_playPath = std::move(path);
    return instance;
}

// An async request for a template that is not pooled starts a preload and returns the placeholder
// for this play; the loaded instance goes to the pool for later plays of the same path. When the
// template is pooled already, `async` makes no difference.
Ref<Transform> VFXManager::LoadPrefabAt(std::string_view path, bool async, int32_t assetUsageScopeMask,
                                        const PrefabPoolOpArgs& poolOpArgs)
{
    const PoolLoadArgs now = SpawnArgs(AssetLoadOption::InstantiatePrefab, assetUsageScopeMask, poolOpArgs);
    Ref<Transform> instance;
    if (!async || AssetLoader::IsInPool(path, m_pool)) {
        instance = AssetLoader::LoadPrefabFromPool(path, m_pool, now).second;
    } else {
        ID64 requestId;
        const InstanceCallback preloaded = [](Ref<Transform> arrived) {
            if (VFXManager::valid()) {
                VFXManager::sharedInstance()->OnAsyncLoaded(arrived, {}, 0, true, 0);
            }
        };
        AssetLoader::LoadPrefabFromPoolAsync(path, preloaded, m_pool, requestId,
                                             SpawnArgs(AssetLoadOption::Default, assetUsageScopeMask, poolOpArgs));
    }
    if (!instance) {
        // A template that is still on its way, or that cannot be had, shows the placeholder.
        instance = AssetLoader::LoadPrefabFromPool(Empty_VFXffect, m_pool, now).second;
    }
    return instance;
}

void VFXManager::PreloadPrefab(std::string_view prefabPath, bool withPathRoot, bool async, int32_t assetUsageScopeMask)
{
    if (prefabPath.empty()) {
        return;
    }
    // The instance is wanted only for filling the pool. With `async` it may be the placeholder,
    // which goes straight back while the real template loads on its own.
    if (const Ref<Transform> instance = LoadPrefab(prefabPath, withPathRoot, async, assetUsageScopeMask)) {
        m_pool->Despawn(instance);
    }
}

void VFXManager::MakeRoomForPlaying(int32_t count)
{
    // The list and the table of those playing have room for them all at once, and for the reserved ones besides.
    m_playingRoom = std::max(count, 0);
    const int32_t room = m_reservedRoom + m_playingRoom;
    m_vfxList.reserve(static_cast<size_t>(room));
    m_vfxContainer.Reserve(room);
}

// Spawns the instances, readies them, keeps their pool from being swept and only then gives them
// back. One spawned instance is enough for true; false means that none could be had or that the
// arguments or the pool were missing.
bool VFXManager::Reserve(std::string_view prefabPath, int32_t count, bool withRootPath)
{
    if (!m_pool || prefabPath.empty() || count < 1) {
        return false;
    }
    // The path and the list take the room kept from the calls before, so that reserving a pool that is full already,
    // as each skill that shares an effect does as it is gained, takes nothing from the heap. They are lent to this
    // call alone, since a spawned instance may reserve or play an effect of its own.
    std::string path = std::move(m_playPath);
    VFXAssetLOD assetLOD;
    FixPath(path, prefabPath, withRootPath, assetLOD);
    std::vector<Ref<Transform>> instances = std::move(m_reserving);
    instances.clear();
    const PoolLoadArgs now = SpawnArgs(AssetLoadOption::InstantiatePrefab, 0, {});
    // The instances take their particle systems from the shared stock, which the background would then refill in the
    // frames of play: it is refilled here instead, before they go back.
    const Ref<Gfx::VFXParticleSystemPool> stock = Gfx::VFXParticleSystemPool::TryGet();
    const int32_t stocked = stock ? stock->freeCount() : 0;
    // All spawned at once, so that the free ones already in the pool count towards `count`.
    instances.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const Ref<Transform> instance = AssetLoader::LoadPrefabFromPool(path, m_pool, now).second;
        // A failure ends the spawning, but the instances made so far still go through the steps
        // below.
        if (!instance) {
            break;
        }
        // A missing VFXffect is added here and not during the first play.
        Require(instance->sceneObject(), m_pool);
        // An interface's effect takes the room of its particles' quads as it is first drawn, which was in the frames
        // of a chest's reels and prizes: it takes it now.
        for (const Ref<Engine::UIParticle>& drawn :
             instance->GetComponentsInChildren<Engine::UIParticle>(Engine::Inactive::Include)) {
            drawn->MakeRoom();
        }
        instances.push_back(instance);
    }
    const HandleRef<PrefabPool> pool = instances.empty() ? nullptr : m_pool->GetPrefabPoolFromInstance(instances[0]);
    // Free instances are swept only above the high water level, and a locked pool is neither swept nor cleared. Its
    // instances keep their particle systems as they go back, locked before they do.
    if (pool) {
        PrefabPool::Settings settings = pool->settings();
        // Raised, not set: after a reservation of 5, one of 3 leaves the level at 5.
        settings.waterLevelHigh = std::max(settings.waterLevelHigh, count);
        settings.waterLevelAvg = std::max(settings.waterLevelAvg, count);
        settings.Apply(*pool);
        // A pool is locked once, however many calls reserve it, which matches the single Unlock in
        // ReleaseReserved.
        if (std::ranges::find(m_reserved, pool) == m_reserved.end()) {
            pool->Lock();
            m_reserved.push_back(pool);
            m_reservedRoom += count;
            MakeRoomForPlaying(m_playingRoom);
        }
    }
    if (stock) {
        // Asks for the count noted before the spawning: with 20 free then and 12 now, the target
        // is 20.
        stock->Restock(stocked);
    }
    for (const Ref<Transform>& instance : instances) {
        m_pool->Despawn(instance);
    }
    // Emptied before it is kept, so that the spare list holds its capacity but no references to
    // instances.
    instances.clear();
    m_reserving = std::move(instances);
    m_playPath = std::move(path);
    return static_cast<bool>(pool);
}

// Undoes what Reserve did to the pools: with both water levels at 0 and the lock gone, their free
// instances can be swept again.
void VFXManager::ReleaseReserved()
{
    m_reservedRoom = 0;
    // The list is emptied before the walk, so a pool is not unlocked a second time by a later
    // call. A handle whose pool is gone is skipped.
    for (const HandleRef<PrefabPool>& pool : std::exchange(m_reserved, {})) {
        if (pool) {
            PrefabPool::Settings settings = pool->settings();
            settings.waterLevelHigh = 0;
            settings.waterLevelAvg = 0;
            settings.Apply(*pool);
            pool->Unlock();
        }
    }
}

void VFXManager::UnloadPrefab(Ref<Transform> instance)
{
    if (instance && m_pool) {
        m_pool->Despawn(instance);
    }
}

// Stopping.

bool VFXManager::Remove(int32_t id)
{
    return Remove(Get(id));
}

bool VFXManager::RemoveAndClear(int32_t& id)
{
    const bool removed = Remove(id);
    if (removed) {
        id = 0;
    }
    return removed;
}

// Finishes the effect and moves it off its parent, but leaves its registration: Tick drops the
// entry and gives the instance back once the state is Finished. True says that there was an
// effect, not that it has gone back yet.
bool VFXManager::Remove(Ref<VFXBase> effect)
{
    if (!effect) {
        return false;
    }
    effect->Finish();
    if (!effect->transform()) {
        return true;
    }
    // An effect that is inactive anyway, or a loop that did not enter Finishing, goes under the
    // inactive node and is off at once. The others play their end under the active node.
    if (!effect->sceneObject()->activeInHierarchy() || (effect->isLoop() && effect->state() != VFXState::Finishing)) {
        Park(effect, m_tempInactiveNode);
        return true;
    }
    const Ref<LocalClock> clock = effect->clock();
    if (clock && !clock->parent() && clock->localTimeScale <= 0) {
        // Its closing animation has to run.
        clock->localTimeScale = 1;
    }
    Park(effect, m_tempActiveNode);
    return true;
}

void VFXManager::Park(Ref<VFXBase> effect, Ref<Transform> node)
{
    if (node) {
        effect->transform()->SetParent(node, IsInterface(effect->transform()) ? KeepWorld::No : KeepWorld::Yes);
    }
}

void VFXManager::RemoveByTag(int32_t tag)
{
    // Walks backwards without the lock and checks the index again, since Finish may run callbacks
    // that shorten the list. The entry is copied because its slot may change while Remove runs.
    for (size_t i = m_vfxList.size(); i-- > 0;) {
        if (i >= m_vfxList.size()) {
            continue;
        }
        const Entry entry = m_vfxList[i];
        if (Carries(entry.effect, entry.id) && entry.effect->vfxTag() == tag) {
            Remove(entry.effect);
        }
    }
}

// Bound means attached to a parent of the game's. An effect without a parent, under one of the two
// parking nodes or directly under the pool's group is not.
bool VFXManager::IsBound(Ref<VFXBase> effect) const
{
    const Ref<Transform> parent = effect && effect->transform() ? effect->transform()->parent() : nullptr;
    return parent && parent != m_tempActiveNode && parent != m_tempInactiveNode &&
           !(m_pool && parent == m_pool->group());
}

// Finishes the unbound effects and then corrects the tag counters. The second pass deals with what
// the first one stirred up: its Tick collects the finished effects and merges those played by
// their callbacks, which are then finished too.
void VFXManager::RemoveAllNoParentVFX()
{
    for (int32_t pass = 0; pass < 2; ++pass) {
        // A step of 0 turns off the time budget in Tick, so the finished effects are collected in
        // one go.
        Tick(0);
        int32_t finished = 0;
        {
            const Lock lock(*this);
            for (size_t i = 0; i < m_vfxList.size(); ++i) {
                const Entry entry = m_vfxList[i];
                if (Carries(entry.effect, entry.id) && entry.effect->transform() && !IsBound(entry.effect)) {
                    Silently([&] { entry.effect->Finish(); });
                    ++finished;
                }
            }
        }
        if (finished == 0) {
            break;
        }
    }
    // The effects that live on, bound ones and those still closing, keep their count: only what no live effect
    // accounts for is dropped.
    std::array<int32_t, kTagCount> live{};
    // Deferred entries are included because EnCache counted their tags as it took them in.
    for (const std::vector<Entry>* list : {&m_vfxList, &m_defferCache}) {
        for (const Entry& entry : *list) {
            const std::optional<int32_t> tag = Carries(entry.effect, entry.id) ? entry.effect->vfxTag() : std::nullopt;
            if (tag && !entry.effect->isPlaceholder() && *tag >= 0 && *tag < kTagCount) {
                ++live[static_cast<size_t>(*tag)];
            }
        }
    }
    std::string report;
    for (int32_t tag = 0; tag < kTagCount; ++tag) {
        int32_t& count = m_vfxTagCount[static_cast<size_t>(tag)];
        // If the counter says 5 and 3 live effects carry the tag, the log shows the old 5 and the
        // counter becomes 3.
        if (count != live[static_cast<size_t>(tag)]) {
            report += fmt::format("VFXManager: Reset tag counter[{}] = {}\n", tag, count);
            count = live[static_cast<size_t>(tag)];
        }
    }
    if (!report.empty()) {
        ULogFile::sharedInstance().Log(report);
    }
}

// Each frame.

void VFXManager::MergeDeferred()
{
    // Moved out first, so that effects deferred while this loop runs land in a fresh list and not
    // in the one being walked. The clear is needed since a moved-from vector is not guaranteed to
    // be empty.
    std::vector<Entry> deferred = std::move(m_defferCache);
    m_defferCache.clear();
    for (const Entry& entry : deferred) {
        if (!Carries(entry.effect, entry.id)) {
            continue;
        }
        // When the id is taken by another effect, the newcomer goes back to the pool and its tag
        // count is undone. If the table already holds this same effect, nothing happens, and the
        // list gets no second entry.
        if (m_vfxContainer.TryAdd(entry.id, entry.effect)) {
            m_vfxList.push_back(entry);
        } else if (m_vfxContainer.GetValueOrDefault(entry.id) != entry.effect) {
            ReturnToPool(entry.effect->transform());
            VFXFinished(entry.effect);
        }
    }
}

// Ticks the registered effects and drops those that have finished, thrown or lost their id. The
// pool is swept only on ticks that removed nothing, so that both costs do not fall on one frame.
void VFXManager::Tick(float deltaTime)
{
    if (!m_pool) {
        return;
    }
    MergeDeferred();
    if (m_vfxList.empty()) {
        m_pool->Sweep(false, false);
        return;
    }
    int32_t removed = 0;
    {
        const Lock lock(*this);
        const int32_t start = deltaTime > 0 ? Utils::GetSystemTicksMS() : 0;
        auto last = static_cast<int32_t>(m_vfxList.size()) - 1;
        int32_t i = 0;
        while (i <= last) {
            // A copy, because the slot may be overwritten by the last entry further down.
            const Entry entry = m_vfxList[static_cast<size_t>(i)];
            if (Carries(entry.effect, entry.id) && entry.effect->state() != VFXState::Finished) {
                bool threw = false;
                try {
                    entry.effect->Tick(deltaTime);
                } catch (const std::exception&) {
                    threw = true;
                }
                if (!threw && entry.effect->state() != VFXState::Finished) {
                    ++i;
                    continue;
                }
            }
            // Out of the table before the despawn, so that callbacks run by it no longer find the
            // id.
            m_vfxContainer.Remove(entry.id);
            // The last entry fills the gap and `i` stays, so the moved one is ticked next: from A,
            // B, C with A finished, the walk goes on with C, B. The order of the list is not kept.
            if (i != last) {
                m_vfxList[static_cast<size_t>(i)] = m_vfxList[static_cast<size_t>(last)];
            }
            // An effect that lost the id has been given back elsewhere; finishing it here would
            // end its next use or lower a tag counter twice.
            if (Carries(entry.effect, entry.id)) {
                VFXFinished(entry.effect);
            }
            --last;
            ++removed;
            // The budget is checked only after a removal, so a tick with something to remove gets
            // at least one done, and ticking alone does not end the walk.
            if (deltaTime > 0 && Utils::GetSystemTicksMS() - start > kTickBudgetMS) {
                // The rest wait for the next tick; the tail holds only what was removed.
                break;
            }
        }
        // Cuts off the freed tail: 10 entries with 3 removed keep the first 7.
        if (removed > 0) {
            m_vfxList.resize(m_vfxList.size() - static_cast<size_t>(removed));
        }
    }
    // Table and list are meant to hold the same entries. On a difference the table first loses the
    // keys whose effect is gone; if the counts still differ, the list loses its dead entries,
    // along with their keys.
    if (m_vfxContainer.Count() != static_cast<int32_t>(m_vfxList.size())) {
        for (const int32_t key : m_vfxContainer.Keys()) {
            if (!m_vfxContainer.GetValueOrDefault(key)) {
                m_vfxContainer.Remove(key);
            }
        }
        if (m_vfxContainer.Count() != static_cast<int32_t>(m_vfxList.size())) {
            std::erase_if(m_vfxList, [this](const Entry& entry) {
                if (entry.effect) {
                    return false;
                }
                m_vfxContainer.Remove(entry.id);
                return true;
            });
        }
    }
    if (removed == 0) {
        m_pool->Sweep(false, false);
    }
}

// The tag is read before the despawn, since OnDespawned sets it to 0 and the wrong counter would
// go down. Each step has its own try, so that a failure in counting does not keep the instance
// from the pool.
void VFXManager::VFXFinished(Ref<VFXBase> effect)
{
    try {
        if (!effect->isPlaceholder()) {
            const std::optional<int32_t> tag = effect->vfxTag();
            if (tag && *tag >= 0 && *tag < kTagCount) {
                --m_vfxTagCount[static_cast<size_t>(*tag)];
            }
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
    try {
        if (effect && m_pool) {
            m_pool->Despawn(effect->transform(), true, false);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

// Only moves the instance under the pool's group; the despawn itself is left to VFXFinished, which
// the callers run next.
void VFXManager::ReturnToPool(Ref<Transform> instance)
{
    if (!instance || !m_pool || instance->parent() == m_pool->group()) {
        return;
    }
    const bool keepLocal = m_pool->poolType() == PoolName::UI || IsInterface(instance);
    instance->SetParent(m_pool->group(), keepLocal ? KeepWorld::No : KeepWorld::Yes);
}

void VFXManager::Sweep(bool force, bool includeImmortals)
{
    AssetLoader::SweepPool(m_pool, force, includeImmortals);
}

void VFXManager::TrimUnusedPrefabPools()
{
    if (m_pool) {
        m_pool->TrimUnusedPools();
    }
}

void VFXManager::ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals)
{
    // Finished effects go back first, so that the clearing can reach them, and the reservations
    // end before it because a locked pool is not cleared.
    Tick(0);
    ReleaseReserved();
    AssetLoader::ClearPoolWithAssetUsageScopeMask(m_pool, mask, includeImmortals);
}

void VFXManager::ClearPool(bool forceClearAll)
{
    Tick(0);
    ReleaseReserved();
    AssetLoader::ClearPool(m_pool, forceClearAll);
}

void VFXManager::ClearExcludeVariant(std::string_view variant)
{
    Tick(0);
    AssetLoader::ClearExcludeVariant(m_pool, variant);
}

void VFXManager::ResetPoolGeneration()
{
    AssetLoader::ResetPoolGeneration(m_pool);
}

int32_t VFXManager::GetAssetUsageScopeCount(int32_t scope) const
{
    return m_pool ? m_pool->GetAssetUsageScopeCount(scope) : 0;
}

bool VFXManager::TryGetPrefabPool(std::string_view prefabPath, PrefabsDictValue& entry, bool withRootPath)
{
    VFXAssetLOD assetLOD;
    return TryGetPrefabPool(prefabPath, entry, assetLOD, withRootPath);
}

bool VFXManager::TryGetPrefabPool(std::string_view prefabPath, PrefabsDictValue& entry, VFXAssetLOD& assetLOD,
                                  bool withRootPath)
{
    return AssetLoader::TryGetPrefab(FixPath(prefabPath, withRootPath, assetLOD), m_pool, entry);
}

bool VFXManager::ExistsInPool(std::string_view prefabPath, bool withRootPath)
{
    return ExistsInPoolWithFullPath(FixPath(prefabPath, withRootPath));
}

bool VFXManager::ExistsInPoolWithFullPath(std::string_view path)
{
    return AssetLoader::IsInPool(path, m_pool);
}

// Life.

void VFXManager::OnInitialize()
{
    m_pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::VFX);
    const Ref<SceneObject> inactive = SceneObject::Create("[VFXTemp-Inactive]", transform());
    // Turned off, so that what is parked beneath it is inactive while it waits for Tick.
    inactive->SetActive(false);
    m_tempInactiveNode = inactive->transform();
    m_tempActiveNode = SceneObject::Create("[VFXTemp-Active]", transform())->transform();
    // Effects that end wait under these on their way back to the pool, any number at once.
    if (m_pool) {
        m_pool->ParkAlsoUnder(m_tempInactiveNode);
        m_pool->ParkAlsoUnder(m_tempActiveNode);
    }
    // From here on the asset system reaches the effects through this host, until OnUninitialize
    // takes it out.
    AssetHosts::current().effects = std::make_shared<EffectHost>();
}

void VFXManager::OnUninitialize()
{
    // Clearing the lists during a walk would pull the entries from under it, so a call made then
    // changes nothing.
    if (m_locked) {
        return;
    }
    // Only an EffectHost is taken out; a host of another kind that has been put in its place
    // stays.
    if (std::dynamic_pointer_cast<EffectHost>(std::shared_ptr<IEffectHost>(AssetHosts::current().effects))) {
        AssetHosts::current().effects = nullptr;
    }
    if (m_pool) {
        // Effects still registered are switched off, moved off their parents and despawned before
        // the lists are cleared, since the lists are what leads to them.
        for (const std::vector<Entry>* list : {&m_defferCache, &m_vfxList}) {
            for (const Entry& entry : *list) {
                if (entry.effect && entry.effect->transform()) {
                    entry.effect->sceneObject()->SetActive(false);
                    ReturnToPool(entry.effect->transform());
                    VFXFinished(entry.effect);
                }
            }
        }
    }
    ReleaseReserved();
    m_vfxContainer.Clear();
    m_vfxList.clear();
    m_defferCache.clear();
}

} // namespace OrvenKit

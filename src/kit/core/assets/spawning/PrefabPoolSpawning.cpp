// Handing instances out and taking them back.
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/GlobalStatus.h"

namespace OrvenKit {

namespace {

// The number of `Instantiate` calls in progress, not a total: it rises on entry and falls on exit,
// so it reads 2 while a clone is made from within the making of another.
int32_t g_instantiateCallCount = 0;

/// What a return tells of it: the components below the instance, and references that hold them while each hears.
/// Kept from one return to the next, where each listed them into new lists; a return from a listener, within
/// another, lists into lists of its own.
struct DespawnLists {
    std::vector<Component*> found;
    std::vector<Ref<Component>> held;
    bool inUse = false;
};

/// The kept lists, with room for more components than an effect has, made as the first instance of any pool is, so
/// that a return finds it.
DespawnLists& KeptDespawnLists()
{
    constexpr size_t kRoom = 64;
    DespawnLists& kept = Service<DespawnLists>();
    if (kept.found.capacity() < kRoom) {
        kept.found.reserve(kRoom);
        kept.held.reserve(kRoom);
    }
    return kept;
}

/// The clone is placed, and switched off if need be, while it still sleeps.
Ref<SceneObject> Instantiate(Ref<SceneObject> source, std::optional<TransformWorldPose> pose, bool isHeld,
                             std::string_view hint)
{
    struct Counted {
        Counted() { ++g_instantiateCallCount; }
        ~Counted() { --g_instantiateCallCount; }
    };
    const ABMApi::LoadingSection section;
    const Counted counted;
    const AssetLoader::VariantGuard noVariant("");
    const FunctionCallStackScope callStack{std::string(hint)};

    KeptDespawnLists();
    const Ref<SceneObject> clone = source->CloneAsTemplate();
    if (pose) {
        clone->transform()->SetLocalPlacement(pose->position, pose->rotation, clone->transform()->localScale());
    }
    if (isHeld) {
        clone->SetActive(false);
    }
    Scenes::active()->Adopt(clone);
    return clone;
}

AssetLoadRecorder::Request RecordOf(const PrefabPool& pool, AssetLoadRecorder::Module module)
{
    return {.type = &TypeOf<SceneObject>(),
            .pool = pool.spawnPool(),
            .assetUsageScopeMask = pool.assetUsageScopeMask(),
            .module = module,
            .options = pool.loadOptions()};
}

} // namespace

/// One spawn, or one reservation.
struct PrefabPool::Request {
    // The subscribe flag counts only together with subscribe arguments, so code that finds
    // `isSubscribing` set may dereference them. Any one of subscribing, preloading and
    // `DisableAutoActivation` makes the instance held.
    Request(const PrefabPoolOpArgs& args, AssetLoadOption options)
        : args(args),
          isSubscribing(HasFlag(options, AssetLoadOption::SubscribePrefab) && args.subscribeArgs),
          isPreloading(HasFlag(options, AssetLoadOption::PreloadPrefab)),
          isHeld(isSubscribing || isPreloading || HasFlag(options, AssetLoadOption::DisableAutoActivation))
    {}

    TransformWorldPose pose() const { return args.pose.value_or(TransformWorldPose{}); }

    /// An instance that was asked for at a place stays there, though its new parent lies far off.
    KeepWorld keepWorld() const
    {
        return args.pose && !SpawnPool::currentPreloading() ? KeepWorld::Yes : KeepWorld::No;
    }

    // A reference, not a copy: the arguments must outlive the request.
    const PrefabPoolOpArgs& args;
    const bool isSubscribing;
    const bool isPreloading;
    /// The instance is not activated.
    const bool isHeld;
};

Ref<SceneObject> PrefabPool::Object_Instantiate(Ref<SceneObject> source, std::optional<TransformWorldPose> pose,
                                                std::string_view hint)
{
    return Instantiate(source, pose, false, hint);
}

int32_t PrefabPool::instantiateCallCount()
{
    return g_instantiateCallCount;
}

// Reservations come first, even when no instance is asked for; that case then ends with null. The
// spawn proper runs with the subscribe flag cleared, as it would otherwise count as one more
// reservation, held and missing from the spawned set.
Ref<Transform> PrefabPool::SpawnInstance(const PrefabPoolOpArgs& args, AssetLoadOption options)
{
    Reserve(args, options);
    if (!HasFlag(options, AssetLoadOption::InstantiatePrefab)) {
        return nullptr;
    }
    Redeem(args);
    return SpawnOne({args, options & ~AssetLoadOption::SubscribePrefab});
}

// Makes up to `count` held instances and files them as subscribed. Permission is asked again
// before each one, so with a count of 5 and a refusal at the third check, two are made. Preloading
// requests reserve nothing.
void PrefabPool::Reserve(const PrefabPoolOpArgs& args, AssetLoadOption options)
{
    const Request request(args, options);
    if (!request.isSubscribing || request.isPreloading || args.subscribeArgs->id <= ID64::Zero) {
        return;
    }
    const SubscribeArgs& wanted = *args.subscribeArgs;
    for (int32_t i = 0; i < wanted.count && wanted.CheckSubscribePermission(*this); ++i) {
        AddSubscribedInstance(wanted, SpawnOne(request));
    }
}

// Preloading passes over the free list, so that it adds an instance instead of taking one out.
// Otherwise a free one is preferred to a new clone. A held instance is neither activated nor told
// `OnSpawned`.
Ref<Transform> PrefabPool::SpawnOne(const Request& request)
{
    Ref<Transform> instance = request.isPreloading ? nullptr : TakeFreeInstance();
    if (instance) {
        Reuse(instance, request);
    } else {
        instance = SpawnNew(request);
    }
    if (instance && !request.isHeld) {
        instance->sceneObject()->SetActive(true);
    }
    // Tested again, because activation runs component code that may destroy the instance.
    if (instance && !request.isHeld) {
        const SpawnPool::Scope scope(*this);
        instance->sceneObject()->BroadcastMessage("OnSpawned");
    }
    return instance ? instance : nullptr;
}

// Searches from the end, where returns are added, so the last one returned is the first one out.
// Locked and dying instances are passed over and stay in the list. Null makes the caller clone the
// template.
Ref<Transform> PrefabPool::TakeFreeInstance()
{
    int32_t index = m_despawned.Count();
    while (--index >= 0) {
        const Ref<Transform> instance = m_despawned[index];
        if (!instance) {
            ForgetDestroyed();
            // The search restarts at the new end: with 4 entries and the last one destroyed, 3
            // remain and index 2 is looked at next. The loop relies on `ForgetDestroyed` to drop
            // the entry just found.
            index = m_despawned.Count();
        } else if (!IsLocked(instance) && !instance->sceneObject()->isDying()) {
            m_despawned.RemoveAt(index);
            // The set must lose the instance along with the list: `AddToFree` refuses one that the
            // set still holds, so it would not be listed at its next return.
            m_despawnedSet.Remove(instance);
            m_instanceLockers.Remove(instance);
            return instance;
        }
    }
    return nullptr;
}

// The instance is placed anew even when no pose was given: the default pose then replaces the
// place where its last user left it. A reservation is neither marked nor placed, just parked under
// the group.
void PrefabPool::Reuse(Ref<Transform> instance, const Request& request)
{
    const AssetLoadRecorder::RecordScope record(m_prefabName,
                                                RecordOf(*this, AssetLoadRecorder::Module::SpawnFromPool));
    if (!request.isSubscribing) {
        MarkSpawned(instance);
        instance->SetPosition(request.pose().position);
        instance->SetRotation(request.pose().rotation);
    }
    if (!request.isHeld || request.isSubscribing) {
        MoveToGroup(instance, request.keepWorld());
    }
}

Ref<Transform> PrefabPool::SpawnNew(const Request& request)
{
    const Ref<SceneObject> clone = CloneTemplate(request);
    if (!clone) {
        return nullptr;
    }
    const Ref<Transform> instance = clone->transform();
    if (!request.isSubscribing) {
        MarkSpawned(instance);
    }
    if (!request.isHeld || request.isSubscribing || request.isPreloading) {
        MoveToGroup(instance, request.keepWorld());
    }
    return instance;
}

Ref<SceneObject> PrefabPool::CloneTemplate(const Request& request)
{
    const SpawnPool::Scope scope(*this);
    const AssetLoadRecorder::RecordScope record(m_prefabName,
                                                RecordOf(*this, AssetLoadRecorder::Module::InstantiateFromPool));
    const Ref<SceneObject> source = m_prefabTemplate ? m_prefabTemplate->sceneObject() : m_prefabGO;
    const Ref<SceneObject> clone = Instantiate(source, request.pose(), request.isHeld, m_prefabName);
    if (m_firstInstantiateFrame < 0) {
        m_firstInstantiateFrame = Time::frameCount();
    }
    if (!clone) {
        return nullptr;
    }
    m_objectsPerInstance = clone->ObjectsInHierarchy();
    if (m_spawnPool) {
        m_spawnPool->MakeRoomForAnotherInstance(m_objectsPerInstance);
    }
    // The working copy's own binders last until the end of the frame in which it was made.
    if (m_prefabTemplate && m_prefabTemplateCreateFrame == Time::frameCount()) {
        RemoveDataBinders(clone->transform());
    }
    // This instance is not counted yet, hence the 1: with three counted and one reserved, the
    // suffix is 5. The counts can fall again, so a suffix may recur and does not identify an
    // instance.
    clone->SetName(clone->name() + std::to_string(totalCount() + subscriptionCount() + 1));
    return clone;
}

void PrefabPool::MarkSpawned(Ref<Transform> instance)
{
    m_spawnedSet.Add(instance);
    m_spawnedCountLast = {spawnedCount(), Time::frameCount()};
    // Strictly greater, so the peak keeps the frame that first reached it: a count of 3 at frame
    // 10 and again at frame 50 leaves frame 10.
    if (spawnedCount() > m_spawnedCountPeak.count) {
        m_spawnedCountPeak = m_spawnedCountLast;
    }
    SetInstanceInfo(instance, false);
}

void PrefabPool::MoveToGroup(Ref<Transform> instance, KeepWorld keepWorld) const
{
    if (instance && m_spawnPool && instance->parent() != m_spawnPool->group()) {
        instance->SetParent(m_spawnPool->group(), keepWorld);
    }
}

// The records change first and the callbacks run last, so a listener finds the instance already
// out of the spawned set and in the free list. With `disableDeactivation` it is left active,
// unmoved and untold.
void PrefabPool::DespawnInstance(Ref<Transform> instance, bool parentToPool, bool disableDeactivation)
{
    m_spawnedSet.Remove(instance);
    m_spawnedCountLast = {spawnedCount(), Time::frameCount()};
    AddToFree(instance);

    // Locked, so that a spawn or a sweep from one of its own callbacks cannot take the instance while it is put away.
    ++m_instanceLockers.GetOrAdd(instance);
    SetInstanceInfo(instance, true);
    if (instance && !disableDeactivation) {
        Utils::PCall([&] { PutAway(instance, parentToPool); });
    }
    // Looked up afresh, since callbacks may have changed the dictionary meanwhile. A lock held
    // elsewhere survives: 1 goes to 2 and back to 1, and the entry stays. Without one, 1 falls to
    // 0 and the entry goes.
    if (int32_t* locks = m_instanceLockers.Find(instance); locks != nullptr && --*locks <= 0) {
        m_instanceLockers.Remove(instance);
    }
}

// Listeners are told before the switch-off, because `AnnounceDespawn` broadcasts to an object that
// is still active. They may destroy it, so it is tested again before each later step.
void PrefabPool::PutAway(Ref<Transform> instance, bool parentToPool)
{
    const Ref<SceneObject> object = instance->sceneObject();
    AnnounceDespawn(object);
    if (object) {
        object->SetActive(false);
    }
    if (object && parentToPool && m_spawnPool) {
        // A pool without a type compares unequal to `UI`, so the transform alone decides there.
        const bool isInterface = m_spawnPool->poolType() == PoolName::UI || instance->Is<RectTransform>();
        MoveToGroup(instance, isInterface ? KeepWorld::No : KeepWorld::Yes);
    }
}

// An active object gets a broadcast. For an inactive one the components are listed, inactive ones
// included, and those that implement `ISpawnable` are called directly.
void PrefabPool::AnnounceDespawn(Ref<SceneObject> object)
{
    const SpawnPool::Scope scope(*this);
    if (object->activeInHierarchy() || GlobalStatus::appQuited()) {
        object->BroadcastMessage("OnDespawned");
        return;
    }
    DespawnLists& kept = KeptDespawnLists();
    DespawnLists own;
    // The exchange claims the kept lists and tells whether an outer return already had them. A
    // nested return works on `own` and leaves the flag set, for the outer one to clear.
    DespawnLists& lists = std::exchange(kept.inUse, true) ? own : kept;
    lists.found.clear();
    object->CollectComponentsInChildren(TypeOf<Component>(), Inactive::Include, lists.found);
    lists.held.assign(lists.found.begin(), lists.found.end());
    for (const Ref<Component>& component : lists.held) {
        if (auto* spawnable = dynamic_cast<ISpawnable*>(component.get())) {
            Utils::PCall([spawnable] { spawnable->OnDespawned(); });
        }
    }
    // Emptied now, so that the kept list does not hold the components until the next return. Its
    // capacity stays.
    lists.held.clear();
    if (&lists == &kept) {
        kept.inUse = false;
    }
}

// The set guards the list against duplicates: null, or a second return of the same instance, adds
// nothing and gives false.
bool PrefabPool::AddToFree(Ref<Transform> instance)
{
    const bool isAdded = instance && m_despawnedSet.Add(instance);
    if (isAdded) {
        m_despawned.Add(instance);
    }
    return isAdded;
}

void PrefabPool::SetInstanceInfo(Ref<Transform> instance, bool despawned, bool notify)
{
    m_instanceCache.Set(instance, {instance, despawned});
    if (notify && hooks().onSpawnInstance) {
        Silently([&] { hooks().onSpawnInstance(*this, instance, !despawned); });
    }
}

} // namespace OrvenKit

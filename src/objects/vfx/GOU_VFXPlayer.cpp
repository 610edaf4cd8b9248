/*
 * Plays visual effects for one object and keeps track of them so that they can be stopped, layered
 * or let go together. A direct request goes to the effects manager and becomes a record at once;
 * an asynchronous one waits in a queue sorted by id until its instance arrives, then becomes a
 * record under the same id. A handle works across both stages: it writes to the waiting request or
 * to the live effect. The tag mask gathers the tags played so far and lets tag-based stops return
 * early. The component enables itself when something plays, and its frame step clears finished
 * records and spent requests, then switches it off.
 */
#include "objects/vfx/GOU_VFXPlayer.h"
#include "objects/utilities/GOU_LayerKeeper.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/GamePlayerLoop.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using OrvenKit::ID64;
using OrvenKit::VFXLOD;
using OrvenKit::VFXManager;
using OrvenKit::VFXSpace;
using OrvenKit::VFXState;

ENGINE_REGISTER(GOU_VFXPlayer)
{
    type.Property("lodMode", &GOU_VFXPlayer::lodMode, &GOU_VFXPlayer::SetLodMode);
}

namespace {

/// A request that has lived this long may be dropped once its time is up, however short that was.
constexpr int32_t kLeastFramesOfARequest = 4;
// A squared length, so directions shorter than about 0.00001 count as having no heading.
constexpr float kLeastDirection = 1e-10F;
/// What a request's load is called while it is being started.
constexpr ID64 kStarting{-1};

// True when any of the given bits is set. A space without a value has none of them.
bool Has(std::optional<VFXSpace> space, VFXSpace bits)
{
    return space && (static_cast<int32_t>(*space) & static_cast<int32_t>(bits)) != 0;
}

// Swaps one choice for another and leaves the remaining bits alone, so changing how the position
// is read does not change how the rotation is read. Without a value it starts from no bits at all.
VFXSpace With(std::optional<VFXSpace> space, VFXSpace removed, VFXSpace added)
{
    const int32_t kept = space ? static_cast<int32_t>(*space) & ~static_cast<int32_t>(removed) : 0;
    return static_cast<VFXSpace>(kept | static_cast<int32_t>(added));
}

int32_t TagBit(int32_t tag)
{
    return VFXBase::TagToMask(tag);
}

/// The manager if there is one; never makes it.
VFXManager* Manager()
{
    return VFXManager::valid() ? VFXManager::sharedInstance().get() : nullptr;
}

/// An effect whose tag is in the mask.
bool IsTagged(const VFXRef& vfx, int32_t tagMask)
{
    const VFXBase* effect = vfx.get();
    return effect != nullptr && effect->vfxTag() && (TagBit(*effect->vfxTag()) & tagMask) != 0;
}

// An effect that is gone and one that has finished are treated alike.
bool IsLive(const VFXRef& vfx)
{
    const VFXBase* effect = vfx.get();
    return effect != nullptr && effect->state() != VFXState::Finished;
}

/// Despawns an object that arrived for nothing, or destroys it when there is no pool to take it. Only moved under the
/// pool's node, it would stay spawned, and be counted and kept for the rest of the level.
void GiveBack(Ref<Transform> instance)
{
    if (!instance) {
        return;
    }
    const VFXManager* manager = Manager();
    const Ref<OrvenKit::SpawnPool> pool = manager != nullptr ? manager->pool() : nullptr;
    // Only an instance this pool has spawned may go back to it; anything else is destroyed.
    if (pool && pool->IsSpawned(instance)) {
        pool->Despawn(instance);
    } else {
        DestroyNow(instance->sceneObject());
    }
}

/// A layer keeper on the object sets the layer and remembers the ones it replaced; without one, the layer goes down the
/// hierarchy.
void SetLayer(Ref<Transform> instance, int32_t layer, int32_t ignoreLayerMask)
{
    if (OrvenKit::ILayerKeeper* keeper = OrvenKit::ILayerKeeper::Find(*instance->sceneObject())) {
        keeper->SetLayer(layer, true, ignoreLayerMask);
        return;
    }
    OrvenKit::EngineUtils::SetLayerRecursively(instance, layer, ignoreLayerMask);
}

/// A layer without value puts back the layers that the keeper saved.
void KeepLayer(Ref<Transform> instance, std::optional<int32_t> layer)
{
    // Adds a keeper where there is none, unlike SetLayer, so that the replaced layers can be put
    // back later.
    instance->sceneObject()->GetOrAddComponent<GOU_LayerKeeper>()->SetLayer(layer, true, 0);
}

} // namespace

// The handle.

VFXHandle::VFXHandle(int32_t vfxId, VFXRef vfx, Ref<GOU_VFXPlayer> requester, int32_t requestId)
    : m_vfxId(vfx ? 0 : vfxId), m_vfx(vfx), m_requester(requester), m_requestId(requestId)
{}

// Looked up by id on every call. A kept pointer would dangle, because the requests live in a
// vector and move when others come or go.
Request* VFXHandle::request() const
{
    return m_requester && m_requestId != 0 ? m_requester->FindRequest(m_requestId) : nullptr;
}

// True for as long as the request is in the queue, which includes the short time after its
// instance has arrived. The player's Pending turns false on arrival.
bool VFXHandle::pending() const
{
    return request() != nullptr;
}

// Sees only an effect that is already resolved and does not search by id. After an asynchronous
// arrival, vfx() has to be called before the pose functions reach the effect.
Ref<Transform> VFXHandle::liveTransform() const
{
    const VFXBase* effect = m_vfx.get();
    return effect != nullptr ? effect->transform() : nullptr;
}

VFXRef VFXHandle::vfx()
{
    // The first successful lookup swaps the id for a reference. If that effect later goes away,
    // the handle stays empty and does not search again.
    if (!m_vfx && m_vfxId != 0 && VFXManager::valid()) {
        if (const Ref<VFXBase> found = VFXManager::sharedInstance()->Get(m_vfxId)) {
            m_vfx = found.get();
            m_vfxId = 0;
        }
    }
    return m_vfx;
}

// Asks the live effect first, then the waiting request, and only then the manager by the stored
// id. Returns 0 when none of them knows it.
int32_t VFXHandle::id()
{
    if (const VFXBase* effect = m_vfx.get()) {
        return effect->id();
    }
    if (const Request* pendingRequest = request()) {
        return pendingRequest->instanceId;
    }
    const VFXBase* found = m_vfxId != 0 ? vfx().get() : nullptr;
    return found != nullptr ? found->id() : 0;
}

void VFXHandle::Release()
{
    if (const Request* pendingRequest = request()) {
        // Stop looks at the records before the queue, so this also ends an effect that has arrived
        // while its request is still waiting to be cleared.
        m_requester->Stop(pendingRequest->instanceId);
    } else if (const VFXBase* effect = m_vfx.get()) {
        if (VFXManager* manager = Manager()) {
            manager->Remove(effect->id());
        }
    } else if (m_vfxId != 0) {
        if (VFXManager* manager = Manager()) {
            manager->RemoveAndClear(m_vfxId);
        }
    }
    // Everything is emptied, so a second Release does nothing.
    m_vfx.Reset();
    m_requester = nullptr;
    m_requestId = 0;
    m_vfxId = 0;
}

Vector3 VFXHandle::position() const
{
    if (const Ref<Transform> live = liveTransform()) {
        return live->position();
    }
    const Request* pendingRequest = request();
    // A local position cannot be given as a world one before the parent is applied, so zero is
    // returned. A request without a space counts as holding a world position.
    return pendingRequest != nullptr && !Has(pendingRequest->space, VFXSpace::LocalPosition)
               ? pendingRequest->position.value_or(Vector3())
               : Vector3();
}

void VFXHandle::SetPosition(Vector3 value)
{
    if (const Ref<Transform> live = liveTransform()) {
        live->SetPosition(value);
    } else if (Request* pendingRequest = request()) {
        pendingRequest->position = value;
        // The value is applied on arrival, and the space bit tells OnArrived which setter to use.
        // The last call wins: a world position set after a local one replaces it.
        pendingRequest->space = With(pendingRequest->space, VFXSpace::LocalPosition, VFXSpace::WorldPosition);
    }
}

Quaternion VFXHandle::rotation() const
{
    if (const Ref<Transform> live = liveTransform()) {
        return live->rotation();
    }
    const Request* pendingRequest = request();
    // A request without a space counts its rotation as local, so this gives identity and
    // localRotation gives the stored value. For positions it is the other way round.
    return pendingRequest != nullptr && pendingRequest->space && !Has(pendingRequest->space, VFXSpace::LocalRotation)
               ? pendingRequest->rotation.value_or(Quaternion::Identity())
               : Quaternion::Identity();
}

void VFXHandle::SetRotation(Quaternion value)
{
    if (const Ref<Transform> live = liveTransform()) {
        live->SetRotation(value);
    } else if (Request* pendingRequest = request()) {
        pendingRequest->rotation = value;
        pendingRequest->space = With(pendingRequest->space, VFXSpace::LocalRotation, VFXSpace::WorldRotation);
    }
}

Vector3 VFXHandle::localPosition() const
{
    if (const Ref<Transform> live = liveTransform()) {
        return live->localPosition();
    }
    const Request* pendingRequest = request();
    return pendingRequest != nullptr && Has(pendingRequest->space, VFXSpace::LocalPosition)
               ? pendingRequest->position.value_or(Vector3())
               : Vector3();
}

void VFXHandle::SetLocalPosition(Vector3 value)
{
    if (const Ref<Transform> live = liveTransform()) {
        live->SetLocalPosition(value);
    } else if (Request* pendingRequest = request()) {
        pendingRequest->position = value;
        pendingRequest->space = With(pendingRequest->space, VFXSpace::WorldPosition, VFXSpace::LocalPosition);
    }
}

Quaternion VFXHandle::localRotation() const
{
    if (const Ref<Transform> live = liveTransform()) {
        return live->localRotation();
    }
    const Request* pendingRequest = request();
    const bool isLocal =
        pendingRequest != nullptr && (!pendingRequest->space || Has(pendingRequest->space, VFXSpace::LocalRotation));
    return isLocal ? pendingRequest->rotation.value_or(Quaternion::Identity()) : Quaternion::Identity();
}

void VFXHandle::SetLocalRotation(Quaternion value)
{
    if (const Ref<Transform> live = liveTransform()) {
        live->SetLocalRotation(value);
    } else if (Request* pendingRequest = request()) {
        pendingRequest->rotation = value;
        pendingRequest->space = With(pendingRequest->space, VFXSpace::WorldRotation, VFXSpace::LocalRotation);
    }
}

// Playing.

void GOU_VFXPlayer::FixVFXLOD(VFXLODMode mode, VFXLOD& maxLod, float& particleDensity)
{
    if (mode != VFXLODMode::Adaptive) {
        return;
    }
    const int32_t emitters = VFXBase::totalActiveEmmiterCount();
    // At most MaxVFXCount active emitters bring no cap, more than that allow level 2, and more
    // than twice as many allow level 1.
    const VFXLOD loadCap = emitters > 2 * MaxVFXCount ? VFXLOD::_1 : emitters > MaxVFXCount ? VFXLOD::_2 : VFXLOD::_3;
    VFXLOD speedCap = VFXLOD::_3;
    float densityCap = 1;
    // The measured performance level adds its own cap: 1 gives half density and the lowest level,
    // 2 gives three quarters and the middle one, and any other value caps nothing.
    switch (OrvenKit::GamePlayerLoop::shortTerm_PerformanceFPS_Level()) {
    case 1:
        speedCap = VFXLOD::_1;
        densityCap = 0.5F;
        break;
    case 2:
        speedCap = VFXLOD::_2;
        densityCap = 0.75F;
        break;
    default:
        break;
    }
    // The caps only lower what the caller asked for. A request for level 3 at density 0.9, with a
    // load cap of 2 and performance level 1, plays at level 1 and density 0.5.
    maxLod = std::min({maxLod, loadCap, speedCap});
    particleDensity = std::clamp(std::min(densityCap, particleDensity), 0.0F, 1.0F);
}

// For callers who need no handle; the returned id is enough for Stop.
int32_t GOU_VFXPlayer::Play(const VFXPlayAtParams& args, bool binded, std::optional<HandleRef<IRefable>> asyncOwner)
{
    VFXHandle handle;
    return Play(args, handle, binded, std::move(asyncOwner));
}

int32_t GOU_VFXPlayer::Play(const VFXPlayAtParams& args, VFXHandle& handle, bool binded,
                            std::optional<HandleRef<IRefable>> asyncOwner)
{
    // Cleared first, so that a failed play does not leave the caller holding the previous effect.
    handle = VFXHandle::Null();
    // Only an adaptive level changes the request, and only then is it copied.
    if (m_lodMode == VFXLODMode::Adaptive) {
        VFXPlayAtParams fixed = args;
        FixVFXLOD(m_lodMode, fixed.maxLod, fixed.particleDensity);
        return PlayAsFixed(fixed, handle, binded, std::move(asyncOwner));
    }
    return PlayAsFixed(args, handle, binded, std::move(asyncOwner));
}

int32_t GOU_VFXPlayer::PlayAsFixed(const VFXPlayAtParams& args, VFXHandle& handle, bool binded,
                                   std::optional<HandleRef<IRefable>> asyncOwner)
{
    if (args.async == OrvenKit::VFXUseAsyncLoad::True) {
        return PlayAsync(args, handle, binded, std::move(asyncOwner));
    }
    Ref<OrvenKit::VFXffect> effect;
    const int32_t id = VFXManager::sharedInstance()->PlayAt(args, effect);
    // Nothing is recorded for a failed play, and the handle stays null.
    if (id == 0) {
        return 0;
    }
    const VFXRef vfx(effect.get());
    // Bits are only added here. They go away when a tag is stopped or when nothing is left, so the
    // mask may name a tag whose effects have already ended.
    m_tagMask |= TagBit(args.vfxTag);
    m_vfx.push_back({id, vfx, std::move(asyncOwner), binded});
    handle = VFXHandle(id, vfx, nullptr, 0);
    // The frame step has to run from now on, or finished effects would stay in the list.
    SetEnabled(true);
    return id;
}

int32_t GOU_VFXPlayer::PlayAsync(const VFXPlayAtParams& args, VFXHandle& handle, bool binded,
                                 std::optional<HandleRef<IRefable>> asyncOwner)
{
    // The id is made before the load, and the effect is later registered under it, so the caller
    // can use the same id before and after arrival.
    const int32_t id = VFXBase::GenId();
    // The place that keeps the queue sorted by id, which the binary search in FindRequest depends
    // on. An id that is already queued is refused with 0.
    const auto at = std::ranges::lower_bound(m_reqQueue, id, {}, &Request::instanceId);
    if (at != m_reqQueue.end() && at->instanceId == id) {
        return 0;
    }
    // Whether there was a parent is noted now, since on arrival a null parent could mean either
    // that none was given or that it has since been destroyed.
    Request request{.instanceId = id,
                    .playParams = args,
                    .startFrame = Time::frameCount(),
                    .owner = std::move(asyncOwner),
                    .hadParent = static_cast<bool>(args.parent),
                    .binded = binded};

    // Queued before the load starts, since a template in the pool already may call back at once.
    request.asyncGUID = kStarting;
    m_reqQueue.insert(at, std::move(request));
    const VFXManager& manager = *VFXManager::sharedInstance();
    const std::string path = VFXManager::FixPath(args.prefabPath, args.withRootPath == OrvenKit::VFXPathWithRoot::True);
    // Captures the id and not the request, which may have moved or been dropped by the time the
    // instance arrives.
    const OrvenKit::InstanceCallback arrived(this, [this, id](Ref<Transform> instance) { OnArrived(id, instance); });
    ID64 guid;
    OrvenKit::AssetLoader::LoadPrefabFromPoolAsync(path, arrived, manager.pool(), guid,
                                                   {.options = OrvenKit::AssetLoadOption::InstantiatePrefab,
                                                    .flags = OrvenKit::AssetLoadFlag::StrongReferences,
                                                    .assetUsageScopeMask = args.assetUsageScopeMask,
                                                    .poolOpArgs = {.pose = args.GetPose()}});
    // The callback may already have run inside the call above and marked the load as done. Writing
    // the load's id then would make a finished request look as if it were still loading, so only
    // the starting mark is replaced.
    if (Request* queued = FindRequest(id); queued != nullptr && queued->asyncGUID == kStarting) {
        queued->asyncGUID = guid;
    }
    m_tagMask |= TagBit(args.vfxTag);
    handle = VFXHandle(id, nullptr, this, id);

    // The starting pose goes through the handle's own setters, so it is stored in the request just
    // like a later change by the caller.
    const Vector3 position = args.originalPosition().value_or(Vector3());
    if (Has(args.space, VFXSpace::LocalPosition)) {
        handle.SetLocalPosition(position);
    } else {
        handle.SetPosition(position);
    }
    const std::optional<Vector3> given = args.originalDirection();
    // A direction that is given but too short falls back to forward, because LookRotation needs a
    // heading.
    const bool hasDirection = given && LengthSquared(*given) >= kLeastDirection;
    const Vector3 direction = hasDirection ? *given : Vector3::Forward();
    // A world direction is looked along with the parent's up axis. Without a direction the
    // rotation is a local identity, so the effect takes its parent's facing even when its position
    // was given in world space.
    if (!Has(args.space, VFXSpace::LocalRotation) && given) {
        const Vector3 up = args.parent ? args.parent->up() : Vector3::Up();
        handle.SetRotation(Quaternion::LookRotation(direction, up));
    } else {
        handle.SetLocalRotation(given ? Quaternion::LookRotation(direction) : Quaternion::Identity());
    }
    SetEnabled(true);
    return id;
}

void GOU_VFXPlayer::OnArrived(int32_t instanceId, Ref<Transform> instance)
{
    Request* request = FindRequest(instanceId);
    // The request was stopped or ran out of time while the load was under way, so nobody wants the
    // instance any more.
    if (request == nullptr) {
        GiveBack(instance);
        return;
    }
    // Zero marks the request as done, whether the load succeeded or not, and the frame step then
    // takes it out of the queue. This comes before the null check so that a failed load is cleared
    // as well.
    const bool wasLoading = std::exchange(request->asyncGUID, ID64::Zero) != ID64::Zero;
    if (!instance) {
        return;
    }
    const VFXPlayAtParams& args = request->playParams;
    // The effect is unwanted if an owner was named and is gone, or if there was a parent and it
    // has been destroyed. A request that had neither is never voided here.
    const bool isVoided = (request->owner && !*request->owner) || (request->hadParent && !args.parent);
    VFXManager* manager = Manager();
    if (!wasLoading || isVoided || manager == nullptr) {
        GiveBack(instance);
        return;
    }
    const Ref<OrvenKit::VFXffect> vfx = VFXManager::Require(instance->sceneObject(), manager->pool());
    // Registers the effect under the request's id, which is what lets a handle find it through the
    // manager.
    if (!vfx || !manager->EnCache(vfx, args.vfxTag, instanceId)) {
        GiveBack(instance);
        return;
    }
    // A negative layer means that the prefab's own is kept.
    if (args.layer >= 0 && args.layer != instance->sceneObject()->layer()) {
        SetLayer(instance, args.layer, OrvenKit::LayerUtils::Get().IgnoreVFXMask);
    }
    if (args.parent) {
        // Interface elements keep their local layout under the new parent; other objects keep
        // their place in the world.
        instance->SetParent(args.parent, instance->Is<RectTransform>() ? KeepWorld::No : KeepWorld::Yes);
    }
    // Set after the parent, because keeping the world pose while reparenting may change the local
    // scale.
    instance->SetLocalScale(args.scale);
    if (args.userClockSynchronizer) {
        vfx->userClockSynchronizer = args.userClockSynchronizer;
    }
    vfx->SetLOD(args.maxLod, true);
    vfx->SetParticleDensity(args.particleDensity);
    if (!vfx->Play(args.ownerMask, args.playOnce)) {
        return;
    }
    m_vfx.push_back({instanceId, VFXRef(vfx.get()), request->owner, request->binded});

    // Comes after the layer from the play arguments, so a layer set while loading wins. It goes
    // through a keeper and can be undone later.
    if (request->layer) {
        KeepLayer(instance, request->layer);
    }
    // Applied after parenting, since local values only make sense under the final parent. These
    // are the latest values written through the handle.
    if (request->space) {
        if (request->position) {
            Has(request->space, VFXSpace::LocalPosition) ? instance->SetLocalPosition(*request->position)
                                                         : instance->SetPosition(*request->position);
        }
        if (request->rotation) {
            Has(request->space, VFXSpace::LocalRotation) ? instance->SetLocalRotation(*request->rotation)
                                                         : instance->SetRotation(*request->rotation);
        }
    }
    // A scale set on the request overrides the one from the play arguments.
    if (request->scale) {
        instance->SetLocalScale(*request->scale);
    }
}

// Stopping.

void GOU_VFXPlayer::Release(Request& request)
{
    if (request.asyncGUID != ID64::Zero) {
        OrvenKit::AssetLoader::CancelAsyncLoading(request.asyncGUID);
        request.asyncGUID = ID64::Zero;
    }
}

// Takes the matching requests out of the queue and then cancels their loads. The rest keep their
// order, so the queue stays sorted. The count also includes requests whose instance has already
// arrived.
template <class Match>
int32_t GOU_VFXPlayer::ReleaseRequests(Match match)
{
    // Taken out first, so that whatever a cancellation calls finds the queue whole.
    std::vector<Request> dropped;
    std::erase_if(m_reqQueue, [&](Request& request) {
        if (!match(request)) {
            return false;
        }
        dropped.push_back(std::move(request));
        return true;
    });
    for (Request& request : dropped) {
        Release(request);
    }
    return static_cast<int32_t>(dropped.size());
}

// Asks the manager to remove the matching effects and returns how many it did. A record whose
// removal is refused stays until the frame step finds its effect finished.
template <class Match>
int32_t GOU_VFXPlayer::RemoveRecords(Match match)
{
    VFXManager* manager = Manager();
    if (manager == nullptr) {
        return 0;
    }
    // The manager's removals may call back into this player, so the records are walked by id, listed into a borrowed
    // list: a window's closing stops its effects.
    auto ids = OrvenKit::GlobalBuffer<int32_t>::Get();
    for (const VFXPlayInstance& record : m_vfx) {
        if (match(record)) {
            ids.Add(record.id);
        }
    }
    int32_t removed = 0;
    for (const int32_t id : ids) {
        // Searched again for each id, because an earlier removal may have taken this record with
        // it.
        const auto found = std::ranges::find(m_vfx, id, &VFXPlayInstance::id);
        if (found == m_vfx.end()) {
            continue;
        }
        const VFXRef vfx = found->vfx;
        const bool isRemoved = vfx ? manager->Remove(Ref<VFXBase>(vfx.get())) : manager->Remove(id);
        if (isRemoved) {
            // Erased by id and not through the iterator found above, which the manager's callbacks
            // may have made invalid.
            std::erase_if(m_vfx, [id](const VFXPlayInstance& record) { return record.id == id; });
            ++removed;
        }
    }
    return removed;
}

// Tries the playing effects first and the queue second. True means that the id belonged to this
// player, even if the manager did not remove the effect right away.
bool GOU_VFXPlayer::Stop(int32_t id)
{
    const auto found = std::ranges::find(m_vfx, id, &VFXPlayInstance::id);
    if (found == m_vfx.end()) {
        return Cancel(id);
    }
    VFXManager* manager = Manager();
    // Without a manager there is nothing to remove, and the record is simply dropped.
    if (manager == nullptr || manager->Remove(id)) {
        std::erase_if(m_vfx, [id](const VFXPlayInstance& record) { return record.id == id; });
    }
    return true;
}

bool GOU_VFXPlayer::Cancel(int32_t id)
{
    // A request that has arrived is no longer a load to cancel, so this returns false for it.
    if (FindLoading(id) == nullptr) {
        return false;
    }
    return ReleaseRequests([id](const Request& request) { return request.instanceId == id; }) > 0;
}

int32_t GOU_VFXPlayer::StopAll()
{
    int32_t stopped = ReleaseRequests([](const Request&) { return true; });
    if (VFXManager* manager = Manager()) {
        // The list is emptied before the first removal, so a callback that reaches this player
        // finds no records to stop twice.
        for (const VFXPlayInstance& record : std::exchange(m_vfx, {})) {
            stopped += manager->Remove(record.id) ? 1 : 0;
        }
    }
    m_tagMask = 0;
    SetEnabled(false);
    return stopped;
}

int32_t GOU_VFXPlayer::StopAllWithTags(int32_t tagMask)
{
    // The mask covers every tag that can still be playing, so no overlap means there is nothing to
    // look for.
    if ((tagMask & m_tagMask) == 0) {
        return 0;
    }
    const int32_t stopped =
        RemoveRecords([tagMask](const VFXPlayInstance& record) { return IsTagged(record.vfx, tagMask); });
    ReleaseRequests([tagMask](const Request& request) { return (TagBit(request.playParams.vfxTag) & tagMask) != 0; });
    // The count returned below covers the playing effects; cancelled requests are not part of it.
    m_tagMask &= ~tagMask;
    return stopped;
}

// Leaves the tag mask alone, because unbound effects with the same tags may still be playing. Here
// the cancelled requests are counted too.
int32_t GOU_VFXPlayer::StopAllBindedVFXWithTags(int32_t tagMask)
{
    if ((tagMask & m_tagMask) == 0) {
        return 0;
    }
    const int32_t requests = ReleaseRequests([tagMask](const Request& request) {
        return request.binded && (TagBit(request.playParams.vfxTag) & tagMask) != 0;
    });
    return requests + RemoveRecords([tagMask](const VFXPlayInstance& record) {
               return record.binded && IsTagged(record.vfx, tagMask);
           });
}

// Passing false stops the unbound effects and leaves the bound ones running.
int32_t GOU_VFXPlayer::StopAllBindedVFX(bool isBinded)
{
    const int32_t requests = ReleaseRequests([isBinded](const Request& request) { return request.binded == isBinded; });
    return requests + RemoveRecords([isBinded](const VFXPlayInstance& record) { return record.binded == isBinded; });
}

// Forgets the bound effects without stopping them, so they play on and the caller is responsible
// for them. Records whose effect is gone are dropped and counted as well, but not listed: with one
// gone, one bound and one unbound, it returns 2 and lists one id.
int32_t GOU_VFXPlayer::DetchAllBindedVFX(std::vector<int32_t>* buff)
{
    if (buff != nullptr) {
        buff->clear();
    }
    if (m_vfx.empty() || Manager() == nullptr) {
        return 0;
    }
    const size_t before = m_vfx.size();
    std::erase_if(m_vfx, [buff](const VFXPlayInstance& record) {
        if (!record.vfx) {
            return true;
        }
        if (record.binded && buff != nullptr) {
            buff->push_back(record.id);
        }
        return record.binded;
    });
    return static_cast<int32_t>(before - m_vfx.size());
}

// The effect keeps playing, but Stop on this player no longer finds it.
bool GOU_VFXPlayer::DetachBindedVFX(int32_t id)
{
    return std::erase_if(m_vfx, [id](const VFXPlayInstance& record) { return record.id == id && record.binded; }) > 0;
}

// Layers.

bool GOU_VFXPlayer::SetAfterLayerToBindedVFX(int32_t id, std::optional<int32_t> layer)
{
    if (Manager() != nullptr) {
        // A record whose effect is gone does not match, as there is no object left to put on the
        // layer.
        const auto found = std::ranges::find_if(
            m_vfx, [id](const VFXPlayInstance& record) { return record.id == id && record.binded && record.vfx; });
        if (found != m_vfx.end()) {
            KeepLayer(found->vfx->transform(), layer);
            return true;
        }
    }
    Request* request = FindLoading(id);
    if (request == nullptr || !request->binded) {
        return false;
    }
    // Kept until arrival, when OnArrived applies it. No value withdraws an earlier wish, and the
    // effect then stays on the layer from its play arguments.
    request->layer = layer;
    return true;
}

int32_t GOU_VFXPlayer::SetAfterLayerToAllBindedVFX(std::optional<int32_t> layer)
{
    int32_t changed = 0;
    for (Request& request : m_reqQueue) {
        if (request.binded) {
            request.layer = layer;
            ++changed;
        }
    }
    if (Manager() != nullptr) {
        for (const VFXPlayInstance& record : m_vfx) {
            if (record.binded && record.vfx) {
                KeepLayer(record.vfx->transform(), layer);
                ++changed;
            }
        }
    }
    return changed;
}

// Queries.

bool GOU_VFXPlayer::Exists(int32_t id, bool checkPendingRequest) const
{
    const VFXManager* manager = Manager();
    // Asks the manager and not this player's records, so an effect that was detached or played
    // elsewhere also counts.
    if (manager != nullptr && manager->Get(id)) {
        return true;
    }
    return checkPendingRequest && Pending(id);
}

bool GOU_VFXPlayer::Pending(int32_t id) const
{
    const Request* request = FindRequest(id);
    return request != nullptr && request->asyncGUID != ID64::Zero;
}

void GOU_VFXPlayer::GetAll(std::vector<int32_t>* buff) const
{
    // Without a manager the caller's list is left as it was, not emptied.
    if (buff == nullptr || Manager() == nullptr) {
        return;
    }
    buff->clear();
    for (const VFXPlayInstance& record : m_vfx) {
        if (IsLive(record.vfx)) {
            buff->push_back(record.id);
        }
    }
}

// A binary search that relies on the queue being sorted by id. The pointer is good only until the
// queue next changes.
Request* GOU_VFXPlayer::FindRequest(int32_t id)
{
    const auto found = std::ranges::lower_bound(m_reqQueue, id, {}, &Request::instanceId);
    return found != m_reqQueue.end() && found->instanceId == id ? &*found : nullptr;
}

const Request* GOU_VFXPlayer::FindRequest(int32_t id) const
{
    // The search itself changes nothing, so sharing the non-const version is harmless.
    return const_cast<GOU_VFXPlayer*>(this)->FindRequest(id);
}

// Leaves out requests whose load is over but which the frame step has not yet cleared.
Request* GOU_VFXPlayer::FindLoading(int32_t id)
{
    Request* request = FindRequest(id);
    return request != nullptr && request->asyncGUID != ID64::Zero ? request : nullptr;
}

// The frame.

int32_t GOU_VFXPlayer::Tick()
{
    if (m_vfx.empty() || Manager() == nullptr) {
        return 0;
    }
    std::erase_if(m_vfx, [](const VFXPlayInstance& record) { return !IsLive(record.vfx); });
    if (m_vfx.empty() && m_reqQueue.empty()) {
        m_tagMask = 0;
    }
    return static_cast<int32_t>(m_vfx.size());
}

void GOU_VFXPlayer::OnFrame()
{
    // With nothing playing or waiting the component switches itself off; the next play switches it
    // on again.
    if (Tick() == 0 && m_reqQueue.empty()) {
        SetEnabled(false);
        return;
    }
    if (m_reqQueue.empty()) {
        return;
    }
    // One request a frame, in turn.
    const size_t index = static_cast<size_t>(Time::frameCount()) % m_reqQueue.size();
    Request& request = m_reqQueue[index];
    // A visit takes off one frame's time, so with three requests waiting each one's timeout runs
    // down at about a third of normal speed.
    request.timeout -= Time::delta();
    const bool isOver = request.timeout <= 0 && Time::frameCount() - request.startFrame >= kLeastFramesOfARequest;
    // Clears a request whose load has ended as well as one that has waited too long.
    if (request.asyncGUID == ID64::Zero || isOver) {
        // Moved out and erased before the load is cancelled, so a callback from the cancellation
        // finds the queue in order.
        Request taken = std::move(request);
        m_reqQueue.erase(m_reqQueue.begin() + static_cast<std::ptrdiff_t>(index));
        Release(taken);
        if (m_reqQueue.empty() && m_vfx.empty()) {
            m_tagMask = 0;
        }
    }
}

void GOU_VFXPlayer::OnTeardown()
{
    // Cancels the open loads and removes the effects, so that nothing keeps playing for an object
    // that is gone.
    StopAll();
}

} // namespace GOUtility

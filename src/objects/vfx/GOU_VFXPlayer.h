#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/ID.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXPlayParams.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace GOUtility {

using OrvenKit::HandleRef;
using OrvenKit::IRefable;
using OrvenKit::VFXBase;
using OrvenKit::VFXPlayAtParams;

/// How a player lowers the detail of what it plays. Only `Adaptive` changes anything: it caps the level and the
/// particle density by the number of emitters alive and by how well the game keeps its frame rate.
enum class VFXLODMode : int32_t { Default, Hide, Adaptive };
ENGINE_ENUM(VFXLODMode, Default, Hide, Adaptive);

class GOU_VFXPlayer;

/// An effect as it was when the reference was made: it yields the effect only while that is in use under the same id,
/// so a pooled effect that plays again for someone else is not taken for it.
class VFXRef {
public:
    VFXRef() = default;
    VFXRef(VFXBase* effect) : m_effect(effect), m_refId(effect != nullptr ? effect->GetRefID() : 0) {}

    VFXBase* get() const
    {
        VFXBase* effect = m_effect.get();
        return effect != nullptr && m_refId != 0 && effect->GetRefID() == m_refId ? effect : nullptr;
    }
    VFXBase* operator->() const
    {
        VFXBase* effect = get();
        if (effect == nullptr) [[unlikely]] {
            Engine::ThrowNullReference(typeid(VFXBase*));
        }
        return effect;
    }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { *this = {}; }

private:
    Engine::Ref<VFXBase> m_effect;
    int64_t m_refId = 0;
};

/// Points at an effect that a player started, or at the load that will bring it. It owns nothing; releasing it stops
/// what it points at. Good until the effect ends or the load is dropped.
class VFXHandle {
public:
    static VFXHandle Null() { return {}; }

    VFXHandle() = default;
    /// The raw id is kept only when there is no effect to point at.
    VFXHandle(int32_t vfxId, VFXRef vfx, Engine::Ref<GOU_VFXPlayer> requester, int32_t requestId);

    explicit operator bool() const { return !IsNull() || m_vfxId != 0; }
    bool IsNull() const { return !m_vfx && !pending(); }
    /// Stops the effect, or drops its load.
    void Release();

    /// The effect, found by the raw id when that is all there is.
    VFXRef vfx();
    /// Whether this is a load that its player still holds.
    bool pending() const;
    int32_t id();

    /// Before the effect arrives these are kept for it, as world or local values, whichever was set last.
    Engine::Vector3 position() const;
    void SetPosition(Engine::Vector3 value);
    Engine::Quaternion rotation() const;
    void SetRotation(Engine::Quaternion value);
    Engine::Vector3 localPosition() const;
    void SetLocalPosition(Engine::Vector3 value);
    Engine::Quaternion localRotation() const;
    void SetLocalRotation(Engine::Quaternion value);

private:
    struct Request* request() const;
    Engine::Ref<Engine::Transform> liveTransform() const;

    int32_t m_vfxId = 0;
    VFXRef m_vfx;
    Engine::Ref<GOU_VFXPlayer> m_requester;
    int32_t m_requestId = 0;
};

/// An effect waiting for its template: what to do with it when it comes.
struct Request {
    static constexpr float DefaultTimeout = 10;

    int32_t instanceId = 0;
    VFXPlayAtParams playParams{""};
    /// Seconds left, counted on the frames when the player looks at it.
    float timeout = DefaultTimeout;
    int32_t startFrame = 0;
    /// Zero once no load is outstanding: arrived, failed, voided or never started.
    OrvenKit::ID64 asyncGUID;
    /// Its death voids the request.
    std::optional<HandleRef<IRefable>> owner;
    /// Whether a parent was asked for, so that its death voids the request too.
    bool hadParent = false;
    bool binded = false;
    std::optional<int32_t> layer;
    std::optional<Engine::Vector3> position;
    std::optional<Engine::Quaternion> rotation;
    std::optional<Engine::Vector3> scale;
    std::optional<OrvenKit::VFXSpace> space;
};

/// Plays the effects of one object (a window, a unit, a prop) through the effect manager, remembers them, and stops
/// them by id, by tag, by their bound flag or all together. An effect that loads asynchronously gets its id at once;
/// it is placed, layered and recorded when its template arrives, or dropped if its owner or parent died meanwhile or it
/// took longer than ten seconds. The player sleeps while it has nothing to follow.
class GOU_VFXPlayer final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_VFXPlayer, Engine::Behaviour);

public:
    /// Of active emitters in the whole game, above which adaptive detail drops a level, and above twice which two.
    static constexpr int32_t MaxVFXCount = 200;

    /// One effect that this player started. It keeps no copy of the request: a path longer than a short text took the
    /// heap at every play.
    struct VFXPlayInstance {
        int32_t id = 0;
        VFXRef vfx;
        std::optional<HandleRef<IRefable>> asyncOwner;
        bool binded = false;
    };

    /// 0, with a null handle, when the manager refuses the effect.
    int32_t Play(const VFXPlayAtParams& args, VFXHandle& handle, bool binded = false,
                 std::optional<HandleRef<IRefable>> asyncOwner = {});
    int32_t Play(const VFXPlayAtParams& args, bool binded = false, std::optional<HandleRef<IRefable>> asyncOwner = {});

    /// Stops an effect of this player, or drops its load.
    bool Stop(int32_t id);
    /// Clears the caller's id first.
    bool StopAndClear(int32_t& id) { return Stop(std::exchange(id, 0)); }
    /// These give the number of effects stopped and loads dropped.
    int32_t StopAll();
    int32_t StopAllWithTags(int32_t tagMask = -1);
    int32_t StopAllBindedVFXWithTags(int32_t tagMask = -1);
    int32_t StopAllBindedVFX(bool isBinded = true);
    /// Forgets the bound effects without stopping them, and gives their ids.
    int32_t DetchAllBindedVFX(std::vector<int32_t>* buff = nullptr);
    bool DetachBindedVFX(int32_t id);

    /// Sets the layer of a bound effect, or of its load; without a layer, the effect gets its own back.
    bool SetAfterLayerToBindedVFX(int32_t id, std::optional<int32_t> layer);
    int32_t SetAfterLayerToAllBindedVFX(std::optional<int32_t> layer);

    /// The manager has a live effect of that id, whoever started it, or (when asked) this player is loading it.
    bool Exists(int32_t id, bool checkPendingRequest = true) const;
    /// A load of that id is outstanding here.
    bool Pending(int32_t id) const;
    /// The ids of this player's live effects, in the order they were recorded.
    void GetAll(std::vector<int32_t>* buff) const;

    VFXLODMode lodMode() const { return m_lodMode; }
    void SetLodMode(VFXLODMode mode) { m_lodMode = mode; }
    /// Of recorded effects; loads do not count.
    int32_t count() const { return static_cast<int32_t>(m_vfx.size()); }
    /// Room to record that many effects at once: a window made ahead of its first opening records its first without the
    /// heap.
    void ReserveRecords(int32_t effects) { m_vfx.reserve(static_cast<size_t>(std::max(effects, 0))); }

    /// Adapts the level and the density to the load of the game, in `Adaptive` mode.
    static void FixVFXLOD(VFXLODMode mode, OrvenKit::VFXLOD& maxLod, float& particleDensity);

protected:
    void OnFrame() override;
    void OnTeardown() override;

private:
    friend class VFXHandle;

    /// Plays the request as it stands, its level already fixed.
    int32_t PlayAsFixed(const VFXPlayAtParams& args, VFXHandle& handle, bool binded,
                        std::optional<HandleRef<IRefable>> asyncOwner);
    int32_t PlayAsync(const VFXPlayAtParams& args, VFXHandle& handle, bool binded,
                      std::optional<HandleRef<IRefable>> asyncOwner);
    void OnArrived(int32_t instanceId, Engine::Ref<Engine::Transform> instance);
    bool Cancel(int32_t id);
    int32_t Tick();
    /// Loading or not.
    Request* FindRequest(int32_t id);
    const Request* FindRequest(int32_t id) const;
    /// Only while its load is outstanding.
    Request* FindLoading(int32_t id);
    static void Release(Request& request);
    /// Drops the requests that match, and gives their number.
    template <class Match>
    int32_t ReleaseRequests(Match match);
    /// Drops the records that match and whose effect the manager removes, and gives their number.
    template <class Match>
    int32_t RemoveRecords(Match match);

    VFXLODMode m_lodMode = VFXLODMode::Default;
    std::vector<VFXPlayInstance> m_vfx;
    /// In ascending order of id.
    std::vector<Request> m_reqQueue;
    /// The tag bits of what was started since it was last cleared.
    int32_t m_tagMask = 0;
};

} // namespace GOUtility

#pragma once

#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/lua/values/LuaReferences.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
struct AnimationEvent;
}

namespace OrvenKit {

enum class AnimEventId : int32_t {
    Undefine,
    ActionBegin,
    ActionEnd,
    AnimEnd,
    Hit,
    Missile,
    PlaySFX,
    PlayVFX,
    FootStep,
    Command,
    CameraShake,
    CameraZoom,
    SetLayer,
    StopVFX,
};

/// One queued animation event. `intValue` is a hit, missile, shake, zoom or layer id; `stringValue` a sound or effect
/// name, a command or a path.
struct AnimEvent {
    void Reset() { *this = {}; }

    /// 0 while it waits in the pool.
    int32_t guid = 0;
    AnimEventId id = AnimEventId::Undefine;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// The records that every dispatcher shares: 200, made at the start, and never more.
namespace AnimEventPool {

inline constexpr int32_t MaxPoolSize = 200;

/// Null when all are in use.
AnimEvent* Create();
/// False for a record that is in the pool already.
bool Destroy(AnimEvent& e);
/// Makes the 200 afresh.
void Reset();
int32_t freeCount();

} // namespace AnimEventPool

/// What receives an animated object's events once they are delivered.
class IAnimEventInterface {
public:
    virtual ~IAnimEventInterface() = default;

    virtual void OnAnimEvent_ActionBegin() {}
    virtual void OnAnimEvent_ActionEnd() {}
    virtual void OnAnimEvent_AnimEnd() {}
    virtual void OnAnimEvent_Missile(int32_t /*index*/) {}
    virtual void OnAnimEvent_Hit(int32_t /*index*/) {}
    virtual void OnAnimEvent_PlaySFX(const std::string& /*name*/) {}
    virtual void OnAnimEvent_PlayVFX(const std::string& /*name*/) {}
    virtual void OnAnimEvent_FootStep() {}
    virtual void OnAnimEvent_Command(const std::string& /*cmd*/) {}
    virtual void OnAnimEvent_CameraShake(int32_t /*shakeId*/) {}
    virtual void OnAnimEvent_CameraZoom(int32_t /*zoomId*/) {}
    virtual void OnAnimEvent_SetLayer(int32_t /*layerId*/, const std::string& /*path*/) {}
    virtual void OnAnimEvent_StopVFX(int32_t /*index*/) {}
};

/// Queues the animation events of its object as they come, and delivers them when its owner asks: first to the
/// handlers registered for their kind, then to the target. Without a target, events are dropped.
class AnimEventDispatcher final : public CachedBehaviour, public ISpawnable {
    ENGINE_TYPE(AnimEventDispatcher, CachedBehaviour);

public:
    /// The handler lists. The blade ones take handlers that nothing raises.
    enum class Slot : int32_t {
        ActionBegin,
        ActionEnd,
        AnimEnd,
        Missile,
        Hit,
        BladeBegin,
        BladeEnd,
        PlaySFX,
        PlayVFX,
        FootStep,
        Command,
        CameraShake,
        CameraZoom,
        SetLayer,
        StopVFX,
        Count,
    };

    /// A handler of any kind gets the record; what it throws keeps the target from that record.
    using Handler = std::function<void(const AnimEvent&)>;

    /// What takes a handler back.
    struct Handle {
        Slot slot = Slot::Count;
        int32_t key = 0;
    };

    /// A one-line description of an engine animation event, for debug output.
    static std::string ToString(const AnimationEvent& ae);

    /// An engine object that implements IAnimEventInterface, or null.
    Ref<Object> target() const { return m_target; }
    void SetTarget(Ref<Object> target) { m_target = target; }

    /// Delivers the queue in order, also what its handlers queue meanwhile, and empties it.
    void HandleEventQueue();
    int32_t queued() const { return static_cast<int32_t>(m_eventQueue.size()); }

    Handle AddEventHandler(Slot slot, Handler handler);
    /// A Lua function, called with the slot's arguments.
    Handle AddEventHandler(Slot slot, LuaFunctor function);
    /// False for a handle of another slot, or one that was removed already.
    bool RemoveEventHandler(Slot slot, Handle handle);
    void ClearAllSigSlots();

    // The receivers that animation clips name.
    void OnActionBegin() { Queue(AnimEventId::ActionBegin); }
    void OnActionEnd() { Queue(AnimEventId::ActionEnd); }
    void OnAnimEnd() { Queue(AnimEventId::AnimEnd); }
    void OnHit(int32_t index) { Queue(AnimEventId::Hit, index); }
    void OnMissile(int32_t index) { Queue(AnimEventId::Missile, index); }
    void OnPlaySFX(const std::string& name) { Queue(AnimEventId::PlaySFX, 0, name); }
    void OnPlayVFX(const std::string& name) { Queue(AnimEventId::PlayVFX, 0, name); }
    void OnFootStep() { Queue(AnimEventId::FootStep); }
    void OnCommand(const std::string& cmd) { Queue(AnimEventId::Command, 0, cmd); }
    void OnCameraShake(int32_t shakeId) { Queue(AnimEventId::CameraShake, shakeId); }
    void OnCameraZoom(int32_t zoomId) { Queue(AnimEventId::CameraZoom, zoomId); }
    /// "<layer id> <path>"; anything else is dropped.
    void OnSetLayer(const std::string& info);
    void OnStopVFX(int32_t index) { Queue(AnimEventId::StopVFX, index); }

    void OnSpawned();
    void OnDespawned() override;

protected:
    void OnFinish() override;

private:
    struct Entry {
        int32_t key = 0;
        Handler handler;
    };

    void Queue(AnimEventId id, int32_t intValue = 0, std::string_view stringValue = {});
    void Deliver(const AnimEvent& e);
    void ReturnQueued();

    std::vector<AnimEvent*> m_eventQueue;
    std::array<std::vector<Entry>, static_cast<size_t>(Slot::Count)> m_slots;
    int32_t m_nextKey = 0;
    IAnimEventInterface* Target() const;

    Ref<Object> m_target;
};

} // namespace OrvenKit

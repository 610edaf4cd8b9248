/*
 * Turns animation events into queued records and hands them out later, first to the handlers of a
 * slot and then to the target object. Queue fills a record from the shared AnimEventPool, and
 * HandleEventQueue delivers the records in order and gives each one back. The pool is a fixed set
 * for all dispatchers, so a record that is not returned is lost to them all. OnDespawned ends a
 * use by returning what is still queued and dropping the target and the handlers.
 */
#include "kit/core/presentation/AnimEventDispatcher.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <charconv>
#include <memory>

namespace OrvenKit {

// An AnimationEvent names its method by text, so a name here must stay the same even when the C++
// method is renamed.
ENGINE_REGISTER(AnimEventDispatcher)
{
    type.Method("OnActionBegin", &AnimEventDispatcher::OnActionBegin);
    type.Method("OnActionEnd", &AnimEventDispatcher::OnActionEnd);
    type.Method("OnAnimEnd", &AnimEventDispatcher::OnAnimEnd);
    type.Method("OnHit", &AnimEventDispatcher::OnHit);
    type.Method("OnMissile", &AnimEventDispatcher::OnMissile);
    type.Method("OnPlaySFX", &AnimEventDispatcher::OnPlaySFX);
    type.Method("OnPlayVFX", &AnimEventDispatcher::OnPlayVFX);
    type.Method("OnFootStep", &AnimEventDispatcher::OnFootStep);
    type.Method("OnCommand", &AnimEventDispatcher::OnCommand);
    type.Method("OnCameraShake", &AnimEventDispatcher::OnCameraShake);
    type.Method("OnCameraZoom", &AnimEventDispatcher::OnCameraZoom);
    type.Method("OnSetLayer", &AnimEventDispatcher::OnSetLayer);
    type.Method("OnStopVFX", &AnimEventDispatcher::OnStopVFX);
    type.Method("OnSpawned", &AnimEventDispatcher::OnSpawned);
    type.Method("OnDespawned", &AnimEventDispatcher::OnDespawned);
}

namespace {

using AnimEventDispatcherSlot = AnimEventDispatcher::Slot;

/// The shared records, for the run.
struct Pool {
    Pool() { Refill(); }

    // Makes every record anew and destroys the old ones, so all queues must be empty by then: a
    // dispatcher holds plain pointers to its records.
    void Refill()
    {
        guidGen = 0;
        free.clear();
        free.reserve(AnimEventPool::MaxPoolSize);
        for (std::unique_ptr<AnimEvent>& record : records) {
            record = std::make_unique<AnimEvent>();
            record->guid = ++guidGen;
            free.push_back(record.get());
        }
    }

    std::array<std::unique_ptr<AnimEvent>, AnimEventPool::MaxPoolSize> records;
    std::vector<AnimEvent*> free;
    int32_t guidGen = 0;
};

Pool& ThePool()
{
    return Service<Pool>();
}

// An id without a slot gives nullopt, and Deliver then calls neither handlers nor target. A new id
// needs a case both here and in CallTarget.
std::optional<AnimEventDispatcherSlot> AnimEventDispatcherSlotOf(AnimEventId id)
{
    switch (id) {
    case AnimEventId::ActionBegin:
        return AnimEventDispatcherSlot::ActionBegin;
    case AnimEventId::ActionEnd:
        return AnimEventDispatcherSlot::ActionEnd;
    case AnimEventId::AnimEnd:
        return AnimEventDispatcherSlot::AnimEnd;
    case AnimEventId::Hit:
        return AnimEventDispatcherSlot::Hit;
    case AnimEventId::Missile:
        return AnimEventDispatcherSlot::Missile;
    case AnimEventId::PlaySFX:
        return AnimEventDispatcherSlot::PlaySFX;
    case AnimEventId::PlayVFX:
        return AnimEventDispatcherSlot::PlayVFX;
    case AnimEventId::FootStep:
        return AnimEventDispatcherSlot::FootStep;
    case AnimEventId::Command:
        return AnimEventDispatcherSlot::Command;
    case AnimEventId::CameraShake:
        return AnimEventDispatcherSlot::CameraShake;
    case AnimEventId::CameraZoom:
        return AnimEventDispatcherSlot::CameraZoom;
    case AnimEventId::SetLayer:
        return AnimEventDispatcherSlot::SetLayer;
    case AnimEventId::StopVFX:
        return AnimEventDispatcherSlot::StopVFX;
    default:
        return std::nullopt;
    }
}

void CallTarget(IAnimEventInterface& target, const AnimEvent& e)
{
    switch (e.id) {
    case AnimEventId::ActionBegin:
        target.OnAnimEvent_ActionBegin();
        break;
    case AnimEventId::ActionEnd:
        target.OnAnimEvent_ActionEnd();
        break;
    case AnimEventId::AnimEnd:
        target.OnAnimEvent_AnimEnd();
        break;
    case AnimEventId::Hit:
        target.OnAnimEvent_Hit(e.intValue);
        break;
    case AnimEventId::Missile:
        target.OnAnimEvent_Missile(e.intValue);
        break;
    case AnimEventId::PlaySFX:
        target.OnAnimEvent_PlaySFX(e.stringValue);
        break;
    case AnimEventId::PlayVFX:
        target.OnAnimEvent_PlayVFX(e.stringValue);
        break;
    case AnimEventId::FootStep:
        target.OnAnimEvent_FootStep();
        break;
    case AnimEventId::Command:
        target.OnAnimEvent_Command(e.stringValue);
        break;
    case AnimEventId::CameraShake:
        target.OnAnimEvent_CameraShake(e.intValue);
        break;
    case AnimEventId::CameraZoom:
        target.OnAnimEvent_CameraZoom(e.intValue);
        break;
    case AnimEventId::SetLayer:
        target.OnAnimEvent_SetLayer(e.intValue, e.stringValue);
        break;
    case AnimEventId::StopVFX:
        target.OnAnimEvent_StopVFX(e.intValue);
        break;
    default:
        break;
    }
}

/// A Lua handler's error; it keeps the target from the record like any other handler's.
struct LuaHandlerFailed : std::runtime_error {
    LuaHandlerFailed() : std::runtime_error("an animation event's Lua handler failed") {}
};

} // namespace

namespace AnimEventPool {

// Null when all records are out, and Queue then drops the event. Each handing out gets a new guid,
// so two uses of one record can be told apart.
AnimEvent* Create()
{
    Pool& pool = ThePool();
    if (pool.free.empty()) {
        return nullptr;
    }
    AnimEvent* e = pool.free.back();
    pool.free.pop_back();
    e->guid = ++pool.guidGen;
    return e;
}

bool Destroy(AnimEvent& e)
{
    // A guid of 0 marks a record that has been given back. Listing it twice would let two callers
    // of Create share it.
    if (e.guid == 0) {
        return false;
    }
    ThePool().free.push_back(&e);
    e.Reset();
    return true;
}

void Reset()
{
    ThePool().Refill();
}

int32_t freeCount()
{
    return static_cast<int32_t>(ThePool().free.size());
}

} // namespace AnimEventPool

IAnimEventInterface* AnimEventDispatcher::Target() const
{
    // Null both when no target is set and when the target's class does not implement the
    // interface.
    return m_target ? dynamic_cast<IAnimEventInterface*>(m_target.get()) : nullptr;
}

void AnimEventDispatcher::Queue(AnimEventId id, int32_t intValue, std::string_view stringValue)
{
    // Tested before a record is taken, so without a target nothing is queued, even if there are
    // handlers.
    if (!Target()) {
        return;
    }
    AnimEvent* e = AnimEventPool::Create();
    if (e == nullptr) {
        return;
    }
    e->id = id;
    e->intValue = intValue;
    e->stringValue = stringValue;
    m_eventQueue.push_back(e);
}

// Reads a number, a space and a word: "3 Upper now" queues 3 with "Upper". Text without a space,
// such as "3", is ignored.
void AnimEventDispatcher::OnSetLayer(const std::string& info)
{
    const std::string_view text = info;
    const size_t space = text.find(' ');
    if (text.empty() || space == std::string_view::npos) {
        return;
    }
    int32_t layer = 0;
    const std::string_view number = text.substr(0, space);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), layer);
    // The whole first word must be a number in range. From "3x" from_chars would take the 3 and
    // stop, which the comparison of `end` catches; an empty word, from a leading space, gives an
    // error.
    if (error != std::errc() || end != number.data() + number.size()) {
        return;
    }
    const std::string_view rest = text.substr(space + 1);
    // Without a second space find gives npos, and substr then takes all the rest.
    Queue(AnimEventId::SetLayer, layer, rest.substr(0, rest.find(' ')));
}

void AnimEventDispatcher::HandleEventQueue()
{
    if (!Target() || m_eventQueue.empty()) {
        return;
    }
    // Goes by index and reads the size each time, since a handler may cause another event to be
    // queued. Growth of the vector would break iterators, and the new record is still delivered in
    // this pass.
    for (size_t i = 0; i < m_eventQueue.size(); ++i) {
        AnimEvent* e = m_eventQueue[i];
        try {
            Deliver(*e);
        } catch (const std::exception&) {
            // A handler's fault costs only its own record.
        }
        AnimEventPool::Destroy(*e);
    }
    m_eventQueue.clear();
}

void AnimEventDispatcher::Deliver(const AnimEvent& e)
{
    const std::optional<AnimEventDispatcherSlot> slot = AnimEventDispatcherSlotOf(e.id);
    if (!slot) {
        return;
    }
    // A handler may add or remove handlers.
    const std::vector<Entry> handlers = m_slots[static_cast<size_t>(*slot)];
    // Because of the copy, a handler removed by an earlier one still gets this record, and one
    // added now starts with a later record.
    for (const Entry& entry : handlers) {
        entry.handler(e);
    }
    // Looked up after the handlers, as one of them may have despawned the dispatcher.
    if (IAnimEventInterface* target = Target()) {
        CallTarget(*target, e);
    }
}

AnimEventDispatcher::Handle AnimEventDispatcher::AddEventHandler(AnimEventDispatcherSlot slot, Handler handler)
{
    // Keys only count up, so the handle of a removed handler does not match one added later.
    const Handle handle{slot, ++m_nextKey};
    m_slots.at(static_cast<size_t>(slot)).push_back({handle.key, std::move(handler)});
    return handle;
}

AnimEventDispatcher::Handle AnimEventDispatcher::AddEventHandler(AnimEventDispatcherSlot slot, LuaFunctor function)
{
    // Shared, because Deliver copies the handlers: all copies then call the one LuaFunctor.
    auto shared = std::make_shared<LuaFunctor>(std::move(function));
    return AddEventHandler(slot, [slot, shared](const AnimEvent& e) {
        bool called = false;
        switch (slot) {
        case AnimEventDispatcherSlot::Missile:
        case AnimEventDispatcherSlot::Hit:
        case AnimEventDispatcherSlot::StopVFX:
        case AnimEventDispatcherSlot::CameraShake:
        case AnimEventDispatcherSlot::CameraZoom:
            called = shared->Invoke(e.intValue);
            break;
        case AnimEventDispatcherSlot::PlaySFX:
        case AnimEventDispatcherSlot::PlayVFX:
        case AnimEventDispatcherSlot::Command:
            called = shared->Invoke(e.stringValue);
            break;
        case AnimEventDispatcherSlot::SetLayer:
            called = shared->Invoke(e.intValue, e.stringValue);
            break;
        default:
            called = shared->Invoke();
            break;
        }
        if (!called) {
            // HandleEventQueue catches this, so the handlers after this one and the target miss
            // the record.
            throw LuaHandlerFailed();
        }
    });
}

bool AnimEventDispatcher::RemoveEventHandler(AnimEventDispatcherSlot slot, Handle handle)
{
    if (handle.slot != slot || slot == AnimEventDispatcherSlot::Count) {
        return false;
    }
    return std::erase_if(m_slots.at(static_cast<size_t>(slot)),
                         [&](const Entry& entry) { return entry.key == handle.key; }) > 0;
}

void AnimEventDispatcher::ClearAllSigSlots()
{
    for (std::vector<Entry>& slot : m_slots) {
        slot.clear();
    }
}

void AnimEventDispatcher::ReturnQueued()
{
    for (AnimEvent* e : m_eventQueue) {
        AnimEventPool::Destroy(*e);
    }
    m_eventQueue.clear();
}

void AnimEventDispatcher::OnSpawned()
{
    m_target = nullptr;
    m_eventQueue.clear();
    // Keeps a burst of events from holding memory into the next use: a capacity of 40 is let go
    // and 10 reserved again. The queue is cleared first, so there are no elements to move.
    if (m_eventQueue.capacity() > 10) {
        m_eventQueue.shrink_to_fit();
        m_eventQueue.reserve(10);
    }
}

void AnimEventDispatcher::OnDespawned()
{
    m_target = nullptr;
    ReturnQueued();
    ClearAllSigSlots();
}

void AnimEventDispatcher::OnFinish()
{
    // A dispatcher that ends without being despawned must still give its records back. After a
    // despawn this finds nothing left to return.
    OnDespawned();
}

// Leaves out an argument that is 0 or empty. An event at 0.5 for OnHit with 2.5 gives { time =
// 0.5, func = "OnHit", arg_i = 2.5 }.
std::string AnimEventDispatcher::ToString(const AnimationEvent& ae)
{
    std::string text = fmt::format("{{ time = {}, func = \"{}\"", ae.time, ae.method);
    if (ae.argument.isNumber()) {
        if (const double number = ae.argument.AsReal(); number != 0) {
            text += fmt::format(", arg_i = {}", number);
        }
    } else if (ae.argument.isString() && !ae.argument.AsString().empty()) {
        text += fmt::format(", arg_s = \"{}\"", ae.argument.AsString());
    }
    return text + " }";
}

} // namespace OrvenKit

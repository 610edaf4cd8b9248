/*
 * Keeps engine objects in a fixed table of slots and takes them from construction to freed memory.
 * A constructor takes a slot; Dismantle runs the teardown callback and then Retire, which empties
 * the slot so that references read null. The memory waits in a pending list until Collect deletes
 * it, so an object may be destroyed while its own code is still on the stack. The table, free list
 * and counters are shared without a lock.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Timers.h"
#include "engine/core/types/Member.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

Detail::ObjectSlot Detail::g_objectSlots[kObjectSlotCount];

namespace {

using Detail::g_objectSlots;

// Starts at 1 so that slot 0 stays empty: an unset reference resolves to null through it, and 0
// can mark the end of the free list.
uint32_t g_slotsUsed = 1;
uint32_t g_firstFreeSlot = 0;
size_t g_liveCount = 0;
int32_t g_lastInstanceId = 0;

struct Pending {
    std::vector<Ref<Object>> doomed;
    // Raw pointers, since a Ref to a retired object already reads null.
    std::vector<Object*> retired;
};

Pending& pending()
{
    static Pending lists;
    return lists;
}

// Reuses the slot freed last before touching a new one, and throws when neither is left.
ObjectId TakeSlot(Object& object)
{
    uint32_t index = g_firstFreeSlot;
    if (index != 0) {
        g_firstFreeSlot = g_objectSlots[index].nextFree;
    } else if (g_slotsUsed < Detail::kObjectSlotCount) {
        index = g_slotsUsed++;
    } else {
        throw std::length_error("The table of engine objects is full");
    }
    g_objectSlots[index].object = &object;
    ++g_liveCount;
    return {index, g_objectSlots[index].generation};
}

void ReleaseSlot(uint32_t index)
{
    // The raised generation cuts off old references: one to slot 5, generation 0, no longer
    // matches when slot 5 goes to a new object as generation 1.
    g_objectSlots[index] = {nullptr, g_objectSlots[index].generation + 1, g_firstFreeSlot};
    g_firstFreeSlot = index;
    --g_liveCount;
}

} // namespace

Object::Object() : m_id(TakeSlot(*this)), m_instanceId(++g_lastInstanceId) {}

Object::~Object()
{
    // Only an object whose constructor threw is still in the table here.
    if (isAlive()) {
        ReleaseSlot(m_id.slot);
    }
}

const Type& Object::GetType() const
{
    return TypeOf<Object>();
}

std::string Object::ToString() const
{
    return fmt::format("{} ({})", name(), GetType().name());
}

void Object::Dismantle()
{
    // Set before the callback, so that a DestroyNow on this object from inside OnTeardown does
    // nothing.
    m_isDying = true;
    // A standard exception from the teardown is logged here, and the object is still retired.
    Guard([this] { OnTeardown(); });
    Objects::Retire(*this);
}

Ref<Object> Object::MakeClone()
{
    const Ref<Object> copy = GetType().Create();
    copy->SetName(name());
    CopyFields(*this, *copy, {});
    copy->OnClonedFrom(*this);
    copy->OnFieldsLoaded();
    return copy;
}

size_t Objects::liveCount()
{
    return g_liveCount;
}

std::vector<Ref<Object>> Objects::All(const Type& type)
{
    std::vector<Ref<Object>> found;
    for (uint32_t index = 1; index < g_slotsUsed; ++index) {
        Object* object = g_objectSlots[index].object;
        if (object && object->GetType().IsA(type)) {
            found.emplace_back(object);
        }
    }
    // Slots are reused, so table order is not age order. Instance ids rise with each construction
    // and give it.
    std::ranges::sort(found, {}, [](Ref<Object> object) { return object->instanceId(); });
    return found;
}

void Objects::DestroyNow(Ref<Object> object)
{
    if (object && !object->m_isDying) {
        object->Dismantle();
    }
}

void Objects::DestroyLater(Ref<Object> object)
{
    if (object) {
        pending().doomed.push_back(object);
    }
}

Ref<Object> Objects::Clone(Ref<Object> source)
{
    return source->MakeClone();
}

void Objects::Retire(Object& object)
{
    if (object.isAlive()) {
        object.m_isDying = true;
        ReleaseSlot(object.m_id.slot);
        // A reference to it now tests false, which changes what a picture holding one draws.
        SceneChanges::Note();
        pending().retired.push_back(&object);
    }
}

void Objects::Collect()
{
    auto& [doomed, retired] = pending();
    // Teardowns and destructors may both destroy further objects.
    while (!doomed.empty() || !retired.empty()) {
        // Goes by index because a teardown may append to this list. What it appends is handled in
        // the same pass, and an object queued twice tests false the second time.
        for (size_t i = 0; i < doomed.size(); ++i) {
            DestroyNow(doomed[i]);
        }
        doomed.clear();
        for (size_t i = 0; i < retired.size(); ++i) {
            std::default_delete<Object>()(retired[i]);
        }
        retired.clear();
    }
}

void Objects::MakeRoomForRetiring(size_t count)
{
    pending().retired.reserve(count);
}

void Objects::DestroyAll()
{
    // Oldest first, so that a scene object takes its components with it. A teardown that keeps making objects is
    // given up on after a few rounds.
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds && g_liveCount > 0; ++round) {
        // All returns a snapshot. Objects that went down with an earlier one test false and are
        // passed over; the memory is left to Collect.
        std::ranges::for_each(All(TypeOf<Object>()), DestroyNow);
    }
}

void Destroy(Ref<Object> object, float delay)
{
    if (delay <= 0) {
        Destroy(object);
    } else if (object) {
        // Holds a reference and not a pointer, so if the object is destroyed before the delay
        // ends, the late call finds null and does nothing.
        Timers::After(object, delay, [object] { Destroy(object); });
    }
}

} // namespace Engine

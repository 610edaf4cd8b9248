#pragma once

#include "engine/core/Object.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/DataCacheAge.h"

#include <compare>

namespace OrvenKit {

/// Finds engine objects by the instance ids that it has handed out. It keeps none of them alive. Main thread only.
namespace EngineObjectInstanceIDMapping {

/// 0 for a null or destroyed object.
int32_t GetInstanceID(Ref<Object> object);
/// Null once the object is destroyed or its id released.
Ref<Object> FindObjectFromInstanceID(int32_t instanceID);
/// Forgets the id, and with `destroy` destroys its object at once. False for an id that is not known.
bool Release(int32_t instanceID, bool destroy = false);
/// One step of forgetting the ids of destroyed objects: at most one of them, and at the default level at most once in
/// eight seconds and only among ids not looked up for a while. Gives the number forgotten.
int32_t Sweep(DataCacheSweepLevel level = DataCacheSweepLevel::Default);
void Clear();

} // namespace EngineObjectInstanceIDMapping

/// An engine object as a plain number, for keys and entity components.
template <class T = Object>
struct EngineObjectID {
    EngineObjectID() = default;
    explicit EngineObjectID(int32_t instanceID) : id(instanceID) {}
    EngineObjectID(Ref<T> object) : id(EngineObjectInstanceIDMapping::GetInstanceID(object)) {}

    /// Says nothing about the object being alive.
    explicit operator bool() const { return id != 0; }

    /// Null too for an object of another type.
    Ref<T> Get() const { return EngineObjectInstanceIDMapping::FindObjectFromInstanceID(id).template As<T>(); }
    operator Ref<T>() const { return Get(); }

    bool Release(bool destroy = false) const { return EngineObjectInstanceIDMapping::Release(id, destroy); }

    int32_t GetHashCode() const { return id; }
    auto operator<=>(const EngineObjectID&) const = default;

    int32_t id = 0;
};

} // namespace OrvenKit

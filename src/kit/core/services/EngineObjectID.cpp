/*
 * Maps instance ids back to engine objects through one cache of records. GetInstanceID fills it,
 * FindObjectFromInstanceID and Release look ids up in it, and a record counts as current only
 * while its object still reports the id it was filed under. Stale records go when one of the first
 * two meets them, or step by step through Sweep.
 */
#include "kit/core/services/EngineObjectID.h"

#include "engine/core/Service.h"
#include "kit/base/pools/DataCache.h"

namespace OrvenKit::EngineObjectInstanceIDMapping {
namespace {

struct EngineObjectIDRecord {
    Ref<Object> object;
    int32_t instanceID = 0;

    // The reference tests false once its object is destroyed, so the id is asked only of a live
    // object.
    bool IsCurrent() const { return instanceID != 0 && object && object->instanceId() == instanceID; }
};

/// A dead record ends the sweep step that removes it, so that a step removes one at most.
DataCacheCollectableFlag EngineObjectIDCollectable(const EngineObjectIDRecord& record)
{
    using enum DataCacheCollectableFlag;
    return record.IsCurrent() ? No : Yes | BreakCollect;
}

struct Mapping {
    DataCache<int32_t, EngineObjectIDRecord> records{
        {.sweepIntervalMS = GcSweepingStrategy::DEFAULT_INTERVAL, .collectableFunc = EngineObjectIDCollectable}};
};

DataCache<int32_t, EngineObjectIDRecord>& Records()
{
    return Service<Mapping>().records;
}

} // namespace

int32_t GetInstanceID(Ref<Object> object)
{
    if (!object) {
        return 0;
    }
    const int32_t key = object->instanceId();
    EngineObjectIDRecord record;
    if (Records().TryGetValue(key, record, false)) {
        if (record.IsCurrent() && record.instanceID == key) {
            return key;
        }
        // A stale record under this key makes way for the new one.
        Records().Remove(key);
    }
    Records().Add(key, {object, key});
    return key;
}

Ref<Object> FindObjectFromInstanceID(int32_t instanceID)
{
    EngineObjectIDRecord record;
    if (instanceID == 0 || !Records().TryGetValue(instanceID, record, false)) {
        return nullptr;
    }
    if (record.IsCurrent() && record.instanceID == instanceID) {
        return record.object;
    }
    Records().Remove(instanceID);
    return nullptr;
}

bool Release(int32_t instanceID, bool destroy)
{
    EngineObjectIDRecord record;
    if (instanceID == 0 || !Records().TryGetValue(instanceID, record, false)) {
        return false;
    }
    // An id whose object is already gone still counts as known: nothing is destroyed, but the
    // record goes and the result is true.
    if (destroy && record.object) {
        DestroyNow(record.object);
    }
    Records().Remove(instanceID);
    return true;
}

int32_t Sweep(DataCacheSweepLevel level)
{
    return Records().Sweep(level);
}

void Clear()
{
    Records().Clear();
}

} // namespace OrvenKit::EngineObjectInstanceIDMapping

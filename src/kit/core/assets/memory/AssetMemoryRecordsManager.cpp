/*
 * Counts references to memory records in two dictionaries, one keyed by text and one by number,
 * through one pair of templates. The totals move only when a key gains its first reference or
 * loses its last. A separate set holds the live asset records and raises an event for each change.
 * Each half has its own version counter, so a reader can tell that something changed without
 * comparing contents.
 */
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/records/AssetObject.h"

#include <algorithm>

namespace OrvenKit {

namespace {

size_t AssetMemoryRecordsManagerSlotOf(AssetType type)
{
    return static_cast<size_t>(type);
}

// A listener's exception is logged and goes no further, so the change to the set stands and the
// caller still gets its result.
void Raise(const Event<AssetObject&>& event, AssetObject& asset)
{
    try {
        event.Raise(asset);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

} // namespace

int64_t AssetMemoryRecordsManager::totalTypedSize(AssetType type) const
{
    return AssetMemoryRecordsManagerSlotOf(type) < m_totalTypedSize.size()
               ? m_totalTypedSize.at(AssetMemoryRecordsManagerSlotOf(type))
               : 0;
}

void AssetMemoryRecordsManager::Count(AssetType type, int64_t size)
{
    m_totalSize += size;
    // A type beyond the array counts in the overall total only, and `totalTypedSize` gives 0 for
    // it.
    if (AssetMemoryRecordsManagerSlotOf(type) < m_totalTypedSize.size()) {
        m_totalTypedSize.at(AssetMemoryRecordsManagerSlotOf(type)) += size;
    }
}

// The first reference fixes the type and size; later ones only raise the count. Two calls with
// size 100 for one key give a count of 2 and a total of 100.
template <class Key>
int32_t AssetMemoryRecordsManager::Add(Dictionary<Key, AssetRef>& records, const Key& key, Ref<Object> obj,
                                       AssetType type, int64_t size)
{
    ++m_version;
    if (AssetRef* record = records.Find(key)) {
        ++record->_refCount;
        // A record first added without an object takes the first one that a later reference
        // brings.
        if (obj) {
            if (!record->_obj) {
                record->_obj = obj;
            } else {
                UDebug::Ensure(record->_obj == obj, "ref: AddRef");
            }
        }
        static_assert(IgnoreTypeCheck);
        UDebug::Ensure(record->_size == size, "size: AddRef");
        return record->_refCount;
    }
    AssetRef record;
    if constexpr (std::is_same_v<Key, std::string>) {
        record._sid = key;
    } else {
        record._id = key;
    }
    record._obj = obj;
    record._type = type;
    record._size = size;
    record._refCount = 1;
    records.Add(key, std::move(record));
    Count(type, size);
    return 1;
}

template <class Key>
int32_t AssetMemoryRecordsManager::Release(Dictionary<Key, AssetRef>& records, const Key& key)
{
    AssetRef* record = records.Find(key);
    if (record == nullptr) {
        return -1;
    }
    ++m_version;
    if (record->_refCount > 0 && --record->_refCount == 0) {
        // The stored size is subtracted, not one from the caller, so exactly what was added leaves
        // the totals. This comes before `Remove`, which ends the life of `record`.
        Count(record->_type, -record->_size);
        records.Remove(key);
        return 0;
    }
    return record->_refCount;
}

int32_t AssetMemoryRecordsManager::AddRef(const std::string& id, Ref<Object> obj, AssetType type, int64_t size)
{
    return id.empty() ? 0 : Add(m_sRecords, id, obj, type, size);
}

int32_t AssetMemoryRecordsManager::AddRef(uint64_t id, Ref<Object> obj, AssetType type, int64_t size)
{
    return Add(m_iRecords, id, obj, type, size);
}

int32_t AssetMemoryRecordsManager::DecRef(const std::string& id)
{
    return id.empty() ? -1 : Release(m_sRecords, id);
}

int32_t AssetMemoryRecordsManager::DecRef(uint64_t id)
{
    return Release(m_iRecords, id);
}

int32_t AssetMemoryRecordsManager::GetAll(std::vector<AssetRef>& list) const
{
    list.clear();
    for (const auto& [key, record] : m_sRecords) {
        list.push_back(record);
    }
    for (const auto& [key, record] : m_iRecords) {
        list.push_back(record);
    }
    return static_cast<int32_t>(list.size());
}

bool AssetMemoryRecordsManager::RecordAssetObject(AssetObject& asset)
{
    if (!m_loadedAssets.TryAdd(asset.GetRefID(), &asset)) {
        return false;
    }
    ++m_loadedAssetsVersion;
    Raise(onAssetLoaded, asset);
    return true;
}

// Listeners run after the asset has left the set, so they no longer find it there.
bool AssetMemoryRecordsManager::RemoveAssetObject(AssetObject& asset)
{
    if (!m_loadedAssets.Remove(asset.GetRefID())) {
        return false;
    }
    ++m_loadedAssetsVersion;
    Raise(onAssetUnload, asset);
    return true;
}

void AssetMemoryRecordsManager::GetAllLoadedAssets(std::vector<HandleRef<AssetObject>>* list, bool sort) const
{
    if (list == nullptr) {
        return;
    }
    list->clear();
    for (const auto& [id, asset] : m_loadedAssets) {
        // Empty handles are skipped, so the list can be shorter than `assetObjectCount`.
        if (asset) {
            list->push_back(asset);
        }
    }
    if (sort) {
        // Being stable, the sort leaves assets that compare equal in the dictionary's order.
        std::ranges::stable_sort(*list, [](const HandleRef<AssetObject>& a, const HandleRef<AssetObject>& b) {
            return a->CompareTo(*b) < 0;
        });
    }
}

} // namespace OrvenKit

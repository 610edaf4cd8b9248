#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/loading/AssetType.h"

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace OrvenKit {

class AssetObject;

/// The ledger of what loaded content costs: counted memory records, keyed by a text or by a number, with running
/// totals, and the set of live asset records. Main thread only; callers other than the asset system's set-up ask
/// `valid()` first.
///
/// A record's size counts once, however many references it has, and leaves the totals with its last reference.
class AssetMemoryRecordsManager final : public Singleton<AssetMemoryRecordsManager> {
public:
    /// One counted memory record.
    struct AssetRef {
        static constexpr uint64_t kNoId = UINT64_MAX;

        const std::string& sid() const { return _sid; }
        uint64_t id() const { return _id; }
        AssetType type() const { return _type; }
        int64_t size() const { return _size; }
        Ref<Object> obj() const { return _obj; }

        std::string _sid;
        uint64_t _id = kNoId;
        AssetType _type = AssetType::Unknown;
        int64_t _size = 0;
        int32_t _refCount = 0;
        Ref<Object> _obj;
    };

    /// A later reference may name another type than the first.
    static constexpr bool IgnoreTypeCheck = true;

    /// For the owner of the profiling functions, which keeps its profile records here.
    const std::any& userData() const { return m_userData; }
    void SetUserData(std::any data) { m_userData = std::move(data); }

    int64_t totalSize() const { return m_totalSize; }
    int32_t totalSizeInMB() const { return static_cast<int32_t>(m_totalSize >> 20); }
    int64_t totalTypedSize(AssetType type) const;
    int32_t assetObjectCount() const { return m_loadedAssets.Count(); }
    int32_t assetRefCount() const { return m_sRecords.Count() + m_iRecords.Count(); }
    int32_t version() const { return m_version; }
    int32_t loadedAssetsVersion() const { return m_loadedAssetsVersion; }

    /// The new count; 0 for an empty id, which is refused.
    int32_t AddRef(const std::string& id, Ref<Object> obj, AssetType type, int64_t size);
    /// Any number is an id, 0 included.
    int32_t AddRef(uint64_t id, Ref<Object> obj, AssetType type, int64_t size);
    /// The count after the release; -1 for an empty or unknown id.
    int32_t DecRef(const std::string& id);
    int32_t DecRef(uint64_t id);
    /// Null when there is none.
    const AssetRef* Find(const std::string& id) const { return m_sRecords.Find(id); }
    const AssetRef* Find(uint64_t id) const { return m_iRecords.Find(id); }

    /// Clears the list and fills it with the text-keyed records, then the numbered ones. Returns the count.
    int32_t GetAll(std::vector<AssetRef>& list) const;

    /// Whether the record joined (left) the set; the event is raised only then.
    bool RecordAssetObject(AssetObject& asset);
    bool RemoveAssetObject(AssetObject& asset);
    /// Clears the list and fills it with the live records, in report order when `sort` is set.
    void GetAllLoadedAssets(std::vector<HandleRef<AssetObject>>* list, bool sort = true) const;

    Event<AssetObject&> onAssetLoaded;
    Event<AssetObject&> onAssetUnload;

private:
    template <class Key>
    int32_t Add(Dictionary<Key, AssetRef>& records, const Key& key, Ref<Object> obj, AssetType type, int64_t size);
    template <class Key>
    int32_t Release(Dictionary<Key, AssetRef>& records, const Key& key);
    void Count(AssetType type, int64_t size);

    std::any m_userData;
    Dictionary<std::string, AssetRef> m_sRecords;
    Dictionary<uint64_t, AssetRef> m_iRecords;
    Dictionary<ID64, HandleRef<AssetObject>> m_loadedAssets;
    int32_t m_loadedAssetsVersion = 0;
    int64_t m_totalSize = 0;
    std::array<int64_t, static_cast<size_t>(AssetType::RenderTexture) + 1> m_totalTypedSize{};
    int32_t m_version = 0;
};

} // namespace OrvenKit

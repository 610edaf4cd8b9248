#pragma once

#include "engine/core/Object.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrvenKit {

class AssetMemoryRecordsManager;

/// What one loaded asset holds in the memory ledger while asset memory is profiled. An asset record takes one when it
/// is filled, and gives its references back when it goes.
class AssetMemoryRecord {
public:
    /// A profile.
    struct Data {
        enum Kind : int16_t { None = 0, Named = 1, Profiled = 2 };

        /// 0 none; 1 references by text (subtype 0); 2 an entry of the loaded profile records (subtype 1).
        int16_t type = None;
        int16_t subtype = 0;
        /// The asset with its dependencies, in bytes.
        int32_t size = 0;
        /// Kind 1: the asset's own id and those of its dependencies.
        std::pair<std::string, std::vector<std::string>> s_deps;
        /// Kind 2: the asset's entry in the loaded profile records.
        const void* p_deps = nullptr;
    };

    using ProfileFunction = std::function<std::pair<int32_t, Data>(std::string_view assetPath, Ref<Object> obj)>;
    using UnprofileFunction = std::function<bool(AssetMemoryRecordsManager& manager, const Data& data)>;

    /// Installed by the asset memory control; empty until then.
    static ProfileFunction& profileObjectMethod();
    static UnprofileFunction& unprofileObjectMethod();
    static bool profilerEnabled() { return static_cast<bool>(profileObjectMethod()); }

    /// Key -1 and no profile when nothing is installed or the profiler throws.
    static std::pair<int32_t, Data> ProfileObject(std::string_view assetPath, Ref<Object> obj);

    AssetMemoryRecord() = default;
    AssetMemoryRecord(const AssetMemoryRecord&) = delete;
    AssetMemoryRecord& operator=(const AssetMemoryRecord&) = delete;
    ~AssetMemoryRecord() { Release(); }

    int32_t memoryUsedSize() const { return data.size; }
    /// Profiles the asset. The path may sit in a reused buffer: it ends at its first NUL.
    void Collect(std::string_view assetPath, Ref<Object> obj, const std::vector<Ref<Object>>* objs = nullptr);
    /// Gives the references back. Whether there is a ledger to give them to; true when nothing was held.
    bool Release();

    Data data;
};

} // namespace OrvenKit

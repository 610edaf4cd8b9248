/*
 * Connects an asset to two installable profiling functions and undoes its effect on the ledger
 * afterwards. `Collect` stores what the profile function returns, and `Release` passes that same
 * data to the unprofile function, dropping the text references itself when that function is absent
 * or declines. An exception from either function ends here, so a failed profile costs the figures
 * and not the load.
 */
#include "kit/core/assets/memory/AssetMemoryRecord.h"

#include "engine/core/Service.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"

namespace OrvenKit {

namespace {

struct ProfilingFunctions {
    AssetMemoryRecord::ProfileFunction profile;
    AssetMemoryRecord::UnprofileFunction unprofile;
};

} // namespace

AssetMemoryRecord::ProfileFunction& AssetMemoryRecord::profileObjectMethod()
{
    return Service<ProfilingFunctions>().profile;
}

AssetMemoryRecord::UnprofileFunction& AssetMemoryRecord::unprofileObjectMethod()
{
    return Service<ProfilingFunctions>().unprofile;
}

std::pair<int32_t, AssetMemoryRecord::Data> AssetMemoryRecord::ProfileObject(std::string_view assetPath,
                                                                             Ref<Object> obj)
{
    // A copy, so that a profiler which uninstalls itself runs to its end.
    const ProfileFunction profile = profileObjectMethod();
    if (!profile) {
        return {-1, {}};
    }
    try {
        return profile(assetPath, obj);
    } catch (const std::exception&) {
        return {-1, {}};
    }
}

void AssetMemoryRecord::Collect(std::string_view assetPath, Ref<Object> obj, const std::vector<Ref<Object>>* objs)
{
    if (const size_t end = assetPath.find('\0'); end != std::string_view::npos && end > 0) {
        assetPath = assetPath.substr(0, end);
    }
    // The fields are reset without giving anything back, so a record that holds references has to
    // go through `Release` first.
    data.type = Data::None;
    data.subtype = 0;
    data.size = 0;
    // `objs` only shows that something was loaded. The profiler receives `obj` alone, which can be
    // null here.
    const bool hasObjects = obj || (objs != nullptr && !objs->empty());
    if (assetPath.empty() || !hasObjects) {
        return;
    }
    std::pair<int32_t, Data> profile = ProfileObject(assetPath, obj);
    if (profile.second.type != Data::None) {
        data = std::move(profile.second);
    }
}

bool AssetMemoryRecord::Release()
{
    if (data.type == Data::None) {
        return true;
    }
    AssetMemoryRecordsManager* manager =
        AssetMemoryRecordsManager::valid() ? &AssetMemoryRecordsManager::sharedInstance() : nullptr;
    if (manager != nullptr) {
        try {
            const UnprofileFunction unprofile = unprofileObjectMethod();
            // False from the unprofiler leaves the text references to this fallback. Where there
            // are none, the ids are empty and `DecRef` ignores them.
            if (!unprofile || !unprofile(*manager, data)) {
                for (const std::string& dependency : data.s_deps.second) {
                    manager->DecRef(dependency);
                }
                manager->DecRef(data.s_deps.first);
            }
        } catch (const std::exception&) {
            // The record is cleared all the same.
        }
    }
    // Back to `None`, so a second call, such as the destructor's, gives nothing back twice.
    data = {};
    return manager != nullptr;
}

} // namespace OrvenKit

#include "game/tables/runtime/TableRuntime.h"

#include "kit/core/lua/database/LuaDatabase.h"

namespace DBConfig {

using namespace OrvenKit;

TableRuntime::TableRuntime()
{
    // Whoever loads a dataset again, its default row may have changed.
    datasetLoaded = LuaDatabase::datasetLoadedCallback().Subscribe(
        [this](NativeLuaState, const void*, std::string_view name, bool) {
            if (const auto found = states.find(name); found != states.end()) {
                found->second.OnDatasetLoaded();
            }
        });
}

} // namespace DBConfig

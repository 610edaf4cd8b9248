#pragma once

#include "engine/core/Event.h"
#include "engine/core/Service.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tables/runtime/DBHelper.h"
#include "game/tables/runtime/FieldMask.h"
#include "game/tables/runtime/TableState.h"
#include "game/tables/runtime/TextBank.h"

#include <atomic>
#include <map>

namespace DBConfig {

/// All that the tables keep for one run; only this folder looks inside. It is a single service so that, once the main
/// thread has made it, a worker can load tables without making another.
struct TableRuntime {
    static TableRuntime& Get() { return Engine::Service<TableRuntime>(); }

    TableRuntime();

    /// By dataset name.
    std::map<std::string_view, TableState> states;
    List<const AnyTable*> autoLoaded;

    FieldMask rowMask;
    FieldMask* imposedMask = nullptr;

    std::optional<DBHelper::TextBank> stringBank;
    std::atomic<DBHelper::LoadingStatus> loadingStatus = DBHelper::LoadingStatus::NotStarted;

    Engine::Subscription datasetLoaded;
};

} // namespace DBConfig

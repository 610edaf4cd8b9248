#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "kit/core/lua/database/LuaQuery.h"
#include "kit/core/lua/values/LuaReferences.h"

#include <optional>
#include <string>
#include <vector>

namespace OrvenKit {

/// The datasets in the Lua machine. A dataset is a file that returns a table; "a.b" is the file "a/b" and lies at
/// `Database.a.b`. Scripts reach the store through the library `DBLib`.
///
/// One thread at a time may use it: the main thread, or a worker that it has handed the store to. Unless it says that
/// it pushes, an operation leaves the stack as it was.
class LuaDatabase {
public:
    using Query = LuaQuery;

    /// Null while the store is closed.
    static Shared<LuaDatabase> sharedInstance();
    static void Open();
    static void Close();

    /// The folder of the datasets on the file system: the kit's, unless another has been set.
    static std::string ROOT();
    static void SetROOT(std::optional<std::string> root);
    /// The same in the launcher's packages.
    static std::string LOCAL_ROOT();

    /// Both are raised on the thread that is using the store.
    static Event<NativeLuaState, const void* /*table*/, std::string_view /*name*/, bool /*callFromLua*/>&
    datasetLoadedCallback();
    /// Comes when Lua has collected the table, which may be long after `Unload`, and after the next `Load`.
    static Event<NativeLuaState, const void* /*table*/, std::string_view /*name*/>& datasetUnloadEvent();

    explicit LuaDatabase(NativeLuaState L);

    NativeLuaState GetLuaState() const { return m_L; }

    /// True when the dataset is loaded afterwards. Why it is not has been logged.
    bool Load(std::string_view name) const;
    bool Reload(std::string_view name) const;
    /// False when it was not loaded.
    bool Unload(std::string_view name) const;
    void UnloadAll() const;
    bool IsLoaded(std::string_view name) const;
    /// Sorted.
    std::vector<std::string> GetAllLoadedDatasetNames() const;

    /// Each pushes one value, which may be nil, and returns its index.
    int32_t PushDataset(std::string_view name) const;
    int32_t PushDatasetValue(std::string_view name, int32_t key) const;
    int32_t PushDatasetValue(std::string_view name, std::string_view key) const;

    /// Ascending, and empty for a dataset that is not loaded.
    std::vector<int32_t> GetDatasetIKeys(std::string_view name) const;
    std::vector<std::string> GetDatasetSKeys(std::string_view name) const;

    /// Over the value of the expression `Database.<cmd>`. An error in it is logged, and the query is then no table.
    Query CreateQuery(std::string_view cmd) const;

    /// The table that a text describes; empty when it describes none.
    LuaTable DeserializeTable(std::string_view table) const;

private:
    static int LoadFromLua(NativeLuaState L);
    static int UnloadFromLua(NativeLuaState L);
    static int UnloadAllFromLua(NativeLuaState L);
    static int OpenLib(NativeLuaState L);

    bool LoadAnew(std::string_view name, bool callFromLua) const;

    NativeLuaState m_L;
};

} // namespace OrvenKit

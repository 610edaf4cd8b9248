#pragma once

#include "game/tables/runtime/AnyTable.h"

namespace OrvenKit {
class LuaDatabase;
class LuaQuery;
class NativeLuaState;
} // namespace OrvenKit

namespace DBConfig {

/// Builds one table's rows from its dataset.
///
/// A dataset maps ids to rows, and its metatable holds "__hash", the row "__default", and "__masked". Masks are
/// honoured only when the hash is the table's own, since they count columns; otherwise every column is read from the
/// row.
class RowReader {
public:
    explicit RowReader(const AnyTable& table) : m_table(table) {}

    /// Reads the default row and checks the hash, unless that has been done for the dataset as it is loaded now.
    void EnsureDefault(const OrvenKit::LuaDatabase& database);
    /// For when the dataset has been loaded anew.
    void ForgetDefault();

    /// A new row that is never freed; null when the value is no table. `keys` is 0, or the stack index from which
    /// `PushKeys` has pushed the names of the fields.
    const void* ReadOne(const OrvenKit::LuaQuery& values, int32_t id, int32_t keys = 0) const;
    /// Pushes the names of the fields once, for a pass over many rows, and answers the index of the first.
    int32_t PushKeys(OrvenKit::NativeLuaState L) const;

private:
    const AnyTable& m_table;
    const void* m_default = nullptr;
    bool m_masked = false;
    bool m_defaultWasSought = false;
};

} // namespace DBConfig

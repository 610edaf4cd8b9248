/*
 * Turns a Lua row into a C++ object by walking the table's column layout and writing each field at
 * its offset in raw memory. EnsureDefault has to run before rows are read, since ReadOne relies on
 * the default row and the masked flag that it finds. ReadOne then lets the mask choose, column by
 * column, between the Lua value and a copy from the default row. The decoded mask lives in the
 * shared TableRuntime, so each read overwrites the one before.
 */
#include "game/tables/runtime/RowReader.h"

#include "game/tables/runtime/DBHelper.h"
#include "game/tables/runtime/TableRuntime.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/Immortal.h"
#include "kit/core/lua/database/LuaDatabase.h"

#include <memory_resource>

namespace DBConfig {

using namespace OrvenKit;

namespace {

// A monotonic buffer releases nothing until it is destroyed, so rows cannot be freed singly.
struct RowStorage {
    std::pmr::monotonic_buffer_resource memory;
};

/// Sets one field of a new row: by `read` when the row holds the column, and else from the default row.
struct FieldFiller {
    // The type that `read` returns is the type written, so it must match the field that the layout
    // places at `offset`.
    template <class Read>
    void operator()(Read read) const
    {
        using Field = decltype(read());
        // When the column is not held and there is no default row, the field keeps what
        // constructRow gave it.
        if (isHeld) {
            *reinterpret_cast<Field*>(row + offset) = read();
        } else if (defaultRow) {
            *reinterpret_cast<Field*>(row + offset) = *reinterpret_cast<const Field*>(defaultRow + offset);
        }
    }

    std::byte* row;
    const std::byte* defaultRow;
    uint32_t offset;
    bool isHeld;
};

constexpr std::string_view kMaskKey = "__mask";

void ReadColumn(const LuaQuery& values, const LuaKey& key, ColumnKind kind, const FieldFiller& fill)
{
    switch (kind) {
    case ColumnKind::Int:
        return fill([&] { return values.GetInt(key); });
    case ColumnKind::String:
        return fill([&] { return DBHelper::DecodeToDatabaseString(values, key); });
    case ColumnKind::Text:
        return fill([&] { return DBHelper::DecodeToLocalizedString(values, key); });
    case ColumnKind::IntArray:
        return fill([&] { return DBHelper::LoadArray<int32_t>(values, key); });
    case ColumnKind::IntArray2d:
        return fill([&] { return DBHelper::LoadArray2d<int32_t>(values, key); });
    }
}

FieldMask& LoadCurrentFieldMask(const LuaQuery& values, bool masked, int32_t maskSlot)
{
    TableRuntime& runtime = TableRuntime::Get();
    runtime.rowMask.Decode(masked ? values.GetStringPtr({kMaskKey, maskSlot}) : "");
    // An imposed mask replaces the row's own, whichever table is being read.
    return runtime.imposedMask ? *runtime.imposedMask : runtime.rowMask;
}

} // namespace

void RowReader::EnsureDefault(const LuaDatabase& database)
{
    if (m_defaultWasSought) {
        return;
    }
    const NativeLuaState L = database.GetLuaState();
    const LuaStackGuard guard(L);
    // The flag stays unset here, so a later call looks for the dataset again.
    if (!L.IsTable(database.PushDataset(m_table.DbName()))) {
        return;
    }
    // Without a metatable the dataset itself stays on top.
    L.GetMetaTable(-1);
    const LuaBinder::Table header(L, -1);
    const bool masked = header.Get<bool>("__masked");
    const int32_t hash = header.Get<int32_t>("__hash");
    const LuaBinder::Table defaults = header.GetSubTable("__default");
    if (defaults && hash == m_table.VersionHash()) {
        // m_masked is set only after this read, so the default row is read without consulting a
        // "__mask" of its own.
        m_default = ReadOne(LuaQuery(L, defaults.index()), 0);
        m_masked = masked;
    } else if (hash != 0) {
        ULogFile::sharedInstance().LogError(
            "Database {0} version mismatch, reader = 0x{1:x8}, data = 0x{2:x8}, masked = {3} ", m_table.DbName(),
            m_table.VersionHash(), hash, masked);
    }
    // Set after a mismatch too, so the error is logged once for a loaded dataset and not again for
    // each row.
    m_defaultWasSought = true;
}

void RowReader::ForgetDefault()
{
    // Rows already built hold copies of the old default's fields. The masked flag has to go as
    // well, or the next default row would be read through a mask.
    m_default = nullptr;
    m_masked = false;
    m_defaultWasSought = false;
}

int32_t RowReader::PushKeys(NativeLuaState L) const
{
    // The names go up in layout order with the mask's name last, which is the order that ReadOne
    // counts on. With three columns and a first index of 5, the columns are at 5 to 7 and the
    // mask's name at 8.
    const int32_t first = L.GetTop() + 1;
    for (const Column& column : m_table.layout().columns) {
        L.PushString(column.key);
    }
    L.PushString(kMaskKey);
    return first;
}

const void* RowReader::ReadOne(const LuaQuery& values, int32_t id, int32_t keys) const
{
    if (!values.IsTable()) {
        return nullptr;
    }
    const AnyTable::Layout& layout = m_table.layout();
    // Slot 0 means that no name was pushed, so it stays 0 whatever the position.
    const auto slot = [keys](size_t position) { return keys == 0 ? 0 : keys + static_cast<int32_t>(position); };
    FieldMask& mask = LoadCurrentFieldMask(values, m_masked, slot(layout.columns.size()));
    auto* row = static_cast<std::byte*>(Immortal<RowStorage>().memory.allocate(layout.rowSize));
    layout.constructRow(row);
    // For string keys the id passed in is 0, and must not be written over the row's first field.
    if (!layout.hasStringKey) {
        // The id is a row's first field.
        std::memcpy(row, &id, sizeof(id));
    }
    for (size_t position = 0; position < layout.columns.size(); ++position) {
        const Column& column = layout.columns[position];
        // Indexing the mask in the argument list sets lastVisitIndex to this column before
        // ReadColumn runs.
        ReadColumn(
            values, {column.key, slot(position)}, column.kind,
            {row, static_cast<const std::byte*>(m_default), column.offset, mask[static_cast<int32_t>(position)]});
    }
    return row;
}

} // namespace DBConfig

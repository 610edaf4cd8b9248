#pragma once

#include "game/tables/runtime/AnyTable.h"

namespace DBConfig {

class FieldMask;

/// The registry of all configuration tables, through which the start-up loads them. An index means the same table in
/// every operation, and one that is out of range throws.
class DBCache {
public:
    /// In ordinal order of the class names.
    static TArrayView<const AnyTable*> tables();

    /// The main thread calls this before it lets a worker run the actions below.
    static void PrepareForWorker();

    /// The class's name, and its dataset's.
    static std::string_view cacheNames(int32_t index) { return tables()[index]->name(); }
    static std::string_view cacheFileNames(int32_t index) { return tables()[index]->DbName(); }
    /// -1 when there is none of exactly that name.
    static int32_t IndexOfName(std::string_view className);
    static int32_t IndexOfFileName(std::string_view datasetName);

    /// Caches every row, and keeps the dataset.
    static void Loaders_Rows(int32_t index);
    /// Only loads the dataset. Throws when there is no database.
    static void Loaders_Lua(int32_t index);
    /// Caches every row, and releases the dataset.
    static void cacheActions(int32_t index);
    static void cacheUnloaders(int32_t index);

    /// While one lives, every row is read through that mask in place of its own. The mask's `lastVisitIndex` tells the
    /// text bank's hook which column is being read.
    class ScopedReadMask {
    public:
        explicit ScopedReadMask(FieldMask& mask);
        ScopedReadMask(const ScopedReadMask&) = delete;
        ScopedReadMask& operator=(const ScopedReadMask&) = delete;
        ~ScopedReadMask();

    private:
        FieldMask* m_previous;
    };
};

} // namespace DBConfig

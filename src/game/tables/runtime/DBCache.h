#pragma once

#include "game/tables/runtime/AnyTable.h"

namespace DBConfig {

/// The registry of all configuration tables.
class DBCache {
public:
    /// In ordinal order of the class names.
    static TArrayView<const AnyTable*> tables();
};

} // namespace DBConfig

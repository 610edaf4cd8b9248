#pragma once

#include "game/tables/columns/CollectionTrammelsColumns.h"

namespace DBConfig {

class CollectionTrammels final : public CollectionTrammelsColumns {
public:
    /// The bonds, in the order of their lowest ids.
    static const List<int32_t>& GetAllGroup();
};

} // namespace DBConfig

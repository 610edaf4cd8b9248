#pragma once

#include "game/tables/columns/PartnerTrammelsColumns.h"

namespace DBConfig {

class PartnerTrammels final : public PartnerTrammelsColumns {
public:
    /// The bonds, in the order of their lowest ids.
    static const List<int32_t>& GetAllGroup();
};

} // namespace DBConfig

/*
 * Joins the arena fund's columns with the shared Funds logic, using ArenaFundList for its rungs.
 */
#pragma once

#include "game/tables/ArenaFundList.h"
#include "game/tables/columns/ArenaFundColumns.h"
#include "game/tables/economy/Funds.h"

namespace DBConfig {

using ArenaFundData = FundRung<ArenaFundList>;

class ArenaFund final : public ArenaFundColumns, public Funds<ArenaFund, ArenaFundList> {};

} // namespace DBConfig

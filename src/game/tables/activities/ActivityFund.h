/*
 * Combines the fund's columns with the shared Funds template, which is given ActivityFundList as
 * the table of the fund's rungs.
 */
#pragma once

#include "game/tables/ActivityFundList.h"
#include "game/tables/columns/ActivityFundColumns.h"
#include "game/tables/economy/Funds.h"

namespace DBConfig {

using FundData = FundRung<ActivityFundList>;

class ActivityFund final : public ActivityFundColumns, public Funds<ActivityFund, ActivityFundList> {};

} // namespace DBConfig

/*
 * Logs the steps that Funds::Place rejects, which keeps the logger out of the template header.
 */
#include "game/tables/economy/Funds.h"

#include "kit/base/logging/LogFile.h"

namespace DBConfig {

void ReportBadFundStep(std::string_view dataset, int32_t id)
{
    OrvenKit::ULogFile::sharedInstance().LogError("Step {0} of {1} is left out: its index is below 1", id, dataset);
}

} // namespace DBConfig

#pragma once

#include "kit/base/collections/Dictionary.h"

namespace DBConfig {

/// Amounts by the id that `BattleProp` gives each property.
using PropertySums = OrvenKit::Dictionary<int32_t, float>;

} // namespace DBConfig

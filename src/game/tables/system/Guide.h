#pragma once

#include "game/tables/columns/GuideColumns.h"
#include "kit/base/collections/Dictionary.h"

namespace DBConfig {

class Guide final : public GuideColumns {
public:
    using Steps = OrvenKit::List<Row<Guide>>;

    /// The steps of each tutorial by ascending id, and the tutorials in the order of their lowest step.
    static const OrvenKit::Dictionary<int32_t, Steps>& GetAllGuide();
    static const Steps& GetGuideByGroup(int32_t group);
    /// The step of order 1, or null.
    static Row<Guide> GetFirstGuideByGroup(int32_t group);
};

} // namespace DBConfig

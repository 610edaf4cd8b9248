/*
 * Checks how a mask of scopes is written out as text.
 */
#include "game/assets/UserAssetUsageScope.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

TEST(UserAssetUsageScopeMask, ReadsAsTheScopesWhoseBitsItHas)
{
    struct Case {
        int32_t mask;
        std::string_view text;
    };
    // The names follow the bits from the lowest up: 10 is 2 + 8, bits 1 and 3, and 129 is 1 + 128,
    // bits 0 and 7.
    for (const Case& c : {Case{0, "None"}, Case{10, "Scene | UI"}, Case{129, "Default | Scene_Boss"}}) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(UserAssetUsageScopeMaskHelper::ConvertEnumValueToString(c.mask), c.text);
    }
    // Bit n stands for scope n.
    for (int32_t scope = 0; scope <= static_cast<int32_t>(UserAssetUsageScope::Scene_Boss); ++scope) {
        EXPECT_EQ(UserAssetUsageScopeMaskHelper::ConvertEnumValueToString(1 << scope),
                  Engine::EnumName(static_cast<UserAssetUsageScope>(scope)));
    }
}

} // namespace
} // namespace OrvenKit

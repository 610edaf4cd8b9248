#include "TableTest.h"
#include "game/tables/ArenaSupport.h"

#include <gtest/gtest.h>

namespace DBConfig {
namespace {

using SocialTables = Testing::KitTest;

/// A season names the group of supporters that a defender may choose from: those rows of the group, by ascending id.
TEST_F(SocialTables, ASeasonsSupportersAreTheRowsOfItsGroupByAscendingId)
{
    LoadTables({{"ArenaSupport", "id,group_id\n4,2\n1,2\n2,1\n9,3\n3,2"}});
    EXPECT_EQ(Ids(ArenaSupport::GetWithGroup(2)), (Numbers{1, 3, 4}));
    EXPECT_EQ(Ids(ArenaSupport::GetWithGroup(1)), (Numbers{2}));
    EXPECT_EQ(Ids(ArenaSupport::GetWithGroup(5)), Numbers());
}

} // namespace
} // namespace DBConfig

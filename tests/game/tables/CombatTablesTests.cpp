/*
 * Each test loads a few hand-written rows with LoadTables and checks what the static lookups of
 * the skill, timeline and star tables return for them. A row is compared by its id, with 0 for no
 * row, so the expected values can be traced back to the CSV text. Most of the rows are near
 * misses: a zero group, a repeated key or one differing column, which shows what a lookup leaves
 * out and how it orders the rest.
 */
#include "TableTest.h"
#include "game/tables/LevelGAstar.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMix.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/SkillRogueGroup.h"
#include "kit/base/runtime/text/Format.h"

namespace DBConfig {
namespace {

using CombatTables = Testing::KitTest;

TEST_F(CombatTables, SkillsAreFoundByGroupAndLevel)
{
    LoadTables({{"Skill", "id,group_id,lv,skill_type\n1,7,2,3\n2,7,1,2\n3,0,1,1\n4,7,2,3"}});
    // Rows come by level and then by id: 2 has level 1, while 1 and 4 share level 2. That order
    // also decides the next answers, where 1 wins over 4 and the group's type is that of row 2.
    EXPECT_EQ(Ids(Skill::GetListByGroupId(7)), (Numbers{2, 1, 4}));
    EXPECT_EQ(Id(Skill::GetSkillByGroupAndLevel(7, 2)), 1);
    // Row 3 has group 0 and level 1, yet group 0 finds nothing: zero means no group.
    EXPECT_FALSE(Skill::GetSkillByGroupAndLevel(7, 3) || Skill::GetSkillByGroupAndLevel(0, 1));
    EXPECT_EQ(Skill::GetTypeByGroupId(7), 2);
    EXPECT_EQ(Skill::GetTypeByGroupId(0), 0);
}

TEST_F(CombatTables, ASkillNamesItsMissileSubSkillsAndLinks)
{
    LoadTables({{"Skill", "id,group_id,skill_group,skill_para,dynamic_skill,static_skill\n"
                          "1,7,5 2 0 3 9 4,30 1,8,6 0 6\n2,0,0,,,\n3,0,2,,,\n4,8,,,,\n5,0,,,,"},
                {"SkillMissile", "id\n30"}});
    EXPECT_EQ(Ids(Skill::Get(1)->GetSubSkills()), (Numbers{5, 2}));
    EXPECT_EQ(Id(Skill::Get(1)->GetMissileCfg()), 30);
    EXPECT_FALSE(Skill::Get(2)->GetMissileCfg());
    // The dynamic link shows only while the hero holds its group.
    const auto holds = [](int32_t held) { return [held](int32_t group) { return group == held; }; };
    // The dynamic link comes first, then the static ones; the 0 in "6 0 6" is dropped and the
    // repeated 6 is kept.
    EXPECT_EQ(Skill::GetSkillComposite(1, holds(8)).ToArray(), (Numbers{8, 6, 6}));
    EXPECT_EQ(Skill::GetSkillComposite(1, holds(6)).ToArray(), (Numbers{6, 6}));
    EXPECT_TRUE(Skill::GetSkillComposite(9, holds(8)).empty());
}

TEST_F(CombatTables, OnlyAStandingPropertyPassiveCountsOutsideBattle)
{
    LoadTables({{"SkillPassive",
                 "id,trigger_cond,action_type,arithmetic_type,action_value\n"
                 "1,0,1,1,103 5 200\n2,4,1,1,103 5 200\n3,0,2,1,103 5 200\n4,0,1,0,103 5 200\n5,0,1,1,103 5"}});
    PropertySums amounts;
    PropertySums rates;
    // Rows 2 to 5 each differ from row 1 in one column and 6 has no row. Passive 1 fills the sums
    // anew before each of them, so empty sums afterwards show that the call clears what it was
    // given.
    for (const int32_t without : {2, 3, 4, 5, 6}) {
        SkillPassive::GetProperty(1, amounts, rates);
        EXPECT_EQ(std::pair(amounts[103], rates[103]), std::pair(5.0f, 200.0f));
        SkillPassive::GetProperty(without, amounts, rates);
        EXPECT_TRUE(amounts.empty() && rates.empty()) << without;
    }
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(SkillPassive::kBadValueLine, 5)), 1);
}

TEST_F(CombatTables, AChanceOfZeroNeverFiresAndAFullOneAlways)
{
    LoadTables({{"SkillPassive", "id,pro\n1,0\n2,10000"}});
    // The lowest roll must not pass a chance of 0, and 9999 must pass one of 10000.
    EXPECT_FALSE(SkillPassive::Get(1)->IsTriggeredBy(0));
    EXPECT_TRUE(SkillPassive::Get(2)->IsTriggeredBy(9999));
}

TEST_F(CombatTables, RecipesAndPools)
{
    LoadTables({{"SkillMix", "id,main_skill_id,sub_skill_id,mix_skill_id\n2,10,21,91\n1,10,20,90"},
                {"SkillRogueGroup", "id,rogue_group_id,skill_id\n1,0,30\n2,1,20\n3,1,10\n4,1,20"}});
    EXPECT_EQ(Id(SkillMix::GetSkillMixRecipeByGroup(91)), 2);
    EXPECT_FALSE(SkillMix::GetSkillMixRecipeByGroup(10));
    // Both recipes have 10 as their main skill; the lower id answers, though it stands second in
    // the table. Skill 20 is merely a sub skill and so leads to no mix.
    EXPECT_EQ(SkillMix::GetMixSkillGroupBySkillGroup(10), 90);
    EXPECT_EQ(SkillMix::GetMixSkillGroupBySkillGroup(20), 0);

    // Row 4 repeats skill 20 within the group, so row 2 stands for both.
    EXPECT_EQ(Ids(SkillRogueGroup::GetSkillRogueGroupByRogueGroup(1).Values()), (Numbers{2, 3}));
    EXPECT_EQ(Id(SkillRogueGroup::GetSkillRogueGroupBySkillGroup(30, 0)), 1);
    EXPECT_FALSE(SkillRogueGroup::GetSkillRogueGroupBySkillGroup(30, 2));
}

TEST_F(CombatTables, TimeLinesAndTrackingPoints)
{
    LoadTables(
        {{"MapsTimeline", "id,group,time_start,time_end\n1,1,0,0\n2,1,-1,5\n3,1,5,-1\n4,1,5,9\n5,2,5,9"},
         {"LevelGAstar", "id,level,type,levelTime,guideID\n1,9,1,0,7\n2,9,2,20,3\n3,9,2,20,7\n4,9,3,0,0\n5,0,1,0,1"}});
    // A time of -1 at either end leaves a row out, while 0 to 0 is kept.
    EXPECT_EQ(Ids(MapsTimeline::GetListByGroupId(1)), (Numbers{1, 4}));

    using enum LevelGAstar::LevelType;
    EXPECT_EQ(LevelGAstar::GetGuideIds(9).ToArray(), (Numbers{3, 7}));
    // Rows 2 and 3 share level, type and time, so the guide id alone tells them apart.
    EXPECT_EQ(LevelGAstar::GetStarID(9, Progress, 20, 7), 3);
    EXPECT_EQ(LevelGAstar::GetStarID(9, End, 0, 7), 0);
    EXPECT_TRUE(LevelGAstar::GetListByLevelId(0).empty());
}

} // namespace
} // namespace DBConfig

/*
 * Checks how equipment, collections, leaders, pets and partners turn levels, stars and quality
 * into properties, passives and next rows. Most tests load a few rows and trace one result through
 * them, often passing sums and lists that the tables fill in place, so what an earlier call left
 * there matters to the next check. The two last tests walk the sample tables, gather all faults in
 * one string and expect it to be empty, so that a failure names each row at fault. Those two start
 * by setting up a package with English as the current language.
 */
#include "TableTest.h"
#include "game/tables/Collection.h"
#include "game/tables/CollectionEffect.h"
#include "game/tables/CollectionTrammels.h"
#include "game/tables/Equip.h"
#include "game/tables/EquipFortify.h"
#include "game/tables/EquipLv.h"
#include "game/tables/EquipMix.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/LeaderLevel.h"
#include "game/tables/LeaderSkill.h"
#include "game/tables/LeaderTrammels.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/PartnerLevel.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/PartnerTrammels.h"
#include "game/tables/PetsBreak.h"
#include "game/tables/PetsLv.h"
#include "game/tables/PetsSlot.h"
#include "game/tables/RoleComexp.h"
#include "game/tables/SkillPassive.h"

#include <sstream>
#include <string>

namespace DBConfig {
namespace {

using GrowthTables = Testing::KitTest;
using OrvenKit::StringUtils::Format;

// Passives shared by two tests. 1 and 2 both act on property 103, so their values show as sums: 5
// + 7 and 100 + 200. Passive 3 has arithmetic type 0 and adds nothing, though it can still be
// unlocked.
constexpr const char* kPassives = "id,group_id,lv,action_type,arithmetic_type,action_value\n"
                                  "1,1,1,1,1,103 5 100\n2,2,1,1,1,103 7 200\n3,3,1,1,0,102 9 9\n4,4,1,1,1,102 50 0";

TEST_F(GrowthTables, EquipmentGrowsWithItsLevel)
{
    LoadTables({{"Equip", "id,base_prop,up_prop\n1,103 100; 7; 102 40,103 20; 7; 102 1\n"
                          "2,103 100; 102 40; 104 1,104 20; 102 1; 104\n3,103 1; 102 1,103 1"}});
    using Values = std::vector<PropertyValue>;
    // Level 1 is the base, so level 3 adds two steps: 100 + 2 * 20 = 140 and 40 + 2 * 1 = 42. The
    // lone 7 is no pair of kind and value and is passed over.
    EXPECT_EQ(Equip::GetBaseProperty(1, 3).ToArray(), (Values{{103, 140}, {102, 42}}));
    // Base and growth entries are paired by position. The first pair names 103 against 104 and the
    // third lacks its growth value, so both are dropped with a log line each; 102 remains, at its
    // base value on level 1.
    EXPECT_EQ(Equip::GetBaseProperty(2, 1).ToArray(), (Values{{102, 40}}));
    EXPECT_EQ(log.Take(Format(kPropertyKindsDifferLine, 2)), 2);

    struct Case {
        int32_t id, level;
        std::string error;
    };
    // Rows of different length, a level below 1 and an unknown id each give no properties at all,
    // rather than a part of them.
    for (const Case& c : {Case{3, 1, Format(kPropertyRowsDifferLine, 3)}, Case{1, 0, std::string(Equip::kBadLevelLine)},
                          Case{9, 1, Format(Equip::kNoRowLine, 9)}}) {
        EXPECT_TRUE(Equip::GetBaseProperty(c.id, c.level).empty());
        EXPECT_GT(log.Take(c.error), 0);
    }
}

TEST_F(GrowthTables, EveryPassiveThatQualityUnlocksCounts)
{
    LoadTables({{"Equip", "id,passive_1,passive_2,passive_3,passive_4,passive_5,passive_6\n"
                          "1,1,2,3,4,,\n2,1,,,,,\n3,9,0,,,,4\n4,1,,,,,\n5,1,2,3,,,"},
                {"Item", "id,quality\n1,35\n2,9\n3,90\n5,20"},
                {"SkillPassive", kPassives}});
    PropertySums amounts;
    PropertySums rates;
    List<int32_t> passives;
    // The same sums and list go into each call, so the results below also show that a call starts
    // them afresh.
    const auto unlockedBy = [&](int32_t id) {
        Equip::GetQualityProperty(id, amounts, rates, passives);
        return passives.ToArray();
    };
    // Quality 35 reaches the first three passives and not the fourth. The third is listed although
    // it adds to neither sum.
    EXPECT_EQ(unlockedBy(1), (Numbers{1, 2, 3}));
    EXPECT_EQ(amounts.Count(), 1);
    EXPECT_EQ(std::pair(amounts[103], rates[103]), std::pair(12.0f, 300.0f));

    // Quality 9 is below what the first passive needs, and nothing may remain from item 1.
    EXPECT_EQ(unlockedBy(2), Numbers{});
    EXPECT_TRUE(amounts.empty() && rates.empty());
    // Quality 90 reaches the sixth passive. Of the others, 0 and blanks are skipped in silence,
    // while 9 is logged for want of a row and kept out of the list.
    EXPECT_EQ(unlockedBy(3), Numbers{4});
    EXPECT_EQ(log.Take(Format(SkillPassive::kNoRowLine, 9)), 1);
    // The quality stands in the Item table, so equipment without an item row unlocks nothing.
    EXPECT_EQ(unlockedBy(4), Numbers{});
    EXPECT_EQ(log.Take(Format(Equip::kNoItemLine, 4)), 1);
    EXPECT_EQ(unlockedBy(5), (Numbers{1, 2})) << "quality 20 is the second passive's own";
}

TEST_F(GrowthTables, ARecipeUsesUpOnlyPiecesWithRecipesOfTheirOwnThatMatchItsCost)
{
    // Recipe 10 takes copies of itself, 11 pieces of item 12, 12 any piece of slot 2, quality 30 and rank 1, 13 an
    // unknown cost type, 14 pieces of item 99, which has no recipe. 24 matches recipe 12 but has no recipe of its own;
    // 25 has a recipe and no item row.
    LoadTables({{"EquipMix", "id,cost_type,cost_para_1,cost_para_2,cost_para_3\n10,0,12,2,1\n11,1,12,0,0\n"
                             "12,2,30,2,1\n13,3,13,2,1\n14,1,99,0,0\n20,0,0,0,0\n21,0,0,0,0\n22,0,0,0,0\n"
                             "23,0,0,0,0\n25,0,0,0,0"},
                {"Equip", "id,slot\n10,2\n12,2\n13,2\n20,2\n21,3\n22,2\n23,2\n24,2\n25,2\n99,2"},
                {"Item", "id,quality,rank\n10,30,1\n12,30,1\n13,30,1\n20,30,1\n21,30,1\n22,20,1\n23,30,0\n"
                         "24,30,1\n99,30,1"}});
    struct Case {
        std::string_view name;
        int32_t recipe, piece;
        bool used;
    };
    // Pieces 21, 22 and 23 each differ from the accepted piece 20 in one column, so a refusal
    // points to one condition. Recipe 10 has 12 as its first parameter, yet it takes 10: cost type
    // 0 does not read that parameter as an item. Piece 13 would fit recipe 13 as a copy of itself,
    // but an unknown cost type takes nothing.
    for (const Case& c :
         {Case{"a copy of the source", 10, 10, true}, Case{"another item than the source", 10, 12, false},
          Case{"the named item", 11, 12, true}, Case{"the source itself for another item", 11, 11, false},
          Case{"slot, quality and rank", 12, 20, true}, Case{"another slot", 12, 21, false},
          Case{"another quality", 12, 22, false}, Case{"another rank", 12, 23, false},
          Case{"no recipe of its own", 12, 24, false}, Case{"no item row", 12, 25, false},
          Case{"an unknown cost type", 13, 13, false}, Case{"a named item without a recipe", 14, 99, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EquipMix::Get(c.recipe)->IsMaterial(c.piece), c.used);
    }
}

TEST_F(GrowthTables, TheNextStageOfRefinementOrElseTheTop)
{
    LoadTables({{"EquipFortify", "id,stage\n300001,1\n300002,1\n300003,2\n300004,2\n300005,2"}});
    // From level 1 the next stage begins at 300003. Level 3 is already in the last stage, so its
    // top, 300005, is next; at the top itself nothing follows. Level 0 has no row and so no stage
    // to start from.
    for (const auto [level, next] : {std::pair(1, 300003), {3, 300005}, {5, 0}, {0, 0}}) {
        EXPECT_EQ(Id(EquipFortify::GetNextStageCfg(3, level)), next) << level;
    }
    // The next level, unlike the next stage, can be asked from level 0, which has no row.
    EXPECT_EQ(Id(EquipFortify::GetNextLvCfg(3, 0)), 300001);
}

TEST_F(GrowthTables, CollectionsAddToTheSums)
{
    LoadTables({{"Collection", "id\n1"},
                {"CollectionStar", "id,base_prop,up_prop,star_effect\n102,103 50; 0 1,103 5; 0 1,1 9 2"},
                {"CollectionEffect",
                 "id,cond_step,max_step,activate_afk_exp,activate_afk_gold,activate_prop,activate_passive\n"
                 "1,5,2,3,4,102 10,1\n2,0,2,,,,2"},
                {"SkillPassive", kPassives}});
    // The base starts with 1000 to show that the collection adds to it and does not replace it.
    PropertySums base{{103, 1000.0f}};
    PropertySums amounts;
    PropertySums rates;
    Collection::PatrolBonuses patrol;
    List<int32_t> passives;
    // The star's row is 102, for collection 1 with star 2. At level 10 it gives 50 + 9 * 5 = 95 of
    // property 103, hence 1095. The entry "0 1" names property 0 and leaves no key.
    Collection::GetProperty(1, 2, 10, 0, base, patrol, amounts, rates, passives);
    EXPECT_EQ(base.Keys().ToArray(), (Numbers{103, 102}));
    EXPECT_EQ(base[103], 1095);
    // A count of 0 completes no step, so these keys, like 102 in the base, come from an effect
    // that has added nothing yet. The passives need no step: both already count in the sums below.
    EXPECT_EQ(patrol.Keys().ToArray(), (Numbers{1, 0}));
    EXPECT_EQ(std::pair(amounts[103], rates[103]), std::pair(12.0f, 300.0f));

    struct Case {
        int32_t id, star, level;
        std::string error;
    };
    // The first case lacks both level and star and must report the level. The second has a level
    // and must report the star.
    for (const Case& c :
         {Case{1, 0, 0, std::string(Collection::kNoLevelLine)}, Case{1, 0, 1, std::string(Collection::kNoStarLine)},
          Case{5, 1, 1, Format(Collection::kNoRowLine, 5)}}) {
        Collection::GetProperty(c.id, c.star, c.level, 0, base, patrol, amounts, rates, passives);
        EXPECT_EQ(log.Take(c.error), 1);
    }
    // There is no row for star 3, and the list still holds the two passives, once each, after all
    // the calls before.
    Collection::GetProperty(1, 3, 1, 0, base, patrol, amounts, rates, passives);
    EXPECT_EQ(passives.ToArray(), (Numbers{1, 2}));

    // Ten of the condition are two steps of the first effect, of 5 each: a step is 3 patrol experience, 4 patrol gold
    // and 10 of property 102.
    Collection::PatrolBonuses farther;
    PropertySums fartherBase;
    // Fresh sums are passed here, so the values are those of this one call and not added to the
    // earlier ones.
    Collection::GetProperty(1, 2, 10, 10, fartherBase, farther, amounts, rates, passives);
    EXPECT_EQ(farther[1], 6);
    EXPECT_EQ(farther[0], 8);
    EXPECT_EQ(fartherBase[102], 20);
    PropertySums none;
    Collection::GetBaseProperty(1, 2, 0, none);
    EXPECT_EQ(none.Count(), 0) << "no level, no properties";

    // The count is divided by 5, rounded down and held at 2 steps: 9 gives 1, and 40 would give 8
    // but stays at 2.
    for (const auto [count, steps] : {std::pair(4, 0), {9, 1}, {10, 2}, {40, 2}}) {
        EXPECT_EQ(CollectionEffect::Get(1)->GetSteps(count), steps);
    }
    // Effect 2 has a step size of 0, which must give no steps instead of a division by zero.
    EXPECT_EQ(CollectionEffect::Get(2)->GetSteps(40), 0);
}

TEST_F(GrowthTables, ABattleLevelRisesOneAtATime)
{
    LoadTables({{"RoleComexp", "id,exp_need\n4,100\n5,200"}});
    // The row of a level holds the experience needed to reach it, so level 3 looks at row 4, where
    // 99 falls short and 100 is enough. With 1000 the need of level 5 is met too, yet one call
    // rises by one level.
    EXPECT_EQ(RoleComexp::GetNextLv(3, 99), 3);
    EXPECT_EQ(RoleComexp::GetNextLv(3, 100), 4);
    EXPECT_EQ(RoleComexp::GetNextLv(3, 1000), 4);
    // No row 6 exists, so 5 is the top and stays whatever the experience.
    EXPECT_EQ(RoleComexp::GetNextLv(5, 1000), 5);
    EXPECT_EQ(RoleComexp::GetExpByLv(5), 200);
    EXPECT_EQ(RoleComexp::GetExpByLv(6), 0);
}

TEST_F(GrowthTables, Leaders)
{
    LoadTables(
        {{"LeaderSkill",
          "id,leader_mainid,index,level\n71000,7,1,0\n71001,7,1,1\n72000,7,2,0\n72005,7,2,5\n71009,7,1,9\n81000,8,1,0"},
         {"LeaderLevel", "id,level\n9,2"},
         {"LeaderTrammels", "id,leader1_mainid,leader3_mainid,leader5_mainid\n1,3,5,3"}});
    // A leader's list has one row for each position, that of level 0; higher levels are found by
    // position and level.
    EXPECT_EQ(Ids(LeaderSkill::GetSkills(7)), (Numbers{71000, 72000}));
    // The arguments are leader, index and level, in that order, although the name puts the level
    // before the position.
    EXPECT_EQ(Id(LeaderSkill::GetSkillByLvAndPos(7, 2, 5)), 72005);
    EXPECT_EQ(Id(LeaderSkill::GetLeaderSkillMaxLv(7, 2)), 72005);
    // The search goes by the level column: 2 finds row 9, while 9 is an id and no level.
    EXPECT_EQ(Id(LeaderLevel::GetCfgByLv(2)), 9);
    EXPECT_FALSE(LeaderLevel::GetCfgByLv(9));
    // Leader 3 stands in two columns and is listed twice, in the order of the columns.
    EXPECT_EQ(LeaderTrammels::GetMasterList(1).ToArray(), (Numbers{3, 5, 3}));
    EXPECT_TRUE(LeaderTrammels::GetMasterList(2).empty());
}

TEST_F(GrowthTables, LevelsOfPetsPartnersAndEquipment)
{
    LoadTables({{"PetsLv", "id,group_id,lv\n1001,1,1\n1060,1,60\n2080,2,80"},
                {"PetsBreak", "id,pets_id,brek\n700,7,0\n803,8,3"},
                {"PetsSlot", "id,pets_id,order\n1,8,2\n2,7,2\n3,7,2"},
                {"EquipLv", "id,group_id,lv\n1002,1,2\n2002,2,2"},
                {"PartnerLevel", "id,partner_mainid,level\n1,5,1\n2,5,3\n3,5,2\n4,6,9"},
                {"PartnerStars", "id,partner_mainid,level\n5000,5,0\n5002,5,2"},
                {"PartnerChange", "id,partner_mainid,change_lv\n1,5,2\n2,5,2\n3,5,1"},
                {"PartnerTrammels", "id,group\n1,3\n2,1\n3,3\n4,2"},
                {"CollectionTrammels", "id,group,level\n1,3,2\n2,1,1\n3,3,3\n4,2,1"}});
    // In these rows an id is made of its group and level: 1 * 1000 + 60 is 1060. Breaks use
    // hundreds instead, so pet 8 at 3 is 803.
    EXPECT_EQ(Id(PetsLv::GetMaxLevelCfg(1)), 1060);
    EXPECT_EQ(Id(PetsLv::GetByGroupIdAndLv(2, 80)), 2080);
    // Pet 7 has just its row of level 0, which must count as its highest and not as none.
    EXPECT_EQ(Id(PetsBreak::GetMaxLevelCfg(7)), 700);
    EXPECT_EQ(Id(PetsBreak::GetByPetIdAndLv(8, 3)), 803);
    // Slots 2 and 3 have the same pet and order; the first of them answers.
    EXPECT_EQ(Id(PetsSlot::GetBySlotPos(7, 2)), 2);
    EXPECT_EQ(Id(EquipLv::GetWithGroupAndLv(2, 2)), 2002);

    // The highest level is 3, in the middle row, so neither the last row nor the highest id may
    // decide it.
    EXPECT_EQ(PartnerLevel::MaxChallengeLv(5), 3);
    EXPECT_EQ(Id(PartnerLevel::GetByPartnerLevel(5, 2)), 3);
    // A partner without rows has 0 stars. Level 0 likewise finds no row for partner 5, although
    // 5000 exists.
    EXPECT_EQ(std::pair(PartnerStars::GetMaxStar(5), PartnerStars::GetMaxStar(6)), std::pair(2, 0));
    EXPECT_EQ(std::pair(Id(PartnerStars::GetWithLevel(5, 2)), Id(PartnerStars::GetWithLevel(5, 0))),
              std::pair(5002, 0));
    // Rows 1 and 2 tie at the highest level, 2, and the first is kept.
    EXPECT_EQ(Id(PartnerChange::GetMaxLv(5)), 1);
    EXPECT_EQ(Id(PartnerChange::GetByChallengeLevel(5, 1)), 3);
    // Groups come once each, in the order in which the rows first name them, not sorted by number.
    EXPECT_EQ(PartnerTrammels::GetAllGroup().ToArray(), (Numbers{3, 1, 2}));
    EXPECT_EQ(CollectionTrammels::GetAllGroup().ToArray(), (Numbers{3, 1, 2}));
}

TEST_F(GrowthTables, TheSampleGamesPiecesOfEquipmentAreNamedAsThingsOfTheirOwn)
{
    // "Knight's Sword", where what they are made and grown with is named as a sentence is begun ("Forge ore").
    RestartWithPackage({{"Locale.cfg", R"({"current": {"region": "Universal", "language": "en"},
        "regions": {"Universal": {"languages": ["en", "zh"]}}})"}});
    Testing::LoadSampleTables();
    std::string others;
    for (const Row<Equip> piece : Equip::All()) {
        const Row<Item> item = Item::Get(piece->id);
        // A missing item gives an empty name, which counts as a fault below rather than being
        // passed over.
        const std::string name = item ? Language::GetString(item->Name) : std::string();
        bool titled = !name.empty();
        std::istringstream words(name);
        for (std::string word; words >> word;) {
            // Every word must begin with a capital from A to Z: "Knight's Sword" passes, while
            // "Forge ore" fails at its second word.
            titled = titled && word[0] >= 'A' && word[0] <= 'Z';
        }
        if (!titled) {
            others += std::to_string(piece->id) + " '" + name + "'\n";
        }
    }
    EXPECT_EQ(others, "");
}

TEST_F(GrowthTables, EachLevelOfTheSampleLeadersSkillsBringsAndReadsOtherThanTheOneBefore)
{
    // The skill window shows a level beside the next: each level learnt brings a passive of its own, which the game
    // has, and reads otherwise than the level before it, in both languages. A slot not yet learnt brings nothing.
    RestartWithPackage({{"Locale.cfg", R"({"current": {"region": "Universal", "language": "en"},
        "regions": {"Universal": {"languages": ["en", "zh"]}}})"}});
    Testing::LoadSampleTables();
    // Comparing the texts leaves the current language at Chinese. The destructor sets English
    // again however the test ends, so that the tests after it do not inherit the change.
    struct English {
        ~English() { Language::SetCurrent(OrvenKit::Language::en); }
    } english;
    // Joins the ids of the three lists and puts the active skill last. That one is added even when
    // it is 0, so a row that brings nothing yields a list of a single 0, which the check of level
    // 0 relies on.
    const auto brings = [](const Row<LeaderSkill>& row) {
        std::vector<int32_t> what;
        for (const TArrayView<int32_t>& list : {row->AddBuff, row->AddEffect, row->AddPassive}) {
            for (const int32_t id : list) {
                what.push_back(id);
            }
        }
        what.push_back(row->SkillActive);
        return what;
    };
    // Joins both languages into one string, so two levels count as reading alike only if they do
    // so in English and in Chinese.
    const auto reads = [](int32_t text) {
        std::string both;
        for (const OrvenKit::Language language : {OrvenKit::Language::en, OrvenKit::Language::zh}) {
            Language::SetCurrent(language);
            both += (both.empty() ? "" : " / ") + Language::GetString(text);
        }
        return both;
    };
    std::string faults;
    int32_t levels = 0;
    for (const Row<LeaderSkill> row : LeaderSkill::All()) {
        const std::string name = std::to_string(row->id) + ": ";
        if (row->Level == 0) {
            if (brings(row) != std::vector<int32_t>{0}) {
                faults += name + "brings something before it is learnt\n";
            }
            continue;
        }
        ++levels;
        // The row before must be of the same leader and position. A gap in the levels is a fault
        // of its own, and there is then nothing to compare with.
        const Row<LeaderSkill> before = LeaderSkill::GetSkillByLvAndPos(row->LeaderMainid, row->Index, row->Level - 1);
        if (!before) {
            faults += name + "has no level before it\n";
            continue;
        }
        if (brings(row) == brings(before)) {
            faults += name + "brings what the level before it brings\n";
        }
        if (reads(row->Des) == reads(before->Des)) {
            faults += name + "reads as the level before it: " + reads(row->Des) + "\n";
        }
        for (const int32_t passive : row->AddPassive) {
            // An id of 0 or less names no passive and needs no row.
            if (passive > 0 && !SkillPassive::Get(passive)) {
                faults += name + "brings passive " + std::to_string(passive) + ", which the game lacks\n";
            }
        }
    }
    // Guards against a pass for want of rows: without a learnt level the loop would find no faults
    // either.
    EXPECT_GT(levels, 0);
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace DBConfig

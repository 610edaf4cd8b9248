/*
 * Checks how talents, evolutions, medals, refining, gear, the master and pets turn table rows into
 * properties. The tests load small CSV tables, pass the fixture's containers to Calc functions and
 * compare the sums with hand-worked numbers. Results are added to what a container already holds,
 * so a test either clears it between calls or counts the earlier amount in. Missing rows are
 * covered too: some sources skip them, others throw std::runtime_error.
 */
#include "game/features/growth/MasterData.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PropertyCalculator.h"
#include "game/messages/RoleMessages.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
namespace Calc = PropertyCalculator;

namespace {

// The table strings spell these ids out as text, so a changed constant needs the matching 103 or
// 104 entries changed too.
constexpr int32_t kAtk = 103;
constexpr int32_t kDef = 104;

class PropertyCalculatorTest : public KitTest {
protected:
    // GoogleTest builds a new fixture for each test, so these start empty. A triple such as "104 3
    // 500" adds 3 to flat and 500 to percent.
    Calc::Properties base, flat, percent;
    Calc::Ids passives;
};

TEST_F(PropertyCalculatorTest, TalentLinesCountUpToTheOneReached)
{
    // Group 1 rows hold properties, group 2 rows passive ids. Reaching 5 adds rows 1, 3 and 5: 5 +
    // 7 = 12 for 103 and 2 for 104. Row 6 would show up as an extra 100.
    LoadTables({{"RoleTalent", "id,group,type_para\n1,1,103 5\n3,1,104 2\n5,1,103 7\n6,1,103 100\n2,2,9\n4,2,9 9\n"},
                {"SkillPassive", "id,group_id,trigger_cond,action_type,arithmetic_type,action_value\n"
                                 "9,9,0,1,1,104 3 500\n"}});
    struct Case {
        int32_t reached;
        float atk, def;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 5, 0}, Case{5, 12, 2}}) {
        SCOPED_TRACE(c.reached);
        // Without this, the 5 from the second case would carry over and the third would give 17.
        base.Clear();
        Calc::CalculateTalentProperty(c.reached, base);
        EXPECT_EQ(base.GetValueOrDefault(kAtk), c.atk);
        EXPECT_EQ(base.GetValueOrDefault(kDef), c.def);
    }
    // Row 4's parameter is no single passive, so only row 2 counts.
    Calc::CalculateTalentSkillProperty(5, passives, flat, percent);
    EXPECT_THAT(passives, testing::ElementsAre(9));
    EXPECT_EQ(flat[kDef], 3);
    EXPECT_EQ(percent[kDef], 500);
    EXPECT_THROW(Calc::AddPassiveSkillProperty(404, flat, percent), std::runtime_error);
}

TEST_F(PropertyCalculatorTest, EvolutionsCountAsOftenAsTakenAndMedalsAddBothKinds)
{
    // Taken three times, evolution 1 gives 3 × 4 base, 3 × 1 flat and 3 × 100 percent.
    LoadTables({{"LeaderEvolution", "id,base_prop,add_prop\n1,103 4; 104,103 1 100\n"},
                {"Medal", "id,base_prop,change_prop\n2,104 30,103 6 250; 104 1\n"}});
    // Pairs of evolution id and times taken; 404 has no row and is skipped.
    const OrvenKit::List<std::pair<int32_t, int32_t>> evolutions{{1, 3}, {404, 2}};
    Calc::CalculateMasterEvoluteProperty(&evolutions, base, flat, percent);
    EXPECT_EQ(base[kAtk], 12);
    EXPECT_FALSE(base.ContainsKey(kDef)) << "a pair without its value";
    EXPECT_EQ(flat[kAtk], 3);
    EXPECT_EQ(percent[kAtk], 300);

    Calc::CalculateMedalProperty(2, base, flat, percent);
    Calc::CalculateMedalProperty(9, base, flat, percent);
    EXPECT_EQ(base[kDef], 30);
    EXPECT_EQ(flat[kAtk], 3 + 6);
    EXPECT_EQ(percent[kAtk], 300 + 250);
    EXPECT_FALSE(flat.ContainsKey(kDef)) << "a row of two";
}

TEST_F(PropertyCalculatorTest, RefiningResonatesAtTheLowestStage)
{
    // Key 1 with value 1 reads row 100001. The rows' own properties add up to 1 + 2 + 4, and their
    // lowest stage, 3, selects the resonance row.
    LoadTables({{"EquipFortify", "id,stage,base_prop\n100001,3,103 1\n200001,5,103 2\n300001,7,103 4\n"},
                {"EquipFortifyVibration", "id,base_prop\n3,104 30\n10,104 100\n"}});
    const OrvenKit::Dictionary<int32_t, int32_t> refined{{1, 1}, {2, 1}, {3, 1}};
    Calc::GetEquipRefineProperty(base, &refined);
    EXPECT_EQ(base[kAtk], 7);
    EXPECT_EQ(base[kDef], 30);

    base.Clear();
    const OrvenKit::Dictionary<int32_t, int32_t> none{{4, 2}};
    Calc::GetEquipRefineProperty(base, &none);
    EXPECT_EQ(base[kDef], 100) << "no row lowers the stage";
    EXPECT_FALSE(base.ContainsKey(kAtk));
}

TEST_F(PropertyCalculatorTest, TheFirstPieceWithAnActiveSkillKeepsIt)
{
    LoadTables({{"Item", "id,quality\n1,10\n2,10\n3,10\n"},
                {"Equip", "id,slot,base_prop,up_prop,skill,skill_lv\n1,2,104 1,104 1,50,1\n2,3,104 1,104 1,50,4\n"
                          "3,1,103 1,103 1,60,2\n"}});
    const OrvenKit::List<Calc::EquipRecord> worn{{1, 2, 1}, {2, 3, 2}, {3, 1, 1}};
    Calc::SkillLevels active;
    Calc::CalculateEquipProperty(base, active, passives, flat, percent, &worn);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(Calc::kSharedSkillLine, 2, 50)), 1);
    // Order in the worn list decides, not level: piece 1 comes first, so level 1 stays although
    // piece 2 offers 4.
    EXPECT_EQ(active[50], 1);
    EXPECT_FALSE(active.ContainsKey(60)) << "a weapon's skill comes separately";
    // Piece 2's record ends in 2, which adds up_prop once to its base of 1.
    EXPECT_EQ(base[kDef], 1 + 2);
    Calc::GetWeaponSkills(worn, active);
    EXPECT_EQ(active[60], 2);
    EXPECT_EQ(Calc::GetEquipWeapons(worn).Count(), 1);
}

TEST_F(PropertyCalculatorTest, TheMastersLevelAndSkillsAddUp)
{
    // Skill rows are found by master, position and level: 5, 1 and 2 give 51002.
    LoadTables({{"LeaderLevel", "id,base_prop\n3,102 300; 103 30\n"},
                {"LeaderSkill", "id,add_buff,add_effect,add_passive\n51002,41,42,9\n52001,43,0,0\n"},
                {"SkillPassive", "id,group_id,trigger_cond,action_type,arithmetic_type,action_value\n"
                                 "9,9,0,1,1,104 3 500\n"}});
    const auto skill = [](int8_t pos, uint16_t lv) {
        auto record = Engine::MakeShared<Msg::RoleLeaderSkill>();
        record->m_skillPos = pos;
        record->m_skillLv = lv;
        return record;
    };
    // The level is static, so setting it also affects MasterData objects that already exist, as
    // unknownSkill shows below.
    MasterData::SetCurLevel(3, false);
    const MasterData master(5, {skill(1, 2), skill(2, 1)}, 0, false);
    Calc::Ids buffs, effects;
    Calc::CalculateMasterProperty(&master, base, buffs, effects, passives, flat, percent);
    EXPECT_EQ(base[102], 300);
    EXPECT_EQ(base[kAtk], 30);
    EXPECT_THAT(buffs, testing::ElementsAre(41, 43));
    // The second skill's zero effect is kept, while its zero passive is dropped.
    EXPECT_THAT(effects, testing::ElementsAre(42, 0));
    EXPECT_THAT(passives, testing::ElementsAre(9));
    EXPECT_EQ(flat[kDef], 3);
    EXPECT_EQ(percent[kDef], 500);

    const MasterData unknownSkill(5, {skill(3, 1)}, 0, false);
    EXPECT_THROW(Calc::CalculateMasterProperty(&unknownSkill, base, buffs, effects, passives, flat, percent),
                 std::runtime_error);
    // The same unknown skill threw at level 3; here the missing level row ends the calculation
    // before skills matter.
    MasterData::SetCurLevel(4, false);
    base.Clear();
    Calc::CalculateMasterProperty(&unknownSkill, base, buffs, effects, passives, flat, percent);
    EXPECT_EQ(base.Count(), 0) << "without its level's row the master adds nothing";
}

TEST_F(PropertyCalculatorTest, OnlyFightingPetsGiveMoreThanTheirBreakthrough)
{
    // Breakthrough rows are keyed by pet id × 100 plus stage, so pet 7 at stage 0 reads 700.
    LoadTables({{"Pets", "id,group_lv,slot_max\n7,1,0\n8,1,0\n9,1,0\n"},
                {"PetsLv", "id,group_id,lv,base_prop\n1002,1,2,103 40\n"},
                {"PetsBreak", "id,add_prop,base_skill,base_skill_lv,add_effect\n700,104 0 500,88,1,5\n"
                              "800,104 0 300,89,2,0 6\n900,104 0 100,88,3,0\n"}});
    OrvenKit::Dictionary<int32_t, Engine::Shared<PetData>> pets;
    for (const int32_t id : {7, 8, 9}) {
        auto pet = Engine::MakeShared<PetData>(id, 2, 0, id != 9);
        pet->Init();
        pets.Add(id, pet);
    }
    const Calc::Ids fighting{7};
    Calc::SkillLevels skills;
    Calc::Ids effects, buffs;
    Calc::CalculatePetProperty(&pets, &fighting, base, flat, percent, skills, effects, buffs, passives);
    EXPECT_EQ(percent[kDef], 500 + 300) << "pet 9 is not active";
    EXPECT_EQ(base[kAtk], 40) << "pet 8 does not fight";
    EXPECT_EQ(skills[88], 1);
    EXPECT_FALSE(skills.ContainsKey(89));
    EXPECT_THAT(effects, testing::ElementsAre(5));

    pets.At(9) = Engine::MakeShared<PetData>(9, 2, 0, true);
    const Calc::Ids sameSkill{7, 9};
    // A leftover skill 88 would clash with pet 7 alone; once cleared, the throw comes from pets 7
    // and 9 sharing it. Worn gear only logs such a clash.
    skills.Clear();
    EXPECT_THROW(Calc::CalculatePetProperty(&pets, &sameSkill, base, flat, percent, skills, effects, buffs, passives),
                 std::runtime_error);
}

} // namespace

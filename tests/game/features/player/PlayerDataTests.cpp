#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/HeadWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/TalentWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/PetSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/growth/Collection.h"
#include "kit/base/logging/UDebug.h"
#include "support/engine/LogCapture.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kMaxHp = 102;
constexpr int32_t kAtk = 103;
constexpr int32_t kDef = 104;

/// The role gives 1000 hit points and 50 attack. The weapon 5001 gives 20 attack and 5 a level, the armour 5002 10
/// defence and 2 a level with the active skill 77. Refining slot 1 to 2 gives 4 attack at stage 3, slot 2 to 1 gives 6
/// defence at stage 5, and the lowest stage, 3, resonates with 100 hit points. The free portrait gives 10 attack and
/// the passive 9: 7 attack after the percentages, and 20 % of the attack.
class PlayerDataTest : public ManagerTest {
protected:
    PlayerDataTest()
    {
        LoadTables(Tables());
        NetPlayer::Create();
        NetItem::Create();
        NetHead::Create();
        Sig().Player.PropertyChange.Add(this, [this] { ++announced; });
    }
    ~PlayerDataTest() override
    {
        NetHead::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static InlineTables Tables()
    {
        return {{"Global", "id,clint_value_1\nRoleStart,101\nNoWeaponDefault,10101\n"},
                {"Role", "id,props\n101,102 1000; 103 50\n"},
                {"Item", "id,quality\n5001,10\n5002,10\n"},
                {"Equip", "id,slot,base_prop,up_prop,skill,skill_lv\n5001,1,103 20,103 5,0,0\n"
                          "5002,2,104 10,104 2,77,2\n"},
                {"EquipFortify", "id,stage,base_prop\n100002,3,103 4\n200001,5,104 6\n"},
                {"EquipFortifyVibration", "id,base_prop\n3,102 100\n10,102 1\n"},
                {"Head", "id,type,type_index,unlock_type,unlock_value,hide,popType1_para,popType2_para\n"
                         "1,1,1,1,0,1,103 10,9\n"},
                {"SkillPassive", "id,group_id,trigger_cond,action_type,arithmetic_type,action_value\n"
                                 "9,9,0,1,1,103 7 2000\n"},
                {"Medal", "id,level,base_prop,change_prop\n2,2,104 30,103 6 1000\n"},
                {"BattleProp", "id,battle_power,propchange_show\n102,1,1\n103,10,1\n104,5,0\n"}};
    }

    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }

    void WearBoth()
    {
        Receive(Wire::G2U_ItemList{.equipList = {{9, 5001, 3}, {10, 5002, 1}}});
        Receive(Wire::G2U_PlayerData{.equipList = {{1, 9}, {2, 10}}});
        Receive(Wire::G2U_EquipFortify{.list = {{1, 2}, {2, 1}}});
        Receive(Wire::G2U_HeadList{});
    }

    int announced = 0;
};

TEST_F(PlayerDataTest, TheTotalAddsTheBasesScalesThemAndAddsTheFinals)
{
    WearBoth();
    // A battle asks for the total before any window has had every source worked out: it has the whole total.
    const PlayerData::Properties& total = player().GetPlayerProperty();
    EXPECT_EQ(total[kMaxHp], 1000 + 100);
    // (50 + 30 + 4 + 10) * 1.2 + 7
    EXPECT_FLOAT_EQ(total[kAtk], 119.8F);
    EXPECT_EQ(total[kDef], 10 + 6);
    EXPECT_FLOAT_EQ(player().GetPlayerBaseProperty()[kAtk], 94);
    // 1100 + 119.8 * 10 + 16 * 5
    EXPECT_FLOAT_EQ(player().power, 2378);
    EXPECT_EQ(player().oldPower, player().power) << "the first power is acknowledged at once";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(player().m_PropertyChanges.Count(), 0);
    EXPECT_THAT(player().passiveSkills(), testing::ElementsAre(9));
    EXPECT_THAT(player().passiveSkills(), testing::ElementsAre(9)) << "each battle reads them again, once each";
    EXPECT_EQ(player().activeSkills()[77], 2);
    EXPECT_EQ(player().GetMainEeaponCfgID(), 5001);
}

TEST_F(PlayerDataTest, ThePetThatFightsThePartnersAndTheLeadersEvolutionsCountInTheFirstTotalOfARun)
{
    InlineTables tables = Tables();
    tables.insert(
        {{"Pets", "id,group_lv\n7,1\n"},
         {"PetsLv", "id,group_id,lv,base_prop\n1002,1,2,104 40\n"},
         {"PetsBreak", "id,pets_id,brek,base_skill,base_skill_lv,add_prop,add_effect\n700,7,0,0,0,104 0 0,61\n"},
         {"LeaderEvolution", "id,base_prop\n1,104 4\n"},
         {"PartnerMain", "id,type\n10,2\n11,2\n"},
         {"PartnerLevel", "id,partner_mainid,level,base_prop\n1001,10,1,104 16\n1101,11,1,104 1000\n"}});
    LoadTables(tables);
    NetPet::Create();
    NetRole::Create();
    Receive(Wire::G2U_PetInfo{.info = {{7, 2, 0, {}}}, .upPet = {7}});
    Receive(Wire::G2U_RoleLeaderEvolution{.list = {{1, 2}}});
    // Partner 10 is obtained; 11, still to be obtained, gives nothing.
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 1, 0, 0}}});
    WearBoth();
    EXPECT_EQ(player().GetPlayerProperty()[kDef], 10 + 6 + 40 + 2 * 4 + 16);
    EXPECT_THAT(player().addEffects(), testing::ElementsAre(61)) << "the fighting pet's, which the battle adds";
    EXPECT_THAT(player().addEffects(), testing::ElementsAre(61)) << "each battle reads them again, once each";
    Sig().Partner.UpdatePartnerProperty.Raise();
    Sig().Pet.UpdatePetProperty.Raise();
    EXPECT_EQ(player().GetPlayerProperty()[kDef], 10 + 6 + 40 + 2 * 4 + 16) << "worked out again, each counts once";
    EXPECT_THAT(player().addEffects(), testing::ElementsAre(61));
    NetRole::Destroy();
    NetPet::Destroy();
}

// Collection 1 gives 5 defence and 2 a level; its effect gives 4 defence and 10 % of a patrol's gold for every 2 counts
// of its condition, up to 3 steps, and the passive 11, which adds 1 defence after the percentages. Its bond 701 gives
// 100 defence.
TEST_F(PlayerDataTest, ACollectionCountsInTheFirstTotalAndOnceHoweverOftenItChanges)
{
    InlineTables tables = Tables();
    tables.at("SkillPassive") = "id,group_id,lv,trigger_cond,action_type,arithmetic_type,action_value\n"
                                "9,9,1,0,1,1,103 7 2000\n11,11,1,0,1,1,104 1 0\n";
    tables.insert({{"Collection", "id,max_star\n1,3\n"},
                   {"CollectionStar", "id,max_lv,base_prop,up_prop,star_effect\n101,10,104 5,104 2,50\n"},
                   {"CollectionEffect",
                    "id,cond_step,max_step,activate_afk_gold,activate_prop,activate_passive\n50,2,3,10,104 4,11\n"},
                   {"CollectionTrammels", "id,group,level,collection1_mainid,base_prop\n701,7,1,1,104 100\n"}});
    LoadTables(tables);
    NetCollection::Create();
    constexpr auto kGold = static_cast<int32_t>(DBConfig::CollectionEffectType::PatrolGold);
    Receive(Wire::G2U_CollectionInfo{.list = {{1, 3, 1, 5}}, .trammels = {701}});
    WearBoth();
    struct Step {
        int32_t counted;
        float defence;
        int32_t gold;
    };
    // The armour and its refining give 16; level 3 of the collection 9; its steps 4 each; the bond 100; the passive 1.
    for (const Step& step : {Step{5, 16 + 9 + 2 * 4 + 100 + 1, 20}, Step{7, 16 + 9 + 3 * 4 + 100 + 1, 30},
                             Step{9, 16 + 9 + 3 * 4 + 100 + 1, 30}}) {
        SCOPED_TRACE(step.counted);
        if (step.counted != 5) {
            Receive(Wire::G2U_CollectionCondCount{1, step.counted});
        }
        EXPECT_FLOAT_EQ(player().GetPlayerProperty()[kDef], step.defence);
        EXPECT_EQ(player().GetCollectionEffectByType(kGold), step.gold);
        EXPECT_THAT(player().passiveSkills(), testing::ElementsAre(9, 11));
    }
    NetCollection::Destroy();
}

// The first talent of the properties' line gives 4 defence; the first of the passives' the passive 12, which adds half
// the defence and 2 more after.
TEST_F(PlayerDataTest, TheTalentsCountOnceHoweverOftenTheyAreToldAgain)
{
    InlineTables tables = Tables();
    tables.at("SkillPassive") = "id,group_id,lv,trigger_cond,action_type,arithmetic_type,action_value\n"
                                "9,9,1,0,1,1,103 7 2000\n12,12,1,0,1,1,104 2 5000\n";
    tables.insert({{"RoleTalent", "id,group,type,type_para\n101,1,1,104 4\n201,2,2,12\n"}});
    LoadTables(tables);
    NetTalent::Create();
    WearBoth();
    for (int told = 1; told <= 2; ++told) {
        SCOPED_TRACE(told);
        Receive(Wire::G2U_RoleTalent{.list = {{1, 101}, {2, 201}}});
        // (10 + 6 + 4) * 1.5 + 2
        EXPECT_FLOAT_EQ(player().GetPlayerProperty()[kDef], 32);
        EXPECT_THAT(player().passiveSkills(), testing::ElementsAre(12, 9));
    }
    NetTalent::Destroy();
}

// Leader 1 fights at level 3, which gives 7 defence; its first slot, learnt, gives the passive 13, the buff 81 and the
// effect 71.
TEST_F(PlayerDataTest, TheFightingLeadersLevelAndSkillsCountOnce)
{
    InlineTables tables = Tables();
    tables.at("SkillPassive") = "id,group_id,lv,trigger_cond,action_type,arithmetic_type,action_value\n"
                                "9,9,1,0,1,1,103 7 2000\n13,13,1,0,1,1,104 0 0\n";
    tables.insert({{"LeaderMain", "id,defaultbattle,type\n1,1,0\n"},
                   {"LeaderLevel", "id,level,base_prop\n3,3,104 7\n"},
                   {"LeaderSkill", "id,leader_mainid,index,level,add_passive,add_buff,add_effect\n"
                                   "11000,1,1,0,,,\n11001,1,1,1,13,81,71\n"}});
    LoadTables(tables);
    NetRole::Create();
    Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 3, .setLeaderId = 1, .list = {{1, {{1, 1}}}}});
    WearBoth();
    for (int worked = 1; worked <= 2; ++worked) {
        SCOPED_TRACE(worked);
        EXPECT_EQ(player().GetPlayerProperty()[kDef], 10 + 6 + 7);
        EXPECT_THAT(player().passiveSkills(), testing::ElementsAre(9, 13));
        EXPECT_THAT(player().addBuffs(), testing::ElementsAre(81));
        EXPECT_THAT(player().addEffects(), testing::ElementsAre(71));
        Sig().Master.UpdateMasterProperty.Raise();
    }
    NetRole::Destroy();
}

TEST_F(PlayerDataTest, TheBattlesBaseIsWholeBeforeAnyWindowAsksForTheTotal)
{
    WearBoth();
    // 50 + 30 + 4 + 10 attack of the role, the weapon, its refining and the portrait.
    EXPECT_FLOAT_EQ(player().GetPlayerBaseProperty()[kAtk], 94);
    EXPECT_FLOAT_EQ(player().allProperty()[kAtk], 119.8F);
}

TEST_F(PlayerDataTest, OnlyAGainOfAWholePointIsAnnounced)
{
    WearBoth();
    player().InitAllProperty();
    player().GetPlayerProperty();
    EXPECT_EQ(announced, 1) << "no change, nothing told";

    // Level 4 adds 5 attack: 6 after the 20 %, and 60 battle power.
    Receive(Wire::G2U_EquipUpLvResult{9, 4, 0});
    EXPECT_FLOAT_EQ(player().allProperty()[kAtk], 125.8F);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(player().m_PropertyChanges[kAtk], 6);
    EXPECT_FALSE(player().m_PropertyChanges.ContainsKey(kDef)) << "not shown";

    // The window that showed the gain acknowledges it. Without the armour the slot keeps its refining: 10 defence and
    // 50 battle power less, which is no gain.
    player().oldPower = player().power;
    Receive(Wire::G2U_EquipResult{2, 0, 0});
    EXPECT_EQ(player().allProperty()[kDef], 6);
    EXPECT_FLOAT_EQ(player().power, 2378 + 60 - 50);
    EXPECT_EQ(announced, 2);

    // Only the very first power goes unannounced: one acknowledged at a single point is the base of the next gain.
    player().oldPower = 1;
    Receive(Wire::G2U_EquipUpLvResult{9, 5, 0});
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(player().oldPower, 1) << "the window shows the gain from it";
}

TEST_F(PlayerDataTest, TheMedalsPercentJoinsThePortraitsBeforeTheFinals)
{
    NetMedal::Create();
    Receive(Wire::G2U_MedalInfo{.level = 2});
    Receive(Wire::G2U_HeadList{});
    player().InitAllProperty();
    // Attack: (50 + 10) * (1 + 0.2 + 0.1) + 7 + 6; defence 30; hit points 1000 and 1 for the unrefined stage.
    EXPECT_FLOAT_EQ(player().allProperty()[kAtk], 91);
    EXPECT_EQ(player().allProperty()[kDef], 30);
    EXPECT_EQ(player().allProperty()[kMaxHp], 1001);
    NetMedal::Destroy();
}

TEST_F(PlayerDataTest, AMedalRaisedCountsAtOnce)
{
    NetMedal::Create();
    Receive(Wire::G2U_HeadList{});
    Receive(Wire::G2U_MedalInfo{.level = 1});
    player().InitAllProperty();
    EXPECT_EQ(player().allProperty().GetValueOrDefault(kDef), 0);
    Receive(Wire::G2U_MedalUpLvResult{0});
    EXPECT_EQ(player().allProperty()[kDef], 30) << "the second level's defence, with no other change to wait for";
    NetMedal::Destroy();
}

TEST_F(PlayerDataTest, UnrefinedSlotsResonateAtTheHighestStage)
{
    Receive(Wire::G2U_ItemList{.equipList = {{9, 5001, 1}}});
    Receive(Wire::G2U_PlayerData{.equipList = {{1, 9}}});
    player().InitAllProperty();
    EXPECT_EQ(player().allProperty()[kMaxHp], 1000 + 1) << "stage 10";
    EXPECT_FLOAT_EQ(player().allProperty()[kAtk], (50 + 20 + 10) * 1.2F + 7);
}

} // namespace

TEST_F(PlayerDataTest, FollowsEverySourceUntilDisposed)
{
    NetMedal::Create();
    Receive(Wire::G2U_HeadList{});
    player().InitAllProperty();
    const float bare = player().power;
    Receive(Wire::G2U_MedalInfo{.level = 2});
    Sig().Medal.MedalRefresh.Raise();
    const float withMedal = player().power;
    EXPECT_GT(withMedal, bare) << "the medal's defence and attack count";

    // The medal's signal was one that disposing forgot.
    player().Dispose();
    Receive(Wire::G2U_MedalInfo{.level = 0});
    Sig().Medal.MedalRefresh.Raise();
    EXPECT_EQ(player().power, withMedal);
    NetMedal::Destroy();
}

TEST_F(PlayerDataTest, DebugOutputListsWhatEachSourceWorkedOut)
{
    Receive(Wire::G2U_HeadList{});
    LogCapture log;
    const bool wasEnabled = OrvenKit::UDebug::SetEnable(true, false);
    player().InitAllProperty();
    OrvenKit::UDebug::SetEnable(wasEnabled, false);
    EXPECT_TRUE(log.Contains("type :102 ---> value :1000")) << "the role's hit points";
    EXPECT_TRUE(log.Contains("type :103 ---> value :10")) << "the portrait's attack";
    EXPECT_TRUE(log.Contains("skillid : ---> 9")) << "the portrait's passive";
}

/*
 * Checks the data that surrounds a battle: the resume record's JSON, the battle log, and the
 * arguments and hero properties read from tables. Record and log are filled by hand and read back.
 * Arguments are built from a battle type and a row id, with small tables loaded first because the
 * constructor looks its row up at once. The last test passes arguments through the shared scene,
 * which derives the trial's properties from them.
 */
#include "game/battle/session/BattleLog.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <string>

namespace TansyGame {
namespace {

using Type = BattleArgs::Type;

class BattleRecordsTest : public Testing::KitTest {};

TEST_F(BattleRecordsTest, AResumeRecordIsStoredWithItsMembersInOrderAndReadBack)
{
    BattleCache record;
    record.itemScore = 3;
    record.skillList = {{.group = 11, .level = 2}};
    record.mainWeaponId = 5001;
    record.itemList = {{.Id = 201, .num = 40}};
    record.hurtCache = {{.key = 5, .showId = 1, .showType = 3, .hurt = 1234.5}};
    record.mapId = 1001;
    record.mapType = static_cast<int32_t>(Type::Tower);
    record.gameTime = 85.5F;
    record.reviveByItmeIndex = 1;
    record.adItemCaches = {{.id = 7, .count = 0}};

    const std::string json = record.ToJson();
    // Members left unset, such as playerExp, are still written as 0. Only the start of the text is
    // pinned here; the comparison after reading back covers the rest.
    EXPECT_TRUE(
        json.starts_with(R"({"itemScore":3,"playerExp":0,"useHealthbagCount":0,"useBoomCount":0,"playerLevel":0,)"
                         R"("goldValue":0,"skillList":[{"group":11,"level":2}],"mainWeaponId":5001,)"))
        << json;
    const BattleCache back = BattleCache::FromJson(json);
    EXPECT_EQ(back.ToJson(), json);
    EXPECT_FLOAT_EQ(back.gameTime, 85.5F);
    EXPECT_DOUBLE_EQ(back.hurtCache.at(0).hurt, 1234.5);
    EXPECT_EQ(back.adItemCaches.at(0).id, 7);
    // The record holds the type as a bare number, so renumbering BattleArgs::Type would change
    // what a stored record means.
    EXPECT_EQ(back.mapType, 7);

    // An array in place of an object, text where a number belongs and an object cut short must
    // each throw, so a damaged record never yields a half-filled one.
    for (const char* broken : {"", "[1]", R"({"itemScore":"three"})", "{"}) {
        SCOPED_TRACE(broken);
        EXPECT_ANY_THROW(BattleCache::FromJson(broken));
    }
}

TEST_F(BattleRecordsTest, TheBattleLogKeepsTheNewestHurtsAndSumsEachSkill)
{
    const Ref<BattleLog> log = BattleLog::sharedInstance();
    for (int i = 1; i <= 25; ++i) {
        log->RecordsPlayerHurt(std::to_string(i));
    }
    // Of 25 entries the 20 newest stay and the oldest leave first, so 6 to 25 remain.
    ASSERT_EQ(log->records().size(), 20U);
    EXPECT_EQ(log->records().front().info, "6");
    EXPECT_EQ(log->records().back().info, "25");

    log->RecodsSkillLog(0, 100); // nobody's
    log->RecodsSkillLog(11, 10.5F);
    log->RecodsSkillLog(11, 4);
    // Group 0 makes no entry, and the two hits of group 11 share one: 10.5 + 4 = 14.5.
    ASSERT_EQ(log->skillRecords().Count(), 1);
    EXPECT_EQ(log->skillRecords()[11].hitCount, 2);
    EXPECT_FLOAT_EQ(log->skillRecords()[11].hurtValue, 14.5F);
}

TEST_F(BattleRecordsTest, ArgumentsComeFromTheRowOfTheBattlesKind)
{
    // The language is zh, so the map name of the GMTest case comes from the zh column with 9001
    // put in for {0}.
    RestartWithPackage({{"Locale.cfg", R"({"current": {"region": "Universal", "language": "zh"}})"}});
    Testing::LoadTables({
        {"Maps", "id,battle_flow\n1,\n2,BattleFlow/guided\n3,"},
        {"MainMaps", "id,maps_id,first_maps,new_effect\n1001,1,2,41 42"},
        {"ChallengeMaps", "id,maps_id,maps_effect\n5,3,7 8"},
        {"TrialMaps", "id,map_id,trial_equip,trial_leader,maps_effect\n6,3,5009,0,9"},
        {"TowerMaps", "id,maps\n12,3"},
        {"texts", "id,en,zh\n3600058,Test: {0},测试:{0}"},
    });
    struct Case {
        Type type;
        int32_t cfgId;
        int32_t mapId;
        std::vector<int32_t> effects;
        std::string flow;
        std::string name;
    };
    const std::string base = BattleArgs::BATTLE_FLOW_BASE_PATH;
    // A stage not yet finished is first fought on its guided map, with its first-time effects.
    for (const Case& c :
         {Case{Type::Main, 1001, 2, {41, 42}, "BattleFlow/guided", ""}, Case{Type::Challenge, 5, 3, {7, 8}, base, ""},
          Case{Type::Trial, 6, 3, {9}, base, ""}, Case{Type::Main, 9999, 0, {}, base, ""},
          Case{Type::GMTest, 9001, 9001, {}, base, "测试:9001"}, Case{Type::Arena, 3, 3, {}, base, ""}}) {
        SCOPED_TRACE(c.cfgId);
        const BattleArgs args(c.type, c.cfgId);
        EXPECT_EQ(args.type, c.type);
        EXPECT_EQ(args.cfgId, c.cfgId);
        EXPECT_EQ(args.mapId, c.mapId);
        EXPECT_EQ(args.mapEffect, c.effects);
        EXPECT_EQ(args.battleFlowPath, c.flow);
        if (!c.name.empty()) {
            EXPECT_EQ(args.mapName, c.name);
        }
    }
    const BattleArgs trial(Type::Trial, 6);
    EXPECT_EQ(trial.mainWeaponId, 5009);
    EXPECT_TRUE(trial.weaponList.empty()) << "no weapon change in a trial";
    // Only the lookup of 9999 reports a missing stage, and it does so once.
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(BattleArgs::kNoMainStageLine, 9999)), 1);
}

TEST_F(BattleRecordsTest, ATrialLendsTheHeroTheFirstTwoNumbersOfEachOfItsProperties)
{
    Testing::LoadTables({{"TrialMaps", "id,trial_prop\n6,102 500; 103 40 7; 104"}});
    auto args = Engine::MakeShared<BattleArgs>();
    args->type = Type::Trial;
    args->cfgId = 6;
    // Create gives the same scene at each call, so the arguments set here are the ones the next
    // line reads.
    BattleScene::Create()->SetBattleArgs(args);
    const std::optional<DBConfig::PropertySums> props = BattleScene::Create()->playerBaseProperty();
    // The arguments are cleared before the assertions, since a failed ASSERT_TRUE returns at once
    // and would leave them in the shared scene.
    BattleScene::Create()->SetBattleArgs(nullptr);
    ASSERT_TRUE(props);
    // 102 gives 500, 103 gives 40 with its third number ignored, and 104 has no value and is left
    // out.
    EXPECT_EQ(props->Count(), 2);
    EXPECT_EQ(props->GetValueOrDefault(102), 500);
    EXPECT_EQ(props->GetValueOrDefault(103), 40);
}

} // namespace
} // namespace TansyGame

/*
 * Checks the typed readers over the configuration tables: raw columns, constants with their units
 * and fallbacks, translated texts, and lists grouped or picked from rows. Tables are given as
 * inline CSV text and read back through static accessors, so a test that loads twice reads its
 * second set; the index over guides is the exception and keeps its rows.
 */
#include "game/tables/Global.h"
#include "game/tables/Guide.h"
#include "game/tables/Head.h"
#include "game/tables/Language.h"
#include "game/tables/Show.h"
#include "game/tables/TableTest.h"
#include "game/tables/WorldZone.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tools/TextManager.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/Locale.h"

namespace DBConfig {
namespace {

using SystemTables = Testing::KitTest;
using Engine::Color;
namespace Locale = OrvenKit::Locale;

void LoadConstants(const std::string& rows)
{
    // A row is a key and three cells: a number, a space-separated list, and a list of rows split
    // by semicolons. Unused cells stay empty, so "EquipSlotUnlock,,0 99," fills just the list.
    LoadTables({{"Global", "id,clint_value_1,clint_value_2,clint_value_3\n" + rows}});
}

/// A cell that holds `number` in the form of its column.
std::string CellOf(ColumnKind kind, const std::string& number)
{
    // NumberIn reads element [1][0], so the number goes into the second row: "7" becomes "0;7",
    // which also tests the split into rows.
    return kind == ColumnKind::IntArray2d ? "0;" + number : number;
}

std::string NumberIn(const void* row, const Column& column)
{
    const void* field = static_cast<const std::byte*>(row) + column.offset;
    switch (column.kind) {
    case ColumnKind::Int:
        return std::to_string(*static_cast<const int32_t*>(field));
    case ColumnKind::IntArray:
        return std::to_string((*static_cast<const TArrayView<int32_t>*>(field))[0]);
    case ColumnKind::IntArray2d:
        return std::to_string((*static_cast<const TArrayView2D<int32_t>*>(field))[1][0]);
    default:
        return std::string(*static_cast<const std::string_view*>(field));
    }
}

TEST_F(SystemTables, EveryColumnOfEveryTableReachesItsField)
{
    // Each column holds its own offset. Rows 1 and 2 are alike, so the packer masks them, and row 3 differs throughout.
    const auto valueOf = [](int32_t id, const Column& column) {
        // At offset 8, rows 1 and 2 hold 9 and row 3 holds 1009. The added 1 keeps the column at
        // offset 0 from expecting 0, which an unfilled field could also hold.
        return std::to_string(id / 3 * 1000 + column.offset + 1);
    };
    std::vector<const AnyTable*> tables(DBCache::tables().begin(), DBCache::tables().end());
    std::erase(tables, &Language::kTable);

    Testing::InlineTables sources;
    for (const AnyTable* table : tables) {
        std::string& csv = sources[std::string(table->name())] = "id";
        for (const Column& column : table->layout().columns) {
            csv += "," + std::string(column.key);
        }
        for (const int32_t id : {1, 2, 3}) {
            csv += "\n" + std::to_string(id);
            for (const Column& column : table->layout().columns) {
                csv += "," + CellOf(column.kind, valueOf(id, column));
            }
        }
    }
    // Global is looked up by a text key, so one constant replaces its generated rows and the loop
    // that reads by number skips it.
    sources["Global"] = "id,clint_value_1\nKey,7";
    LoadTables(sources);

    EXPECT_EQ(Global::GetIntValue("Key"), 7);
    std::erase(tables, &Global::kTable);
    for (const AnyTable* table : tables) {
        for (const int32_t id : {1, 3}) {
            ASSERT_TRUE(table->Get(id)) << table->name();
            for (const Column& column : table->layout().columns) {
                EXPECT_EQ(NumberIn(table->Get(id), column), valueOf(id, column)) << table->name() << "." << column.key;
            }
        }
    }
}

TEST_F(SystemTables, AMissingConstantTakesItsDefaultInTheSameUnit)
{
    LoadConstants("ReviveCostDiamonds,,1 2 3,");
    EXPECT_EQ(Global::KillMonsterRadiusLimit(), 25);
    EXPECT_EQ(Global::BossWarningTime(), 1);
    EXPECT_EQ(Global::ReviveCostDiamonds(), std::pair(0, 0));
    EXPECT_FALSE(log.Contains("not found key"));
    EXPECT_EQ(Global::GetTowerQucikCost(1), 0);
    EXPECT_EQ(log.Take("not found key by global :TowerBuyQuickNum"), 1);

    // Lengths are stored in hundredths and times in thousandths: 3050 reads as 30.5 and 1500 as
    // 1.5. The defaults 25 and 1 are already converted.
    LoadConstants("AbsoluteDeletionRange,3050,,\nBossWarningTime,1500,,\nSpeedDroopRange,,500 150,");
    EXPECT_EQ(Global::KillMonsterRadiusLimit(), 30.5f);
    EXPECT_EQ(Global::BossWarningTime(), 1.5f);
    EXPECT_EQ(Global::MonsterSpeedLimitRadius(), std::pair(5.0f, 1.5f));
}

TEST_F(SystemTables, DamageColoursAndKnockBackFollowTheirRules)
{
    // The value asked for is scaled by 10000 and matched against a row's first two numbers, both
    // ends included. The first row lacks a full colour and is skipped, or it would take all four
    // lookups. 1.5 gives 15000, which fits two rows, and the earlier wins.
    LoadConstants("DamageFontColor,,,0 90000 1 1; 10000 15000 255 0 51; 15000 20000 0 255 0\n"
                  "MaxMonsterControl,,,2 10 50; 3 1; 4 40 80; 1 11 0");
    const Color fallback(0, 0, 0, 0.5f);
    EXPECT_EQ(Global::GetHurtColor(1, fallback), Color(1, 0, 0.2f));
    EXPECT_EQ(Global::GetHurtColor(1.5f, fallback), Color(1, 0, 0.2f));
    EXPECT_EQ(Global::GetHurtColor(2, fallback), Color::Green());
    EXPECT_EQ(Global::GetHurtColor(2.5f, fallback), fallback);

    // A full row is a radius, a count and a percentage, applied when the callback's result for
    // that radius reaches the count. Radius 2 gives 20 against 10 and radius 4 gives 40 against
    // 40, so 10 * 0.5 * 0.8 = 4. Radius 1 gives 10 against 11, so its 0 stays out.
    EXPECT_FLOAT_EQ(Global::FixHitBackValue(10, [](float radius) { return static_cast<int32_t>(radius) * 10; }), 4);
    EXPECT_EQ(Global::FixHitBackValue(10, nullptr), 10);
}

TEST_F(SystemTables, PricesRepeatSlotsOpenAndDebugModeCapsTheMonsters)
{
    LoadConstants("TowerBuyQuickNum,,10 20 30,\nEquipSlotUnlock,,0 99,\nMaxMonsterNumber,900,,");
    // The number bought is an index held within the list: -3 takes the first price and 100 the
    // last.
    for (const auto [bought, price] : {std::pair(-3, 10), {1, 20}, {100, 30}}) {
        EXPECT_EQ(Global::GetTowerQucikCost(bought), price);
    }
    for (const auto [slot, isOpen] : {std::pair(6, true), {7, true}, {8, false}, {9, false}}) {
        EXPECT_EQ(Global::CheckEquipUnlock(slot, Player{}), isOpen) << slot;
    }
    OrvenKit::UDebug::SetEnable(false, false);
    EXPECT_EQ(Global::MaxMonsterLimit(), 900);
    // With the first switch on, 200 stands in for the table's 900, and a limit set by hand then
    // replaces the 200.
    OrvenKit::UDebug::SetEnable(true, false);
    EXPECT_EQ(Global::MaxMonsterLimit(), 200);
    Global::SetGmMonsterLimit(5);
    EXPECT_EQ(Global::MaxMonsterLimit(), 5);

    LoadConstants("EquipSlotUnlock,,99,");
    EXPECT_TRUE(Global::CheckEquipUnlock(9, Player{}));
}

TEST_F(SystemTables, TheSampleGameSetsEveryCapAndDivisor)
{
    Testing::LoadSampleTables();
    for (const auto getter :
         {Global::GetDefaultWeaponId, Global::GetVibrationTime, Global::GetFollowDistance, Global::ReviveCountDown,
          Global::ReviveCostItem, Global::GetMaxHitVfxNum, Global::GetMaxExplodeVfxNum, Global::ArenaRankPushNum,
          Global::ArenaRankShowNum, Global::ArenaChllengeFreeCountMax, Global::ArenaChllengeBuyCountMax,
          Global::ArenaEndProtection, Global::ArenaBattleHpFix, Global::ArenaRafreshCd, Global::GetAfkTimeMax}) {
        EXPECT_GT(getter(), 0);
    }
    for (const auto getter : {Global::GetAfkAutoEnergyNum, Global::GetWarGameQuickNum, Global::GetTowerQuickNum,
                              Global::GetBossRushBuyNum}) {
        EXPECT_GT(getter(Player{}), 0);
    }
    for (const auto getter :
         {Global::GetPlayerScaleLimit, Global::ReviveCostDiamonds, Global::BattleScoreFix, Global::BossScoreFix}) {
        EXPECT_GT(getter().first, 0);
    }
    for (const std::string_view key : {"AfkTimeMin", "EnergyAddTime", "TowerRankPageNum"}) {
        EXPECT_GT(Global::GetIntValue(key), 0) << key;
    }
    EXPECT_GT(Global::DeleteMonsterTime(), 0);
    EXPECT_GT(Global::DefaultCameraOrthographicSize(), 0);
    EXPECT_GT(Global::GetWarGameQucikCost(0), 0);
    EXPECT_FALSE(Global::ArenaChllengeBuyArry().empty() || Global::GetPetFightLimit().empty());
}

TEST_F(SystemTables, TextsFollowTheLanguageAndTheChoiceLasts)
{
    using enum OrvenKit::Language;
    RestartWithPackage({{"Locale.cfg", R"({"current": {"region": "Universal", "language": "zh"},
        "regions": {"Universal": {"languages": ["zh", "en", "th", "zh_HK", "zh_TW", "fr"]}}})"}});
    LoadTables({{"texts", "id,en,zh,th,hk,tw\n7,E,Z,T,H,W"}});
    int announcements = 0;
    Locale::onLanguageChanged() += [&](OrvenKit::Language) { ++announcements; };
    // fr has no column in the table and falls back to zh, not to the H shown before it. ko is not
    // in the region's list, so the W of zh_TW stays.
    for (const auto [language, text] :
         {std::pair(zh, "Z"), {en, "E"}, {th, "T"}, {zh_HK, "H"}, {fr, "Z"}, {zh_TW, "W"}, {ko, "W"}}) {
        Language::SetCurrent(language);
        EXPECT_EQ(Language::GetString(7), text);
        // The front to the bank, which holds every language's texts, follows the language too.
        EXPECT_EQ(TansyGame::TextManager::GetText(7), text);
    }
    EXPECT_EQ(announcements, 6);
    EXPECT_EQ(Language::GetString(8), "");
    Restart();
    EXPECT_EQ(Language::current(), zh_TW);
}

TEST_F(SystemTables, TextsAreFilledIn)
{
    RestartWithPackage({{"Locale.cfg", "{}"}});
    LoadTables({{"texts", "id,en,zh\n1,{0}/{1},{0}/{1}"}});
    EXPECT_EQ(Language::GetStringFormat(1, 12, "a"), "12/a");
    // With no arguments the text comes back unformatted, with too few the result is empty, and
    // with no row for the id the arguments are joined.
    EXPECT_EQ(Language::GetStringFormat(1), "{0}/{1}");
    EXPECT_EQ(Language::GetStringFormat(1, 12), "");
    EXPECT_EQ(Language::GetStringFormat(2, 12, 34), "1234");

    std::vector<std::string> words{"a", "b"};
    EXPECT_EQ(Language::GetStringFormat(1, words), "a/b");
    words.pop_back();
    EXPECT_EQ(Language::GetStringFormat(1, words), "");
    EXPECT_EQ(log.Take("Language formatting text error: id = 1, format = '{0}/{1}'"), 1);
    EXPECT_EQ(log.Take("FormatError"), 1);
}

TEST_F(SystemTables, AnIndexSeesTheWholeTableAndOutlivesAReload)
{
    LoadTables();
    EXPECT_TRUE(Guide::GetAllGuide().empty());

    LoadTables({{"Guide", "id,group_id,order\n2002,2,1\n2001,2,2\n9,5,2\n2003,2,1"}});
    // Reading one row first must not limit the index to it. The groups come out as 5, 2 because
    // rows are taken by id, and 9 is below 2001.
    Guide::Get(2002);
    EXPECT_EQ(Guide::GetAllGuide().Keys().ToArray(), (Numbers{5, 2}));
    const Guide::Steps& steps = Guide::GetGuideByGroup(2);
    // The first step is the one with order 1, and the lower id wins between 2002 and 2003. Group 5
    // has just an order 2 and group 3 has no rows, so neither gives a step.
    EXPECT_EQ(Id(Guide::GetFirstGuideByGroup(2)), 2002);
    EXPECT_FALSE(Guide::GetFirstGuideByGroup(5) || Guide::GetFirstGuideByGroup(3));

    LoadTables();
    // The filled index survives the load, so a reference taken earlier stays valid and its rows
    // can still be read.
    EXPECT_EQ(&Guide::GetGuideByGroup(2), &steps);
    EXPECT_EQ(Ids(steps), (Numbers{2001, 2002, 2003}));
}

TEST_F(SystemTables, DefaultHeadsScenesAndZones)
{
    LoadTables(
        {{"Head",
          "id,type,hide,unlock_type,unlock_value\n1,1,0,1,0\n2,1,1,1,5\n3,2,1,1,0\n4,1,1,2,0\n6,1,1,1,0\n5,1,1,1,0"},
         {"Show", "id,groupid,sort\n1,4,2\n2,4,1\n3,5,0\n4,4,2"},
         {"WorldZone", "id,worldCode\n1,FR\n2,fr"}});
    // The default head needs type 1, hide 1, unlock_type 1 and unlock_value 0. Rows 1 to 4 each
    // miss one of these; 5 and 6 both fit, and the lower id wins though 6 is listed first.
    EXPECT_EQ(Id(Head::GetDefaultHead()), 5);
    EXPECT_EQ(Id(Head::GetDefaultHeadFrame()), 3);
    // Ordered by sort, then by id: row 2 has sort 1, while rows 1 and 4 share 2.
    EXPECT_EQ(Ids(Show::GetListWithGroup(4)), (Numbers{2, 1, 4}));
    // Codes match by case and in full: FR in row 1 is passed over, and "f" finds nothing.
    EXPECT_EQ(Id(WorldZone::GetWithCode("fr")), 2);
    EXPECT_FALSE(WorldZone::GetWithCode("f"));
}

} // namespace
} // namespace DBConfig

// The sample game's battle rows: what the packer cannot check because a column's meaning hangs on another column, and
// the few rules without which a battle would not start or never end.

#include "game/tables/BattleAi.h"
#include "game/tables/BattleProp.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/MapsEvent.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterProp.h"
#include "game/tables/MonsterSummon.h"
#include "game/tables/Role.h"
#include "game/tables/RoleComexp.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillBuff.h"
#include "game/tables/SkillEffect.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMix.h"
#include "game/tables/SkillMonster.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/SkillRogueGroup.h"
#include "game/tables/TableTest.h"
#include "game/tables/social/ArenaRobot.h"
#include "game/ui/battle/hud/BattleGuides.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace DBConfig {
namespace {

/// Names the rows that break a rule, so that one failure lists them all.
class Faults {
public:
    // The format string is checked against its arguments at compile time. Each call adds one line
    // with its own line break, so a test that meets no fault compares an empty text with "" and
    // passes.
    template <class... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args)
    {
        m_lines += fmt::format(format, std::forward<Args>(args)...) + "\n";
    }

    const std::string& lines() const { return m_lines; }

private:
    std::string m_lines;
};

// A group has no row of its own: it exists when at least one Skill row carries its number. Zero
// and negative numbers are refused before the lookup.
bool IsSkillGroup(int32_t group)
{
    return group > 0 && !Skill::GetListByGroupId(group).empty();
}

// Stricter than a lookup by id: the row found must also carry that id as its group. The id of a
// row that belongs to another group, such as a row 12 in group 11, is therefore no group.
bool IsPassiveGroup(int32_t group)
{
    return SkillPassive::Get(group) && SkillPassive::Get(group)->GroupId == group;
}

struct SampleBattleTables : Testing::KitTest {
    // The base is set up first, then the tables are loaded, before the body of each test reads
    // them.
    void SetUp() override
    {
        Testing::KitTest::SetUp();
        Testing::LoadSampleTables();
    }
};

// Covers the columns whose target table depends on a type column beside them. Each loop picks the
// table by the type and lets types without a lookup pass.
TEST_F(SampleBattleTables, EveryIdThatARowNamesExists)
{
    Faults faults;
    constexpr int32_t kSummonType = 6;
    for (const Row<Skill> skill : Skill::All()) {
        // A row without values is left to SkillRowsHoldWhatTheirTypeReads, where every type
        // demands at least one; here the guard keeps the index below in range.
        if (skill->SkillPara.empty()) {
            continue;
        }
        const int32_t first = skill->SkillPara[0];
        // Type 6 looks its first value up among the summons, types 2, 3, 4, 5 and 8 among the
        // missiles. Types 1, 7 and 9 name no row here and pass.
        const bool named = skill->SkillType == kSummonType ? bool(MonsterSummon::Get(first))
                           : skill->SkillType >= 2 && skill->SkillType <= 8 && skill->SkillType != 7
                               ? bool(SkillMissile::Get(first))
                               : true;
        if (!named) {
            faults.Add("Skill {} (type {}) names {}", skill->id, skill->SkillType, first);
        }
    }
    for (const Row<Monster> monster : Monster::All()) {
        // A sprite's skills are monster skills; a unit's are skill groups.
        const bool isUnit = monster->Type == 3 || monster->Type >= 5;
        // Types 3, 5 and above take the group test, while 0, 1, 2 and 4 look each number up as the
        // id of a SkillMonster row. The same number can thus be right for one monster and a fault
        // for another.
        for (const int32_t skill : monster->Skill) {
            if (isUnit ? !IsSkillGroup(skill) : !SkillMonster::Get(skill)) {
                faults.Add("Monster {} names skill {}", monster->id, skill);
            }
        }
    }
    for (const Row<SkillRogueGroup> row : SkillRogueGroup::All()) {
        // The skill type decides which of the two kinds of group the id belongs to: 3, 5 and 7 are
        // passive, any other value means a skill group.
        const bool passive = row->SkillType == 3 || row->SkillType == 5 || row->SkillType == 7;
        if (passive ? !IsPassiveGroup(row->SkillId) : !IsSkillGroup(row->SkillId)) {
            faults.Add("SkillRogueGroup {} names group {}", row->id, row->SkillId);
        }
    }
    for (const Row<SkillMix> mix : SkillMix::All()) {
        // Both ingredients of a mix may be of either kind, with type 0 for a skill group and
        // anything else for a passive one. The result has no type column and must be a skill
        // group.
        const auto exists = [](int32_t group, int32_t type) {
            return type == 0 ? IsSkillGroup(group) : IsPassiveGroup(group);
        };
        if (!IsSkillGroup(mix->MixSkillId) || !exists(mix->MainSkillId, mix->MainSkillType) ||
            !exists(mix->SubSkillId, mix->SubSkillType)) {
            faults.Add("SkillMix {} names a group that is missing", mix->id);
        }
    }
    for (const Row<BattlefieldItem> item : BattlefieldItem::All()) {
        // An empty list reads as 0 instead of being indexed. For types 5, 6, 7 and 9 the count
        // test below faults such a row, whatever the lookup of 0 finds.
        const int32_t first = item->AddPara.empty() ? 0 : item->AddPara[0];
        const bool named = item->AddType == 5   ? bool(SkillEffect::Get(first))
                           : item->AddType == 6 ? bool(Skill::Get(first))
                           : item->AddType == 7 ? bool(SkillBuff::Get(first))
                           : item->AddType == 9 ? bool(Item::Get(first))
                                                : true;
        // Types 5 to 7 take exactly one value and type 9 exactly two. A wrong count is reported by
        // the same line as a missing row, so the id printed may well exist.
        const bool oneValue = item->AddType >= 5 && item->AddType <= 7;
        if (!named || (oneValue && item->AddPara.size() != 1) || (item->AddType == 9 && item->AddPara.size() != 2)) {
            faults.Add("BattlefieldItem {} names {}", item->id, first);
        }
    }
    for (const Row<SkillEffect> effect : SkillEffect::All()) {
        // Type 2 names a passive by the id of its row, so any level will do; it is not held to the
        // group test that IsPassiveGroup makes. Types other than 1, 2, 4 and 5 are not looked up.
        const int32_t value = effect->Value1;
        const bool named = effect->Type == 1                        ? bool(SkillBuff::Get(value))
                           : effect->Type == 2                      ? bool(SkillPassive::Get(value))
                           : effect->Type == 4 || effect->Type == 5 ? bool(Skill::Get(value))
                                                                    : true;
        if (!named) {
            faults.Add("SkillEffect {} names {}", effect->id, value);
        }
    }
    for (const Row<MapsEvent> event : MapsEvent::All()) {
        for (const int32_t prize : event->EffectValue) {
            // The values are item ids only when the completion effect is 1; under any other effect
            // they pass unread.
            if (event->CompleteEffect == 1 && !BattlefieldItem::Get(prize)) {
                faults.Add("MapsEvent {} gives item {}", event->id, prize);
            }
        }
    }
    for (const Row<MainMaps> stage : MainMaps::All()) {
        // A FirstMaps of 0 means that the stage has no separate first map. MapsId has no such
        // exception.
        if (!Maps::Get(stage->MapsId) || (stage->FirstMaps != 0 && !Maps::Get(stage->FirstMaps))) {
            faults.Add("MainMaps {} has no map", stage->id);
        }
    }
    // The battle window shows its first guides on one map only: the first stage's very first.
    if (const Row<MainMaps> first = MainMaps::Get(Global::GetIntValue("MainStart"));
        !first || first->FirstMaps != TansyGame::BattleGuides::kGuidedMap) {
        // Also reported when MainStart names no stage, since the missing row is tested before its
        // map is read.
        faults.Add("the first stage is not first fought on the guided map {}", TansyGame::BattleGuides::kGuidedMap);
    }
    // A weapon is known by slot 1. The row is tested first, so a setting that names no equipment
    // is a fault and not a null access.
    if (const Row<Equip> weapon = Equip::Get(Global::GetIntValue("NoWeaponDefault")); !weapon || weapon->Slot != 1) {
        faults.Add("the default weapon is not a weapon");
    }
    EXPECT_EQ(faults.lines(), "");
}

// Checks the number of cells in each skill's lists against its type, then follows the levels of
// every group found on the way. The ids within the cells are the business of the test above.
TEST_F(SampleBattleTables, SkillRowsHoldWhatTheirTypeReads)
{
    // [skill_para, cool_down] counts by skill type; -1: any.
    constexpr std::pair<int32_t, int32_t> kCounts[] = {{-1, -1}, {2, -1}, {3, 3}, {4, 2}, {1, -1},
                                                       {3, -1},  {1, -1}, {2, 1}, {6, 3}, {2, -1}};
    // Indexed by target type: 0 takes no value, 1 and 2 take five, 3 takes two.
    constexpr std::pair<size_t, size_t> kTargetCounts[] = {{0, 0}, {5, 5}, {5, 5}, {2, 2}};
    Faults faults;
    std::set<int32_t> groups;
    for (const Row<Skill> skill : Skill::All()) {
        const int32_t type = skill->SkillType;
        // The range test must come before the table is indexed: kCounts has entries 0 to 9, and
        // entry 0 only fills the place of a type that does not exist. A row refused here skips the
        // remaining checks and does not enter its group.
        if (type < 1 || type > 9) {
            faults.Add("Skill {} has type {}", skill->id, type);
            continue;
        }
        // Type 8, for instance, reads {6, 3}: six values and three cool-downs. Type 1 reads {2,
        // -1}: two values and any number of cool-downs, as the negative count turns the second
        // comparison off.
        const auto [params, coolDowns] = kCounts[type];
        if (int32_t(skill->SkillPara.size()) != params ||
            (coolDowns >= 0 && int32_t(skill->CoolDown.size()) != coolDowns)) {
            faults.Add("Skill {} of type {} has {} values and {} cool-downs", skill->id, type, skill->SkillPara.size(),
                       skill->CoolDown.size());
        }
        const int32_t target = skill->TargetType;
        // The two range tests short-circuit, so kTargetCounts is indexed by 0 to 3 only.
        if (target < 0 || target > 3 || skill->TargetPara.size() != kTargetCounts[target].first) {
            faults.Add("Skill {} aims by {} with {} values", skill->id, target, skill->TargetPara.size());
        }
        // An area, a summon and a lasting strike fire once at each aim that their search finds, and a search for no
        // target finds none: such a skill, taken in a battle, would never strike.
        if ((type == 1 || type == 6 || type == 7) && skill->TargerNum < 1) {
            faults.Add("Skill {} of type {} aims at no target", skill->id, type);
        }
        // Rows without a group have no levels to follow. The set keeps each group once, however
        // many rows name it.
        if (skill->GroupId > 0) {
            groups.insert(skill->GroupId);
        }
    }
    // Levels climb one by one along next_id, within the group.
    for (const int32_t group : groups) {
        for (const Row<Skill> level : Skill::GetListByGroupId(group)) {
            const Row<Skill> next = Skill::Get(level->NextId);
            // A next id of 0 or below ends the climb. Otherwise a row of level 2 must lead to a
            // row of level 3 in the same group; a missing row, a skipped level or another group is
            // a fault.
            if (level->NextId > 0 && (!next || next->GroupId != group || next->Lv != level->Lv + 1)) {
                faults.Add("Skill {} leads to {}", level->id, level->NextId);
            }
        }
    }
    EXPECT_EQ(faults.lines(), "");
}

TEST_F(SampleBattleTables, EveryOrbitingMissileHasATimeLimit)
{
    // An orbit is placed about its caster and flies no distance, so only a time limit (missile_life 0, for missile_long
    // ms) ends it; without one, every cast would add to the orbits for the rest of the battle.
    constexpr int32_t kOrbit = 5;
    Faults faults;
    for (const Row<Skill> skill : Skill::All()) {
        // For an orbit the first value is the missile's id, so an empty list has nothing to look
        // up.
        if (skill->SkillType != kOrbit || skill->SkillPara.empty()) {
            continue;
        }
        const Row<SkillMissile> missile = SkillMissile::Get(skill->SkillPara[0]);
        // A missile that does not exist is reported by EveryIdThatARowNamesExists, so only a row
        // that was found is judged here.
        if (missile && (missile->MissileLife != 0 || missile->MissileLong <= 0)) {
            faults.Add("Skill {} orbits missile {}, which has no time limit", skill->id, missile->id);
        }
    }
    EXPECT_EQ(faults.lines(), "");
}

// Walks every map with its time-line and looks for what the fight needs: monsters with health,
// times that the clock can hit, and a way to end.
TEST_F(SampleBattleTables, EveryStageStartsSpawnsAndEnds)
{
    Faults faults;
    // A war game's waves end by their kills, and an arena fight by its time; every other battle by a boss.
    constexpr int32_t kWarGame = 6;
    constexpr int32_t kArena = 10;
    for (const Row<Maps> map : Maps::All()) {
        const List<Row<MapsTimeline>>& rows = MapsTimeline::GetListByGroupId(map->TimelineGroup);
        // An arena map may have an empty time-line, but its MonsterHp must be above zero like that
        // of any other map.
        if (map->MonsterHp <= 0 || (rows.empty() && map->Type != kArena)) {
            faults.Add("Maps {} has no monsters to fight", map->id);
        }
        bool ends = false;
        for (const Row<MapsTimeline> row : rows) {
            // The clock moves in steps of 100 ms from 100.
            if (row->TimeStart < 100 || row->TimeStart % 100 != 0 || row->TimeEnd % 100 != 0 ||
                row->TimeCut % 100 != 0) {
                // A start of 0 comes before the first step, and 1250 falls between two. An end or
                // a cut of 0 passes, since only the start has a lower bound.
                faults.Add("MapsTimeline {} is off the clock's steps", row->id);
            }
            // Indexed by the way of placing: 0 takes four values, 1 takes two, 2 takes one and 3
            // takes two. The range test runs first and keeps the index valid.
            constexpr size_t kValues[] = {4, 2, 1, 2};
            if (row->Summon < 0 || row->Summon > 3 || row->SummonValue.size() != kValues[row->Summon]) {
                faults.Add("MapsTimeline {} places its monsters by {} with {} values", row->id, row->Summon,
                           row->SummonValue.size());
            }
            // Only a row placed by way 0, marked as the end and with an end time after its start
            // counts as the boss.
            if (row->Summon == 0 && row->IfEnd == 1 && row->TimeEnd > row->TimeStart) {
                ends = true;
                // The battle's clock counts down to the boss.
                if (map->ShowTime * 1000 != row->TimeStart) {
                    // ShowTime is in seconds and TimeStart in milliseconds: 300 matches 300000.
                    // Each boss row is held to the map's one ShowTime, so two bosses on one map
                    // must come at the same moment.
                    faults.Add("Maps {} counts down {} s to a boss that comes at {} ms", map->id, map->ShowTime,
                               row->TimeStart);
                }
            }
        }
        if (!ends && map->Type != kWarGame && map->Type != kArena) {
            faults.Add("Maps {} has no boss whose death wins", map->id);
        }
    }
    for (const Row<BattlefieldItem> item : BattlefieldItem::All()) {
        // Every pickup needs a lifetime above zero, whichever map uses it.
        if (item->Time <= 0) {
            faults.Add("BattlefieldItem {} never vanishes", item->id);
        }
    }
    // A limit of (0, 0) and a number of 0 are taken as a setting that is not there.
    if (Global::GetPlayerScaleLimit() == std::pair(0, 0) || Global::GetMaxHitVfxNum() == 0) {
        faults.Add("Global lacks RoleScaleLimit or battlevfx_maxnum");
    }
    // The row must exist before its cost is read, and reaching it must cost more than nothing.
    if (!RoleComexp::Get(2) || RoleComexp::Get(2)->ExpNeed <= 0) {
        faults.Add("RoleComexp has no second level");
    }
    EXPECT_EQ(faults.lines(), "");
}

// Multiplies the three factors of a kill's score for every time-line row of every map; one factor
// of zero makes the whole score zero.
TEST_F(SampleBattleTables, EveryKillOfAStageScores)
{
    Faults faults;
    // An event's guardian scores through its event. A time-line row's cells that are left empty take the schema's
    // defaults, a score level of 100 among them.
    for (const Row<Maps> map : Maps::All()) {
        for (const Row<MapsTimeline> row : MapsTimeline::GetListByGroupId(map->TimelineGroup)) {
            const Row<MonsterProp> prop = MonsterProp::Get(row->MonsterBase);
            // Only the first monster of the row decides, and only type 5 is exempt. A row with no
            // monster or an unknown one is no guardian and has to score.
            const bool guardian = !row->MonsterId.empty() && Monster::Get(row->MonsterId[0]) &&
                                  Monster::Get(row->MonsterId[0])->Type == 5;
            // The score level is a percentage: 10 x 2 x 100 / 100 gives 20. A row whose
            // MonsterBase finds no property row is a fault too, and is printed with a multiplier
            // of 0.
            if (!guardian && (!prop || map->MonsterScore * prop->ScoreMul * row->ScoreLevel / 100 <= 0)) {
                faults.Add("Maps {}: a kill of MapsTimeline {} scores nothing ({} x {} x {}%)", map->id, row->id,
                           map->MonsterScore, prop ? prop->ScoreMul : 0, row->ScoreLevel);
            }
        }
    }
    EXPECT_EQ(faults.lines(), "");
}

TEST_F(SampleBattleTables, EveryArenaRobotHasTheStrengthAndSpeedItFightsWith)
{
    // The rival's properties are replaced by its row's: without hit points, attack and speed there it stands still and
    // its strength is gone.
    Faults faults;
    for (const Row<ArenaRobot> robot : ArenaRobot::All()) {
        std::set<int32_t> given;
        for (const auto prop : robot->RobotProp) {
            // Only a complete pair with a value above zero counts as given, so {102, 0} is
            // reported as lacking just like a pair that is absent.
            if (prop.Length() == 2 && prop[1] > 0) {
                given.insert(prop[0]);
            }
        }
        // Each number that is missing gets its own line, so a robot without properties is listed
        // three times.
        for (const int32_t needed : {102, 103, 105}) {
            if (!given.contains(needed)) {
                faults.Add("robot {} lacks property {}", robot->id, needed);
            }
        }
    }
    EXPECT_EQ(faults.lines(), "");
}

TEST_F(SampleBattleTables, EveryArenaRobotShowsThePowerThatItsPropertiesWeighAsAPlayersDo)
{
    // The ranking sets a robot's power beside the players', whose power weighs their properties by the battle's
    // property table: a robot's is to be read on the same scale, and a higher place is held by no weaker robot.
    Faults faults;
    std::vector<Row<ArenaRobot>> ladder;
    for (const Row<ArenaRobot> robot : ArenaRobot::All()) {
        // The sum is kept in 64 bits and each factor is widened before the product, so large
        // properties cannot overflow on the way.
        int64_t weighed = 0;
        for (const auto prop : robot->RobotProp) {
            // A property without a row in the table weighs nothing. With a weight of 2, the pair
            // {102, 1000} adds 2000.
            const Row<BattleProp> weight = prop.Length() == 2 ? BattleProp::Get(prop[0]) : nullptr;
            if (weight && prop[1] > 0) {
                weighed += static_cast<int64_t>(prop[1]) * weight->BattlePower;
            }
        }
        if (robot->RobotPower != weighed) {
            faults.Add("robot {} shows {} where its properties weigh {}", robot->id, robot->RobotPower, weighed);
        }
        ladder.push_back(robot);
    }
    // Within a group the smaller RankMin is the higher place, so the ladder runs from the top
    // down. Rows with equal keys keep the table's order.
    std::ranges::stable_sort(ladder, [](const auto& a, const auto& b) {
        return std::pair(a->GroupId, a->RankMin) < std::pair(b->GroupId, b->RankMin);
    });
    for (size_t i = 1; i < ladder.size(); ++i) {
        // Comparing neighbours is enough, as the order carries over from one pair to the next.
        // Equal power is allowed, and the first robot of a new group is not compared with the last
        // of the one before.
        if (ladder[i]->GroupId == ladder[i - 1]->GroupId && ladder[i]->RobotPower > ladder[i - 1]->RobotPower) {
            faults.Add("robot {} below robot {} is the stronger", ladder[i]->id, ladder[i - 1]->id);
        }
    }
    EXPECT_EQ(faults.lines(), "");
}

// Guards the breadth of the sample content instead of single rows: taking out the last skill of
// some type, for example, fails here although all remaining rows are valid.
TEST_F(SampleBattleTables, TheContentCoversWhatTheGameOffers)
{
    std::set<int32_t> skillTypes;
    std::set<int32_t> flightPaths;
    std::set<int32_t> monsterTypes;
    std::set<int32_t> pickups;
    int32_t activeGroups = 0;
    for (const Row<Skill> skill : Skill::All()) {
        skillTypes.insert(skill->SkillType);
        // Only groups that reach level 5 are counted, by their row of that level; a shorter group
        // adds nothing.
        if (skill->Lv == 5) {
            ++activeGroups;
        }
        // Skills that yield no missile row add no flight path.
        if (const Row<SkillMissile> missile = skill->GetMissileCfg()) {
            flightPaths.insert(missile->MissileType);
        }
    }
    int32_t ranged = 0;
    for (const Row<Monster> monster : Monster::All()) {
        monsterTypes.insert(monster->Type);
        // A monster of type 0 counts as ranged when it has a skill at all.
        ranged += monster->Type == 0 && !monster->Skill.empty() ? 1 : 0;
    }
    for (const Row<BattlefieldItem> item : BattlefieldItem::All()) {
        pickups.insert(item->AddType);
    }
    int32_t passiveGroups = 0;
    for (const Row<SkillPassive> passive : SkillPassive::All()) {
        passiveGroups += passive->Lv == 5 ? 1 : 0;
    }
    // Equality works both ways: a missing type fails, and so does a new one, which has to be added
    // here. The counts below are only lower bounds, so content may grow.
    EXPECT_EQ(skillTypes, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(flightPaths, (std::set<int32_t>{0, 1, 2}));
    EXPECT_GE(activeGroups, 8);
    EXPECT_GE(passiveGroups, 6);
    EXPECT_GE(int32_t(SkillMix::All().size()), 2);
    EXPECT_GE(ranged, 2);
    EXPECT_TRUE(monsterTypes.contains(1) && monsterTypes.contains(2) && monsterTypes.contains(3) &&
                monsterTypes.contains(5));
    EXPECT_TRUE(pickups.contains(1) && pickups.contains(3) && pickups.contains(5) && pickups.contains(6) &&
                pickups.contains(7));
    // The order of the terms matters: the role must exist and its list hold an entry before the
    // first entry is looked up.
    EXPECT_TRUE(Role::Get(201) && !Role::Get(201)->FollowAi.empty() && BattleAi::Get(Role::Get(201)->FollowAi[0]));
}

} // namespace
} // namespace DBConfig

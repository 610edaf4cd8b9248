#include "devserver/wire/PetWire.h"
#include "devserver/wire/RoleWire.h"
#include "engine/core/Random.h"
#include "engine/entities/Entity.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleResult.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/units/skills/SkillHelper.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

using Numbers = std::vector<int32_t>;

class FakeSkill final : public ISkill {
public:
    FakeSkill(int32_t group, int32_t level, int32_t maxLevel) : m_group(group), m_level(level), m_max(maxLevel) {}

    int32_t id() const override { return m_group * 100 + m_level; }
    int32_t group() const override { return m_group; }
    int32_t level() const override { return m_level; }
    Engine::Entity hostEntity() const override { return {}; }
    void LevelUp() override { ++m_level; }
    void SetLevel(int32_t level) override { m_level = level; }
    bool IsMaxLevel() const override { return m_level >= m_max; }
    int32_t GetHowManyLevelToMax() const override { return m_max - m_level; }
    void Tick(float) override {}
    void Init(int32_t level) override { m_level = level; }
    void UnInit() override {}
    int32_t GetProps(SkillProps&) override { return 0; }
    void UpdateProp(int32_t, float, float) override {}
    bool isMainSlotSkill() const override { return false; }
    void SetEnable(bool) override {}
    bool isEnable() const override { return true; }

private:
    int32_t m_group;
    int32_t m_level;
    int32_t m_max;
};

struct FakeHero final : SkillPoolHero {
    int32_t heroLevel = 5;
    int32_t weaponGroup = 0;
    OrvenKit::List<Engine::Shared<ISkill>> skills;
    std::vector<std::string> calls;

    void Own(int32_t group, int32_t level, int32_t maxLevel = 5)
    {
        skills.Add(Engine::MakeShared<FakeSkill>(group, level, maxLevel));
    }
    int32_t level() const override { return heroLevel; }
    void GetSkillList(OrvenKit::List<Engine::Shared<ISkill>>& all) const override { all = skills; }
    Engine::Shared<ISkill> AddSkill(int32_t group, SkillUseType kind, int32_t level, bool levelUp) override
    {
        calls.push_back(fmt::format("add {} as {} at {}{}", group, int32_t(kind), level, levelUp ? " or up" : ""));
        return nullptr;
    }
    void DelSkill(int32_t group, bool) override { calls.push_back(fmt::format("del {}", group)); }
    int32_t GetMainSkillGroupID() const override { return weaponGroup; }
    void ReplaceMainWeaponSkill(int32_t group, bool) override { calls.push_back(fmt::format("weapon {}", group)); }
    void CheckLevelUp() override { calls.push_back("check level-up"); }
};

struct FakeBattle final : SkillPoolBattle {
    FakeHero hero;
    BattleUIStatus status = BattleUIStatus::Normal;
    std::vector<std::string> calls;

    int32_t mapId() const override { return 1; }
    int32_t weapon = 0;
    int32_t mainWeaponId() const override { return weapon; }
    BattleUIStatus curStatus() const override { return status; }
    void SetCurStatus(BattleUIStatus value) override { status = value; }
    void SetStartUpLevel(int32_t level) override { calls.push_back(fmt::format("start-up level {}", level)); }
    void Pause() override { calls.push_back("pause"); }
    bool ended = false;
    bool hasEnded() const override { return ended; }
    /// A battle without its hero, as one that has not yet spawned it.
    bool heroless = false;
    SkillPoolHero* player() override { return heroless ? nullptr : &hero; }
    void ShowSkillChoice(const OrvenKit::List<int32_t>& groups) override
    {
        calls.push_back(fmt::format("choice of {}", groups.Count()));
    }
    void ShowSkillBox(const OrvenKit::List<Row<DBConfig::SkillRogueGroup>>&, const OrvenKit::List<int32_t>&,
                      const OrvenKit::List<int32_t>& shown) override
    {
        calls.push_back(fmt::format("box of {}", shown.Count()));
    }
};

// Rogue group 1: actives 10 to 17, passive 20, and super skill 90 made of 10 at level 2 (used up) and passive 20.
// Group 0 is the filler offer, and group 2 draws a 0. Group 3 holds the passives 30 to 36, the last weighing most.
// Group 4 holds actives 50 and 51, passive 60, and the super skills 92 and 93 that 50 and 51 at level 2 make with it.
// Groups 5 and 6 are for the weights alone. Group 7 holds actives 14 and 15, and the super skill 94 that uses up both,
// 14 at level 2 and 15 at 1. Box 7 reveals 1 skill by its weights, box 8 always 5. Skill 2001 is the first level of
// passive 20 and skill 1002 the second of active 10; effects 1 and 2 grant them to the hero.
const Testing::InlineTables kTables{
    {"Maps", "id,rogue_group\n1,1"},
    {"Global", "id,clint_value_1\nRoguePassiveLevel,3"},
    {"SkillRogueGroup", "id,rogue_group_id,skill_id,skill_type,weight\n"
                        "1,1,10,2,10\n2,1,11,2,10\n3,1,12,2,10\n4,1,13,2,10\n5,1,14,2,10\n6,1,15,2,10\n"
                        "7,1,16,2,10\n8,1,17,2,10\n9,1,20,3,10\n10,1,90,0,10\n11,0,70,2,1\n12,0,71,2,1\n13,2,0,2,10\n"
                        "21,5,1,2,1\n22,5,2,2,0\n23,5,3,2,3\n24,6,4,2,1\n25,6,5,0,1\n26,6,6,0,1\n"
                        "30,3,30,3,1\n31,3,31,3,1\n32,3,32,3,1\n33,3,33,3,1\n34,3,34,3,1\n35,3,35,3,1\n36,3,36,3,5\n"
                        "50,4,50,2,1\n51,4,51,2,1\n60,4,60,3,1\n92,4,92,0,1\n93,4,93,0,1\n"
                        "94,7,94,0,1\n95,7,14,2,1\n96,7,15,2,1"},
    {"SkillMix", "id,mix_skill_id,main_skill_id,main_skill_type,main_skill_lv,main_skill_del,"
                 "sub_skill_id,sub_skill_type,sub_skill_lv,sub_skill_del\n1,90,10,0,2,1,20,1,1,0\n"
                 "2,92,50,0,2,1,60,1,1,0\n3,93,51,0,2,1,60,1,1,0\n4,94,14,0,2,1,15,0,1,1"},
    {"BattlefieldItem", "id,add_para\n7,5 0 0\n8,0 0 5"},
    {"Skill", "id,group_id,lv\n2001,20,1\n1002,10,2"},
    {"SkillEffect", "id,target_type,type,value_1,value_2,value_3\n1,1,5,2001,0,0\n2,1,5,1002,0,0"},
};

class SkillPool : public Testing::KitTest {
protected:
    SkillPool()
    {
        Testing::LoadTables(kTables);
        battle = Engine::MakeShared<FakeBattle>();
        pool().SetBattle(battle);
        pool().Init();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        pool().UnInit();
        KitTest::TearDown();
    }

    static SkillHelper& pool() { return SkillHelper::sharedInstance(); }
    static Numbers Offer(int32_t count)
    {
        const OrvenKit::List<int32_t>& offer = pool().RandomBattleSkill(count);
        return Numbers(offer.begin(), offer.end());
    }
    FakeHero& hero() { return battle->hero; }

    Engine::Shared<FakeBattle> battle;
};

bool Holds(const Numbers& numbers, int32_t n)
{
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

TEST_F(SkillPool, TheBattlesRecordListsTheHerosActiveAndPassiveGroupsApartInTheOrderHeld)
{
    hero().Own(11, 1);
    hero().Own(20, 1);
    hero().Own(10, 2);
    hero().Own(99, 1);
    BattleResult::Record record;
    pool().RecordOwnedSkills(record);
    EXPECT_EQ(Numbers(record.skillGroups.begin(), record.skillGroups.end()), (Numbers{11, 10}))
        << "99 is no skill of the map's pool";
    EXPECT_EQ(Numbers(record.passiveSkillGroups.begin(), record.passiveSkillGroups.end()), Numbers{20});
}

TEST_F(SkillPool, TheEndOfABattleLetsGoOfEverySkillTheHeroHeld)
{
    hero().Own(11, 1);
    hero().Own(20, 1);
    Offer(3);
    ASSERT_TRUE(pool().GetOwnerSkilEntityByGroup(11));
    ASSERT_TRUE(pool().GetOwnerSkilEntityByGroup(20));
    pool().UnInit();
    EXPECT_FALSE(pool().GetOwnerSkilEntityByGroup(11));
    EXPECT_FALSE(pool().GetOwnerSkilEntityByGroup(20)) << "its passives as well";
}

TEST_F(SkillPool, PicksByRunningWeightTotalsAfterOneXorshiftStep)
{
    // Weights 1, 0 and 3: totals 1, 1, 4. r = (x * 4) >> 32 is 0 to 3; the first total at least r wins, so r 0 or 1
    // picks the first row, 2 or 3 the third, and the row of weight 0 never.
    const SkillHelper::Pool& rows = DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(5);
    const SkillHelper::PoolRows weighted = rows.Values();
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Engine::Random::Global().Seed(seed);
        uint32_t x = static_cast<uint32_t>(Engine::Random(seed).Range(0, 2147483647));
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const uint64_t r = (uint64_t{x} * 4) >> 32;
        EXPECT_EQ(SkillHelper::GetSkillIndexFromRandomPool(weighted), r <= 1 ? 0 : 2);
    }
    // One row needs no draw; the first super skill wins at once.
    EXPECT_EQ(SkillHelper::GetSkillIndexFromRandomPool({weighted[2]}), 0);
    EXPECT_EQ(
        SkillHelper::GetSkillIndexFromRandomPool(DBConfig::SkillRogueGroup::GetSkillRogueGroupByRogueGroup(6).Values()),
        1);
}

TEST_F(SkillPool, OffersDistinctSkillsAndPassivesOnlyAboveTheirLevel)
{
    hero().heroLevel = 3;
    for (int32_t round = 0; round < 20; ++round) {
        const Numbers offer = Offer(3);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_NE(offer[0], offer[1]);
        EXPECT_NE(offer[1], offer[2]);
        EXPECT_NE(offer[0], offer[2]);
        EXPECT_FALSE(Holds(offer, 20)) << "the hero is not above level 3";
        EXPECT_FALSE(Holds(offer, 90)) << "nothing to mix";
    }
    hero().heroLevel = 4;
    bool passiveSeen = false;
    for (int32_t round = 0; round < 40 && !passiveSeen; ++round) {
        passiveSeen = Holds(Offer(9), 20);
    }
    EXPECT_TRUE(passiveSeen);
}

TEST_F(SkillPool, AFullHandOfPassivesOffersOnlyThoseHeld)
{
    // Six passives are a full hand: a seventh, 36, comes only while one of them is missing.
    pool().SetSkillRogueGroup(3);
    pool().ResetSkillPool();
    for (const Numbers& held : {Numbers{30, 31, 32, 33, 34, 35}, Numbers{30, 31, 32, 33, 34}}) {
        SCOPED_TRACE(held.size());
        hero().skills.Clear();
        for (const int32_t group : held) {
            hero().Own(group, 1);
        }
        bool seen = false;
        for (int32_t round = 0; round < 40 && !seen; ++round) {
            seen = Holds(Offer(3), 36);
        }
        EXPECT_EQ(seen, held.size() < 6);
    }
}

TEST_F(SkillPool, ABoxDrawsEachSuperSkillThatCanBeMixedOnceAndFirst)
{
    pool().SetSkillRogueGroup(4);
    pool().ResetSkillPool();
    hero().Own(50, 2);
    hero().Own(51, 2);
    hero().Own(60, 1);
    OrvenKit::List<Row<DBConfig::SkillRogueGroup>> rows;
    OrvenKit::List<int32_t> indexes;
    for (int32_t round = 0; round < 10; ++round) {
        const Engine::Shared<OrvenKit::List<int32_t>> shown = pool().GetBattleBoxSkill(rows, indexes, 8);
        ASSERT_TRUE(shown);
        const Numbers groups(shown->begin(), shown->end());
        ASSERT_GE(groups.size(), 3u);
        EXPECT_EQ((Numbers{std::min(groups[0], groups[1]), std::max(groups[0], groups[1])}), (Numbers{92, 93}));
        EXPECT_EQ(std::ranges::count(groups, 92) + std::ranges::count(groups, 93), 2);
    }
}

TEST_F(SkillPool, AMixableSuperSkillComesFirstAndHidesWhatItUsesUp)
{
    for (int32_t group = 10; group < 16; ++group) {
        hero().Own(group, 2);
    }
    hero().Own(20, 1);
    const Numbers offer = Offer(3);
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(offer[0], 90);
    // Six actives are held: no new one (16, 17) is offered, and 10 is to be used up.
    for (const int32_t group : offer) {
        EXPECT_TRUE(group == 90 || (group >= 11 && group <= 15) || group == 20) << group;
    }

    // Once the super skill is held, neither it nor the ingredient it used up comes again.
    hero().Own(90, 1);
    for (int32_t round = 0; round < 20; ++round) {
        const Numbers again = Offer(3);
        EXPECT_FALSE(Holds(again, 90));
        EXPECT_FALSE(Holds(again, 10));
    }
}

TEST_F(SkillPool, AHeldSuperSkillKeepsBackEachIngredientItUsedUpAndOffersTheOthers)
{
    struct Case {
        int32_t rogueGroup, super;
        Numbers usedUp;
        /// An ingredient that the recipe leaves, offered still; 0 for none.
        int32_t kept;
    };
    for (const Case& c : {Case{1, 90, {10}, 20}, Case{7, 94, {14, 15}, 0}}) {
        SCOPED_TRACE(c.super);
        pool().SetSkillRogueGroup(c.rogueGroup);
        pool().ResetSkillPool();
        hero().skills.Clear();
        hero().Own(c.super, 1);
        bool keptOffered = false;
        for (int32_t round = 0; round < 20; ++round) {
            const Numbers offer = Offer(3);
            EXPECT_FALSE(Holds(offer, c.super));
            for (const int32_t group : c.usedUp) {
                EXPECT_FALSE(Holds(offer, group)) << group;
            }
            keptOffered = keptOffered || Holds(offer, c.kept);
        }
        EXPECT_EQ(keptOffered, c.kept != 0);
    }
}

TEST_F(SkillPool, NothingLeftOffersNothingButADrawnZeroTurnsToTheFiller)
{
    for (int32_t group : {10, 11, 12, 13, 14, 15}) {
        hero().Own(group, 5);
    }
    hero().Own(20, 5);
    hero().Own(90, 5);
    hero().heroLevel = 10;
    EXPECT_TRUE(Offer(3).empty());
    EXPECT_FALSE(pool().isAllSkillMax());

    pool().SetSkillRogueGroup(2);
    pool().ResetSkillPool();
    EXPECT_EQ(Offer(3), (Numbers{70, 71}));
    EXPECT_TRUE(pool().isAllSkillMax());
    EXPECT_EQ(Offer(3), (Numbers{70, 71})) << "for the rest of the battle";
}

TEST_F(SkillPool, BoxSizesFollowTheirWeightBands)
{
    struct Case {
        int32_t drawn, skillNum, maxShown, index;
    };
    for (const Case c : {Case{0, 0, 1, 0}, Case{1, 1, 1, 0}, Case{2, 1, 1, 0}, Case{3, 2, 3, 1}, Case{4, 2, 3, 1},
                         Case{5, 3, 5, 2}, Case{9, 3, 5, 2}}) {
        SCOPED_TRACE(c.drawn);
        OrvenKit::List<int32_t> drawn;
        for (int32_t i = 0; i < c.drawn; ++i) {
            drawn.Add(i);
        }
        EXPECT_EQ(SkillHelper::GetSkillNum(drawn), c.skillNum);
        EXPECT_EQ(SkillHelper::GetSkillRandomIndex(c.maxShown), c.index);
    }
    // Weights 5, 0, 0: the bands of 3 and 5 are [5, 5], which a draw in [0, 5) never reaches. Weights 0, 0, 5: a draw
    // of 0 lies in the band of 3, [0, 0], and 1 to 4 in that of 5, [0, 5].
    for (int32_t round = 0; round < 30; ++round) {
        EXPECT_EQ(SkillHelper::RandmonBoxSkillNum(3, 7), 1);
        EXPECT_EQ(SkillHelper::RandmonBoxSkillNum(1, 8), 1) << "only the first weight counts";
        const int32_t shown = SkillHelper::RandmonBoxSkillNum(3, 8);
        EXPECT_TRUE(shown == 3 || shown == 5) << shown;
    }
}

TEST_F(SkillPool, ABoxDrawsOnlyWhatTheHeroCanRaise)
{
    hero().Own(11, 4);
    hero().Own(12, 1, 1);
    OrvenKit::List<Row<DBConfig::SkillRogueGroup>> rows;
    OrvenKit::List<int32_t> indexes;
    // 11 has one level left and 12 none; the super skill cannot be mixed. One skill is shown.
    const Engine::Shared<OrvenKit::List<int32_t>> shown = pool().GetBattleBoxSkill(rows, indexes, 8);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Numbers(shown->begin(), shown->end()), (Numbers{11}));
    EXPECT_EQ(indexes.Count(), 1);

    hero().skills.Clear();
    EXPECT_FALSE(pool().GetBattleBoxSkill(rows, indexes, 8));
}

TEST_F(SkillPool, WindowsThatArriveWhileOneIsOpenWaitTheirTurn)
{
    // 11 has four levels left: the box draws it four times, and with 3 or 4 drawn, weights 0 and 0 show 3.
    hero().Own(11, 1);
    battle->status = BattleUIStatus::RandomSkill;
    Sig().Battle.LevelUp.Raise();
    Sig().Battle.GetBattleBox.Raise(8);
    EXPECT_TRUE(battle->calls.empty());

    battle->status = BattleUIStatus::Normal;
    pool().CheckBattleStatus();
    EXPECT_EQ(battle->calls, (std::vector<std::string>{"choice of 3"}));
    EXPECT_EQ(battle->status, BattleUIStatus::RandomSkill);

    battle->status = BattleUIStatus::Normal;
    pool().CheckBattleStatus();
    EXPECT_EQ(battle->calls, (std::vector<std::string>{"choice of 3", "pause", "box of 3"}));
    EXPECT_EQ(battle->status, BattleUIStatus::OpenSkillBox);

    battle->status = BattleUIStatus::Normal;
    pool().CheckBattleStatus();
    EXPECT_EQ(battle->calls.back(), "start-up level 0");
    EXPECT_EQ(hero().calls, (std::vector<std::string>{"check level-up"}));

    pool().isSkipSkillLvUp = true;
    Sig().Battle.LevelUp.Raise();
    EXPECT_EQ(battle->calls.back(), "start-up level 0");
}

TEST_F(SkillPool, NothingOpensOnceTheBattleHasEnded)
{
    hero().Own(11, 1);
    battle->status = BattleUIStatus::RandomSkill;
    Sig().Battle.GetBattleBox.Raise(8);
    // The battle ends while a window is open; it closes, and the box that waited would come up over the result.
    battle->ended = true;
    battle->status = BattleUIStatus::Normal;
    pool().CheckBattleStatus();
    Sig().Battle.GetBattleBox.Raise(8);
    Sig().Battle.LevelUp.Raise();
    EXPECT_TRUE(battle->calls.empty());
    EXPECT_TRUE(hero().calls.empty());
    EXPECT_EQ(battle->status, BattleUIStatus::Normal);
}

TEST_F(SkillPool, ASuperSkillThatUsesUpTheWeaponTakesItsPlace)
{
    hero().Own(10, 2);
    hero().Own(20, 1);
    hero().weaponGroup = 10;
    pool().AddSkill(90);
    EXPECT_EQ(hero().calls, (std::vector<std::string>{"weapon 90"}));

    hero().calls.clear();
    hero().weaponGroup = 1;
    pool().AddSkill(90);
    pool().AddSkill(20);
    pool().AddSkill(99);
    EXPECT_EQ(hero().calls, (std::vector<std::string>{"del 10", "add 90 as 2 at 1 or up", "add 20 as 3 at 1 or up"}));
}

TEST_F(SkillPool, AnEffectThatGrantsAPoolSkillGivesTheHeroItsGroupOnceForEachTimeItCame)
{
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    game.Init();
    const Engine::Entity player = game.world().Create(ECS::PlayerAuth{});
    EffectUtility::DoEffect(player, player, 1, Engine::Entity{}, false, 2);
    EffectUtility::DoEffect(player, player, 2, Engine::Entity{}, false, 1);
    game.UnInit();
    EXPECT_EQ(hero().calls,
              (std::vector<std::string>{"add 20 as 3 at 1 or up", "add 20 as 3 at 1 or up", "add 10 as 2 at 1 or up"}));
}

TEST_F(SkillPool, ASuperSkillWhoseUsedUpSecondSkillIsTheWeaponTakesTheWeaponsPlace)
{
    pool().SetSkillRogueGroup(7);
    pool().ResetSkillPool();
    hero().Own(14, 2);
    hero().Own(15, 1);
    struct Case {
        int32_t weapon;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{15, {"del 14", "weapon 94"}}, Case{1, {"del 14", "del 15", "add 94 as 2 at 1 or up"}}}) {
        SCOPED_TRACE(c.weapon);
        hero().calls.clear();
        hero().weaponGroup = c.weapon;
        pool().AddSkill(94);
        EXPECT_EQ(hero().calls, c.calls);
    }
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

// Pet 7 fights at breakthrough 2, whose row gives skill 50; pet 8 does not fight, and its row gives 51. No partner is
// unlocked and no master is set, so neither 60 nor 61 enters the pool. 52 to 54 are pets' skills that no pet of the
// line-up gives, as a hero may hold from before. Once leader 2 leads with both its slots at level 1, it gives the
// active 61 and the passive 63, and not 65, which its second slot gives at level 2; partner 10, once the server
// unlocks it, gives the active 60 and the passive 64, and the locked partner 11 gives 66. Passives come from the
// hero's first level.
class SkillPoolOfTheLineUp : public Testing::ManagerTest {
protected:
    SkillPoolOfTheLineUp()
    {
        Testing::LoadTables({
            {"Global", "id,clint_value_1,clint_value_3\nPetsUnlockLv,,1 0; 20 0; 40 3\nRoguePassiveLevel,0,\n"},
            {"Pets", "id,slot_max,group_lv\n7,0,3\n8,0,3\n"},
            {"PetsBreak", "id,pets_id,brek,base_skill\n702,7,2,50\n801,8,1,51\n"},
            {"SkillRogueGroup",
             "id,rogue_group_id,skill_id,skill_type,weight\n"
             "1,3,50,8,1\n2,3,51,9,1\n3,3,60,6,1\n4,3,61,4,1\n5,3,62,2,1\n"
             "6,3,52,8,1\n7,3,53,9,1\n8,3,54,8,1\n9,3,63,5,1\n10,3,64,7,1\n11,3,65,4,1\n12,3,66,6,1\n"
             "13,3,70,1,1\n14,3,71,1,1"},
            {"Equip", "id,skill\n900,70\n901,0\n"},
            {"LeaderMain", "id,defaultbattle,type\n2,1,1\n"},
            {"LeaderSkill", "id,leader_mainid,index,level,skill\n"
                            "21000,2,1,0,0\n21001,2,1,1,61\n22000,2,2,0,0\n22001,2,2,1,63\n22002,2,2,2,65\n"},
            {"PartnerMain", "id,type,base_skill1,base_skill2\n10,2,60,64\n11,2,66,0\n"},
            {"PartnerLevel", "id,partner_mainid,level\n1001,10,1\n1101,11,1\n"},
        });
        NetPlayer::Create();
        NetMedal::Create();
        NetPet::Create();
        NetRole::Create();
        Receive(DevServer::Wire::G2U_PetInfo{.info = {{7, 1, 2, {}}, {8, 1, 1, {}}}, .upPet = {7}});
    }
    /// Starts the pool of the third rogue group over a fake battle, which it gives back.
    static auto StartPool(SkillHelper& pool)
    {
        auto battle = Engine::MakeShared<FakeBattle>();
        pool.SetBattle(battle);
        pool.Init();
        pool.SetSkillRogueGroup(3);
        pool.ResetSkillPool();
        return battle;
    }
    ~SkillPoolOfTheLineUp() override
    {
        NetRole::Destroy();
        NetPet::Destroy();
        NetMedal::Destroy();
        NetPlayer::Destroy();
    }
};

TEST_F(SkillPoolOfTheLineUp, KeepsOnlyTheSkillsOfTheFightingLineUp)
{
    const OrvenKit::List<int32_t> kept = SkillHelper::sharedInstance().GetValidRogueSkills(3).Keys();
    EXPECT_EQ(Numbers(kept.begin(), kept.end()), (Numbers{50, 62}));
}

// Weapon skills 70 and 71: weapon 900 gives 70, weapon 901 none.
TEST_F(SkillPoolOfTheLineUp, AWeaponsSkillIsOfferedOnlyWhileTheHeroWieldsThatWeapon)
{
    SkillHelper& pool = SkillHelper::sharedInstance();
    const auto battle = StartPool(pool);
    for (const auto& [weapon, expected] :
         {std::pair(0, Numbers{50, 62}), std::pair(900, Numbers{50, 62, 70}), std::pair(901, Numbers{50, 62})}) {
        SCOPED_TRACE(weapon);
        battle->weapon = weapon;
        const OrvenKit::List<int32_t> kept = pool.GetValidRogueSkills(3).Keys();
        EXPECT_EQ(Numbers(kept.begin(), kept.end()), expected);
    }
}

TEST_F(SkillPoolOfTheLineUp, TheLeaderAndTheUnlockedPartnersBringTheirSkillsAsActivesAndPassives)
{
    Receive(DevServer::Wire::G2U_RoleLeaderInfo{.leaderLv = 1, .list = {{2, {{1, 1}, {2, 1}}}}});
    Receive(DevServer::Wire::G2U_RolePartnerInfo{.list = {{.cfgId = 10, .lv = 1}}});
    SkillHelper& pool = SkillHelper::sharedInstance();
    const auto battle = StartPool(pool);
    const OrvenKit::List<int32_t> kept = pool.GetValidRogueSkills(3).Keys();
    EXPECT_EQ(Numbers(kept.begin(), kept.end()), (Numbers{50, 60, 61, 62, 63, 64}));

    // Each is offered as what it is: without a hero there is no level above that of the passives.
    battle->hero.heroLevel = 1;
    for (const bool heroless : {false, true}) {
        SCOPED_TRACE(heroless ? "no hero" : "a hero of level 1");
        battle->heroless = heroless;
        const OrvenKit::List<int32_t>& offer = pool.RandomBattleSkill(9);
        Numbers offered(offer.begin(), offer.end());
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, heroless ? (Numbers{50, 60, 61, 62}) : (Numbers{50, 60, 61, 62, 63, 64}));
    }

    // Picked, the leader's and the partner's come to the hero as its own actives and passives; without a hero, none.
    battle->heroless = false;
    for (const int32_t group : {60, 61, 63, 64}) {
        pool.AddSkill(group);
    }
    battle->heroless = true;
    pool.AddSkill(61);
    EXPECT_EQ(battle->hero.calls, (std::vector<std::string>{"add 60 as 2 at 1 or up", "add 61 as 2 at 1 or up",
                                                            "add 63 as 3 at 1 or up", "add 64 as 3 at 1 or up"}));
    pool.UnInit();
}

TEST_F(SkillPoolOfTheLineUp, AHandOfThreePetsSkillsTakesNoOther)
{
    SkillHelper& pool = SkillHelper::sharedInstance();
    const auto battle = StartPool(pool);
    // The fighting pet's 50 comes while the hand has room for it, or while the hero holds it below its top level.
    struct Case {
        const char* hand;
        Numbers held;
        int32_t levelOf50;
        bool offered;
    };
    for (const Case& c : {Case{"full", {52, 53, 54}, 0, false}, Case{"with room", {52, 53}, 0, true},
                          Case{"full, 50 held", {52, 53}, 1, true}, Case{"full, 50 at its top", {52, 53}, 5, false}}) {
        SCOPED_TRACE(c.hand);
        battle->hero.skills.Clear();
        for (const int32_t group : c.held) {
            battle->hero.Own(group, 1);
        }
        if (c.levelOf50 > 0) {
            battle->hero.Own(50, c.levelOf50);
        }
        const OrvenKit::List<int32_t>& offer = pool.RandomBattleSkill(3);
        EXPECT_EQ(offer.Contains(50), c.offered);
        EXPECT_TRUE(offer.Contains(62));
    }
    pool.UnInit();
}

} // namespace
} // namespace TansyGame

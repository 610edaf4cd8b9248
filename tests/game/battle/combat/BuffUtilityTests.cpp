/*
 * Runs buffs and effects against small hand-written tables and a real battle world, and checks
 * what they leave on the target: list entries, life times, attack, health, locks and log lines. A
 * buff is an entity of its own, listed in its target's buffer, so a test adds it through
 * BuffUtility, steps the world in frames of 0.25 s and then reads both sides. The list and the
 * entity can part ways: a deleted buff leaves the list at once but is undone in a later frame,
 * while one removed by the battle itself leaves its entry behind. Effects are also called
 * directly, without a buff around them.
 */
#include "game/battle/combat/BuffUtility.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "kit/base/logging/UDebug.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <string>

namespace TansyGame {
namespace {

using namespace ECS;
using Buffs = Engine::EntityBuffer<BuffsComponent>;
using Props = Engine::EntityBuffer<PropElementData>;

// Buffs 1 to 5 stack by refresh types 1 to 4 and live a second; 6 lives for ever and 7 is never made. Buff 8 raises the
// attack by 10 and by half of it once a second for 2.5 s; buff 9 makes its holder invulnerable, and buff 10 keeps 9
// out, as 41, 42 and 44 do with refresh types 1, 2 and 4. Buffs 24 and 25 live for ever and renew by types 4 and 1;
// buffs 31 to 35 reach one kind of unit each (target types 1, 2, 4, 8 and 16). Monster 11 is normal, 12 an elite, 14 to
// 17 objects of types 4 to 7; effects 1 to 3 reach only normal monsters. Effect 13 gives buff 6. Buff 11 raises the
// attack as 8 does, first after 0.5 s and then once a second, for 2 s; buff 12 deals effect 3's extra damage by its
// host once.
class BuffUtilityTest : public Testing::KitTest {
protected:
    BuffUtilityTest()
    {
        // Times are in milliseconds and shares in ten-thousandths: a life_time of 2500 is 2.5 s,
        // and a value of 5000 is 50%. A life_time of 0 means no end, a negative one that the buff
        // is not made. Many checks depend on these figures, so changing a row changes the sums in
        // the tests that use it.
        Testing::LoadTables({
            {"SkillBuff",
             "id,refresh_type,refresh_num,life_time,tick_frist,tick_time,buff_effect,mute_buff,target_type\n"
             "1,1,2,1000,0,0,,,2\n"
             "2,2,3,1000,0,0,,,2\n"
             "3,3,1,1000,0,0,,,2\n"
             "4,4,1,1000,0,0,,,2\n"
             "5,5,1,1000,0,0,,,2\n"
             "6,2,5,0,0,0,,,2\n"
             "7,2,5,-1,0,0,,,2\n"
             "8,2,5,2500,0,1000,1,,2\n"
             "9,3,1,0,0,0,2,,2\n"
             "10,3,1,0,0,0,,9,2\n"
             "11,2,5,2000,500,1000,1,,2\n12,3,1,0,0,0,3,,2\n"
             "20,2,1,0,0,0,,,17\n24,4,1,0,0,0,,,2\n25,1,2,0,0,0,,,2\n"
             "31,2,1,0,0,0,,,1\n32,2,1,0,0,0,,,2\n33,2,1,0,0,0,,,4\n34,2,1,0,0,0,,,8\n35,2,1,0,0,0,,,16\n"
             "41,1,2,0,0,0,,9,2\n42,2,5,0,0,0,,9,2\n44,4,1,0,0,0,,9,2\n"},
            {"SkillEffect", "id,target_type,type,value_1,value_2,value_3\n"
                            "1,2,220,103,10,5000\n"
                            "2,2,113,0,0,0\n"
                            "3,2,210,10,5000,0\n"
                            "4,2,200,2000,0,0\n"
                            "5,2,110,200,500,0\n"
                            "6,2,112,30,0,0\n"
                            "7,2,0,103,10,5000\n"
                            "8,2,3,103,10,5000\n"
                            "9,2,13,103,10,5000\n"
                            "10,2,221,103,10,5000\n"
                            "11,2,-1,103,10,5000\n"
                            "12,2,100000,103,10,5000\n"
                            "13,2,1,6,0,0\n"},
            {"Monster", "id,type\n11,0\n12,1\n14,4\n15,5\n16,6\n17,7\n"},
        });
        game.Init();
    }
    // The world belongs to a shared instance that outlives the fixture, so it is shut down here,
    // before the base fixture is taken down, and the next test starts it anew.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    Entity Monster(int32_t id = 11)
    {
        // The buffer is sized to the whole range of property indexes before two of them are
        // written; an empty one would have no element at those places.
        Props props;
        props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        // The attack stands in two places. Effects take their percentage from this element and add
        // the result to SkillPropComponent::atk, so repeated acts add equal amounts. The defence
        // of 1000 lowers a giver's damage bonus by 10 percentage points.
        props[static_cast<int32_t>(UnitPropTypeIndex::ATK)] = {100, true};
        props[static_cast<int32_t>(UnitPropTypeIndex::HURT_DOWN)] = {1000, true};
        return world.Create(MonsterComponent{.monsterId = id}, HealthComponent(1000, 1000, false, false, false),
                            SkillPropComponent{.atk = 100}, props);
    }
    int32_t Count(Entity target, int32_t buffId) { return BuffUtility::GetCountBuff(target, buffId); }
    // Gives the seconds left to the first listed entry of the buff, -1 when its entity has no
    // LifeAuth and so lives for ever, and -2 when the list holds no such entry. The case tables
    // use -1 as an expected value, so the two must stay apart.
    float LifeOfFirst(Entity target, int32_t buffId)
    {
        for (const BuffsComponent& entry : world.Get<Buffs>(target)) {
            if (entry.id == buffId) {
                return world.Has<LifeAuth>(entry.entity) ? world.Get<LifeAuth>(entry.entity).lifeTime : -1;
            }
        }
        return -2;
    }
    // A step of 0.25 s is exact in binary, so lives such as 1 - 2 x 0.25 = 0.5 can be compared for
    // equality. Another step may need a tolerance in the tests.
    void Frames(int32_t count, float dt = 0.25f)
    {
        for (int32_t i = 0; i < count; ++i) {
            world.Simulate(dt);
        }
    }

    GameWorld& game = GameWorld::sharedInstance();
    // Initialised from the member above, so the order of the two declarations matters.
    Engine::EntityWorld& world = game.world();
};

// Three additions at once, two frames, then a fourth. Buff 1 holds two entries by then, and the
// fourth addition only renews them to 1 s; buff 2 holds three and refuses it, leaving the first at
// 0.5 s.
TEST_F(BuffUtilityTest, AddingAgainStacksOrRenewsByTheRefreshType)
{
    struct Case {
        const char* rule;
        int32_t buffId;
        int32_t entries;
        /// Of the first entry, after half a second and one more addition: 1 when renewed, 0.5 when not.
        float life;
    };
    for (const Case& c : {
             Case{"1 renews and stacks up to two", 1, 2, 1},
             Case{"2 stacks up to three", 2, 3, 0.5f},
             Case{"3 keeps the one there", 3, 1, 0.5f},
             Case{"4 renews the one there", 4, 1, 1},
             Case{"another type adds nothing", 5, 0, 0},
             Case{"no life time lives for ever", 6, 4, -1},
             Case{"a negative life time is never made", 7, 0, 0},
         }) {
        SCOPED_TRACE(c.rule);
        const Entity target = Monster();
        // With the one after the pause this makes four additions: more than the caps of buffs 1 to
        // 4, but below the cap of 5 of buff 6, which therefore shows all four entries.
        for (int32_t i = 0; i < 3; ++i) {
            BuffUtility::AddBuff(Entity{}, target, c.buffId);
        }
        Frames(2);
        BuffUtility::AddBuff(Entity{}, target, c.buffId);
        EXPECT_EQ(Count(target, c.buffId), c.entries);
        // Without an entry the helper would answer -2, which is not the 0 that the table holds for
        // buffs that were not made.
        if (c.entries > 0) {
            EXPECT_EQ(LifeOfFirst(target, c.buffId), c.life);
        }
        // Leaves out the buff that lives for ever (-1) and those that were not made (0). Five
        // frames are 1.25 s, enough to outlast even a life renewed to 1 s.
        if (c.life > 0) {
            Frames(5);
            EXPECT_EQ(Count(target, c.buffId), 0) << "each ends with its life, renewed or not";
        }
    }
}

// The test before this one makes its last addition at the cap or beyond it. Here the second
// addition still finds room where the buff can stack, which shows that type 1 renews the older
// entry while adding a new one, and type 2 does not.
TEST_F(BuffUtilityTest, UnderItsCapAStackRenewsWhatIsThereOnlyByTheRefreshTypeThatSaysSo)
{
    struct Case {
        const char* rule;
        int32_t buffId;
        int32_t entries;
        /// Of the first entry, added half a second before the second addition.
        float life;
    };
    for (const Case& c :
         {Case{"1 renews and stacks", 1, 2, 1}, Case{"2 stacks alone", 2, 2, 0.5f}, Case{"4 renews alone", 4, 1, 1}}) {
        SCOPED_TRACE(c.rule);
        const Entity target = Monster();
        BuffUtility::AddBuff(Entity{}, target, c.buffId);
        Frames(2);
        BuffUtility::AddBuff(Entity{}, target, c.buffId);
        EXPECT_EQ(Count(target, c.buffId), c.entries);
        EXPECT_EQ(LifeOfFirst(target, c.buffId), c.life);
    }
}

TEST_F(BuffUtilityTest, WithTheDiagnosticsARenewalAndAnAdditionRefusedAtTheCapAreTold)
{
    // The call hands back the earlier setting, which is put back at the end so that later tests
    // see the diagnostics as they were.
    const bool debug = OrvenKit::UDebug::SetEnable(true, false);
    // Counts how often a line stands in the whole log so far. The default format says that the
    // buff's stack has reached its limit; its space after the number keeps buff 1 from matching a
    // line about buff 10.
    const auto told = [](int32_t buffId, std::string_view format = "buff 叠加数量达到上限 {0} ") {
        const std::string log = LogFileText();
        const std::string line = OrvenKit::StringUtils::Format(format, buffId);
        int32_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    struct Case {
        const char* rule;
        int32_t buffId;
        /// Additions that fit, after which one more is refused.
        int32_t fit;
        // How many lines about the cap the refused addition writes. Types 3 and 4 write none,
        // since keeping or renewing their single entry is their normal course.
        int32_t toldOnTheNext;
    };
    for (const Case& c : {Case{"1 at two", 1, 2, 1}, Case{"2 at three", 2, 3, 1},
                          Case{"3 keeps its one silently", 3, 1, 0}, Case{"4 renews silently", 4, 1, 0}}) {
        SCOPED_TRACE(c.rule);
        const Entity target = Monster();
        for (int32_t i = 0; i < c.fit; ++i) {
            BuffUtility::AddBuff(Entity{}, target, c.buffId);
        }
        // The log is not emptied between cases. Each case has a buff id of its own, so the count
        // starts at 0 and also shows that the additions that fit wrote no such line.
        EXPECT_EQ(told(c.buffId), 0);
        BuffUtility::AddBuff(Entity{}, target, c.buffId);
        EXPECT_EQ(told(c.buffId), c.toldOnTheNext);
    }
    // This format is the line for a renewal. Buff 4 was added twice in its case: the first made
    // it, the second renewed it.
    EXPECT_EQ(told(4, "刷新buff {0}"), 1) << "the one there, renewed by the second addition";
    EXPECT_EQ(told(3, "刷新buff {0}"), 0) << "kept as it is";
    EXPECT_EQ(told(2, BuffUtility::kAddedLine), 3) << "each addition that made one";
    // Buff 10 mutes buff 9, so adding it second makes it end the first and write the line that
    // says so.
    const Entity muted = Monster();
    BuffUtility::AddBuff(Entity{}, muted, 9);
    BuffUtility::AddBuff(Entity{}, muted, 10);
    EXPECT_EQ(told(10, "{0} 排除buff 9"), 1) << "the buff that it ended";
    // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
    // reached either way.
    OrvenKit::UDebug::SetEnable(debug, false);
}

// Renewing sets the life back to the table's value, which is 0 for these buffs. Written into a
// LifeAuth, that would be a life already spent, so a renewal must leave such a buff without one.
TEST_F(BuffUtilityTest, RenewingABuffThatLivesForEverLeavesItLiving)
{
    for (const int32_t buffId : {24, 25}) {
        SCOPED_TRACE(buffId);
        const Entity target = Monster();
        BuffUtility::AddBuff(Entity{}, target, buffId);
        // Taken before the second addition, because buff 25 also stacks: this is the older entry,
        // the one that gets renewed.
        const Entity buff = world.Get<Buffs>(target)[0].entity;
        BuffUtility::AddBuff(Entity{}, target, buffId);
        Frames(2);
        EXPECT_TRUE(world.Exists(buff));
        EXPECT_FALSE(world.Has<LifeAuth>(buff));
    }
}

TEST_F(BuffUtilityTest, ABuffActsOnEveryActivationAndIsUndoneOnceAtItsEnd)
{
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 8);
    // Frames of 0.25 s: it acts at once, then whenever a second of cooling has passed (frames 1, 5 and 9), and its
    // 2.5 s are spent in frame 10. Each act adds 10 + 50% of the attack element's 100.
    Frames(9);
    // Each act adds the same 60 because the percentage is taken from the attack element, which
    // stays at 100. Taken from the growing attack, the second act would add 10 + 80 = 90.
    EXPECT_EQ(world.Get<SkillPropComponent>(target).atk, 100 + 3 * 60);
    EXPECT_EQ(Count(target, 8), 1);
    Frames(1);
    // Frame 10 spends the life; one more frame passes before the list and the attack are read.
    world.Simulate(0.25f);
    EXPECT_EQ(Count(target, 8), 0);
    EXPECT_EQ(world.Get<SkillPropComponent>(target).atk, 280 - 60) << "the end takes one act back";
}

TEST_F(BuffUtilityTest, ABuffWhoseTargetHasGoneEndsWithoutBeingUndone)
{
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 8);
    // The list goes with its target, so the buff's entity has to be noted before the target is
    // destroyed.
    const Entity buff = world.Get<Buffs>(target)[0].entity;
    world.Destroy(target);
    Frames(12);
    EXPECT_FALSE(world.Exists(buff)) << "its 2.5 s are spent";
    // The line for an ordinary removal is missing: the buff's entity goes when its time is up, but
    // without a target there is nothing to undo.
    EXPECT_EQ(LogFileText().find(OrvenKit::StringUtils::Format(BuffUtility::kRemovedLine, 8)), std::string::npos);
}

TEST_F(BuffUtilityTest, ABuffFirstActsWhenItsFirstWaitIsOverAndThenOnceAnInterval)
{
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 11);
    // Frames of 0.25 s: the first wait of 0.5 s is over in frame 2, a second later in frame 6; its 2 s are spent in
    // frame 8, and each act adds 60.
    const auto attack = [&] { return world.Get<SkillPropComponent>(target).atk; };
    Frames(1);
    EXPECT_EQ(attack(), 100) << "not at once";
    Frames(1);
    EXPECT_EQ(attack(), 160);
    // Up to frame 5, which is 1.25 s; the second act is due at 0.5 + 1 = 1.5 s.
    Frames(3);
    EXPECT_EQ(attack(), 160);
    Frames(1);
    EXPECT_EQ(attack(), 220);
    // Up to frame 9. A third act would be due at 2.5 s, after the life of 2 s, so the attack goes
    // from 220 down by 60 and never reaches 280.
    Frames(3);
    EXPECT_EQ(Count(target, 11), 0);
    EXPECT_EQ(attack(), 160) << "the end takes one act back";
}

TEST_F(BuffUtilityTest, ABuffActsWithTheFiguresOfTheUnitThatGaveIt)
{
    // Extra damage of 50% of the attack and 10, raised by the giver's damage bonus over the target's defence of 1000.
    const Entity giver = world.Create(SkillPropComponent{.atk = 200, .hurtUp = 3000});
    const Entity target = Monster();
    BuffUtility::AddBuff(giver, target, 12);
    Frames(1);
    // Half of the giver's 200 is 100, and 10 more make 110. The bonus of 3000 less the defence of
    // 1000 leaves 2000, or 20%, so 132 are lost.
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000 - 132) << "(100 + 10) x 1.2";
    const Entity self = Monster();
    BuffUtility::AddBuff(self, self, 12);
    Frames(1);
    // Here the attack is the monster's own 100. Its defence of 1000 does not take the 60 any
    // lower: it only eats into a bonus.
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(self).hp, 1000 - 60) << "its own 100: 50 + 10, no bonus";
}

// An entry whose entity is gone is dropped only as a side effect of an addition that adds or
// renews something. An addition that is refused, keeps what is there or has an unknown type leaves
// the list as it was.
TEST_F(BuffUtilityTest, EachAdditionThatAddsOrRenewsClearsTheEntriesOfBuffsThatHaveGone)
{
    // Buff 6's entry stays on the list when the battle itself removes its entity, until an addition clears the list.
    struct Case {
        const char* rule;
        int32_t buffId;
        /// Added before buff 6 goes, and then once more.
        int32_t before;
        // Whether the last addition drops the entry of buff 6. It does for buff 1 at its cap of
        // two, where the entries are renewed, but not for buff 2 at its cap of three, where
        // nothing happens.
        bool clears;
    };
    for (const Case& c : {
             Case{"1 under its cap", 1, 1, true},
             Case{"1 at its cap, renewed", 1, 2, true},
             Case{"2 under its cap", 2, 2, true},
             Case{"2 at its cap", 2, 3, false},
             Case{"3 the first", 3, 0, true},
             Case{"3 once more", 3, 1, false},
             Case{"4 the first", 4, 0, true},
             Case{"4 renewed", 4, 1, true},
             Case{"another type", 5, 0, false},
         }) {
        SCOPED_TRACE(c.rule);
        const Entity target = Monster();
        for (int32_t i = 0; i < c.before; ++i) {
            BuffUtility::AddBuff(Entity{}, target, c.buffId);
        }
        BuffUtility::AddBuff(Entity{}, target, 6);
        // The additions before it all fit, so they take the places 0 to before - 1 and buff 6
        // comes right after them.
        const Entity gone = world.Get<Buffs>(target)[c.before].entity;
        // A spent life marked as the battle's own removes the entity without the buff's usual end,
        // which is what would have taken the entry off the list.
        world.Add(gone, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = true});
        Frames(1);
        ASSERT_FALSE(world.Exists(gone));
        // The count goes by entries, not by living entities, so the buff still counts as one after
        // its entity has gone.
        ASSERT_EQ(Count(target, 6), 1);
        BuffUtility::AddBuff(Entity{}, target, c.buffId);
        EXPECT_EQ(Count(target, 6), c.clears ? 0 : 1);
    }
    // At its cap with every entry gone, buff 1 renews none, and so clears nothing.
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 1);
    BuffUtility::AddBuff(Entity{}, target, 1);
    // Both entities go the same way as buff 6 above. Their entries still fill the cap of two, so
    // the next addition finds no room for a new buff and no living one to renew.
    for (const BuffsComponent& entry : world.Get<Buffs>(target)) {
        world.Add(entry.entity, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = true});
    }
    Frames(1);
    BuffUtility::AddBuff(Entity{}, target, 1);
    EXPECT_EQ(Count(target, 1), 2) << "both gone, both still listed";
}

TEST_F(BuffUtilityTest, ABuffEndsTheBuffsItMutesAndKeepsThemOut)
{
    // Whatever the way it stacks.
    for (const int32_t muting : {41, 42, 44}) {
        SCOPED_TRACE(muting);
        const Entity target = Monster();
        BuffUtility::AddBuff(Entity{}, target, 9);
        // The frame lets buff 9 act first, so that there is an invulnerability to take away.
        Frames(1);
        BuffUtility::AddBuff(Entity{}, target, muting);
        EXPECT_EQ(Count(target, 9), 0);
        EXPECT_EQ(Count(target, muting), 1);
        // The muted buff leaves the list during the addition itself, but its effect is undone only
        // when the world next runs.
        Frames(1);
        EXPECT_FALSE(world.Get<HealthComponent>(target).ignorHurt);
    }

    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 9);
    Frames(1);
    EXPECT_TRUE(world.Get<HealthComponent>(target).ignorHurt);
    BuffUtility::AddBuff(Entity{}, target, 10);
    EXPECT_EQ(Count(target, 9), 0) << "left the list at once";
    Frames(1);
    EXPECT_FALSE(world.Get<HealthComponent>(target).ignorHurt) << "its removal undid its effect";
    // Buff 9 is no longer on the target at this point; it is kept out because buff 10, which mutes
    // it, is still held.
    EXPECT_TRUE(BuffUtility::CheckExclusion(target, 9));
    EXPECT_TRUE(BuffUtility::CheckExclusion(target, 99)) << "a buff that is none is kept out too";
    BuffUtility::AddBuff(Entity{}, target, 9);
    EXPECT_EQ(Count(target, 9), 0);
    // With the muting buff gone the ban is lifted too, and buff 9 can be added again.
    BuffUtility::DeleteBuff(target, 10);
    Frames(1);
    BuffUtility::AddBuff(Entity{}, target, 9);
    EXPECT_EQ(Count(target, 9), 1);
}

TEST_F(BuffUtilityTest, ABuffThatTheBattleItselfRemovesIsNotUndone)
{
    // A buff's end undoes its effect; the battle's own removal of its entity is no end of it.
    for (const bool byTheBattle : {false, true}) {
        SCOPED_TRACE(byTheBattle);
        const Entity target = Monster();
        BuffUtility::AddBuff(Entity{}, target, 9);
        Frames(1);
        ASSERT_TRUE(world.Get<HealthComponent>(target).ignorHurt);
        const Entity buff = world.Get<Buffs>(target)[0].entity;
        // The two runs differ in systemSkill alone. When false, the spent life is the buff's own
        // end and the invulnerability is taken back; when true, the entity just goes and the
        // invulnerability stays, so the flag expected below equals byTheBattle.
        world.Add(buff, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = byTheBattle});
        Frames(1);
        EXPECT_FALSE(world.Exists(buff));
        EXPECT_EQ(world.Get<HealthComponent>(target).ignorHurt, byTheBattle);
    }
}

TEST_F(BuffUtilityTest, TargetTypesPickTheUnitsABuffOrAnEffectReaches)
{
    const Entity player = world.Create(PlayerAuth{});
    // Monster 13 has no row in the table; it is the BossComponent that makes this unit a boss.
    const Entity boss = world.Create(MonsterComponent{.monsterId = 13}, BossComponent{.bossId = 1});
    // Of the target types 1, 2, 4, 8 and 16, those that reach the unit.
    const auto reaching = [&](Entity target, bool byBuff) {
        // Collects the answers as bits. For an elite only bit 2 is set, by buff 33 or by target
        // type 1 << 2, so the result is 4; a unit reached in two ways would show as the sum of
        // both.
        int32_t types = 0;
        for (int32_t bit = 0; bit < 5; ++bit) {
            const bool reached = byBuff ? BuffUtility::CheckTargetCanBeAdd(target, 31 + bit)
                                        : EffectUtility::CheckCanAddEffect(target, 1 << bit);
            types |= reached ? 1 << bit : 0;
        }
        return types;
    };
    struct Case {
        const char* name;
        Entity target;
        int32_t byBuff;
        int32_t byEffect;
    };
    // Buffs and effects differ in one place: target type 16 covers objects of types 4, 5 and 6 for
    // an effect, but only those of type 4 for a buff.
    for (const Case& c :
         {Case{"the player", player, 1, 1}, Case{"a normal monster", Monster(11), 2, 2},
          Case{"an elite", Monster(12), 4, 4}, Case{"a boss", boss, 8, 8},
          Case{"an object of type 4", Monster(14), 16, 16}, Case{"an object of type 5", Monster(15), 0, 16},
          Case{"an object of type 6", Monster(16), 0, 16}, Case{"a monster of type 7", Monster(17), 0, 0},
          Case{"a unit that has gone", Entity{}, 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reaching(c.target, true), c.byBuff);
        EXPECT_EQ(reaching(c.target, false), c.byEffect);
        // Buff 20 reaches players and objects of type 4 together.
        EXPECT_EQ(BuffUtility::CheckTargetCanBeAdd(c.target, 20), c.byBuff == 1 || c.byBuff == 16);
    }
    // An id without a row in the buff table reaches no one, not even a unit that exists.
    EXPECT_FALSE(BuffUtility::CheckTargetCanBeAdd(player, 99)) << "an unknown buff";
}

TEST_F(BuffUtilityTest, HealingAndExtraDamageFollowTheirRules)
{
    const Entity host = world.Create(SkillPropComponent{.atk = 200, .hurtUp = 3000});
    const Entity target = Monster();
    // (50% of 200 + 10) x (1 + (3000 - 1000) / 10000) = 132.
    EffectUtility::DoEffect(host, target, 3, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 868);
    // 20% of 1000 would be 200, but only 132 are missing.
    EXPECT_FLOAT_EQ(EffectUtility::DoFixHp(target, 2000), 132);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000);
    // The return value is the health actually given back, so it is 0 for a unit that is already
    // full.
    EXPECT_EQ(EffectUtility::DoFixHp(target, 2000), 0);
    // The fifth argument asks for the effect to be undone. For damage that does nothing, whereas
    // undoing a raised attack lowers it again.
    EffectUtility::DoEffect(host, target, 3, Entity{}, true, 1);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000) << "damage is never taken back";
    EffectUtility::DoEffect(world.Create(), target, 3, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000) << "a giver without figures hurts nothing";
    // The last argument is how many times the effect comes at once: 8 x 132 = 1056 against 1000
    // health, which leaves -56. Health is not held at 0.
    EffectUtility::DoEffect(host, target, 3, Entity{}, false, 8);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000 - 8 * 132);
    EXPECT_TRUE(world.Has<LifeAuth>(target)) << "below 0 it dies";
}

TEST_F(BuffUtilityTest, AnEffectThatComesSeveralTimesAtOnceGivesItsBuffAsManyTimes)
{
    // As the waiting effects of a skill come, by their count.
    const Entity monster = Monster();
    // Effect 13 gives buff 6, whose cap is 5, so all three fit. A count above the cap would not
    // show up whole in the list.
    EffectUtility::DoEffect(monster, monster, 13, Entity{}, false, 3);
    EXPECT_EQ(Count(monster, 6), 3);
}

TEST_F(BuffUtilityTest, AnEffectOfATypeWithoutAnActionDoesNothing)
{
    const Entity host = world.Create(SkillPropComponent{.atk = 200});
    const Entity target = Monster();
    // Effects 7 to 12 carry the values of effect 1, which would raise the attack, under types that name no action: 0
    // and 3 and 13 in the gaps, 221 just past the last, -1 and 100000 far outside.
    for (int32_t effect = 7; effect <= 12; ++effect) {
        SCOPED_TRACE(effect);
        EffectUtility::DoEffect(host, target, effect, host, false, 1);
        // Undoing is tried as well, because taking back a raise that was never given would lower
        // the attack from 100 to 40.
        EffectUtility::DoEffect(host, target, effect, host, true, 1);
        EXPECT_EQ(world.Get<SkillPropComponent>(target).atk, 100);
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(target).hp, 1000);
    }
    // Shows that the silence above comes from the type: 10 and half of the 100 are added as soon
    // as the type names an action.
    EffectUtility::DoEffect(host, target, 1, Entity{}, false, 1);
    EXPECT_EQ(world.Get<SkillPropComponent>(target).atk, 160) << "the same values under type 220 do act";
}

TEST_F(BuffUtilityTest, FreezingStopsAndPinsAMonsterWithoutTouchingItsOwnLock)
{
    const Entity monster = world.Create(StopMoveComponent{}, FaceDirComponent{.lockState = FaceDirComponent::Lock},
                                        Rook::Fix2D::PhysicsMass{.InverseMass = 0.5f});
    // False freezes and true thaws, in the sense of undoing. An inverse mass of 0 is an infinite
    // mass, so nothing can push the frozen monster; thawing has to bring back the former 0.5.
    EffectUtility::DoIce(monster, false);
    EXPECT_TRUE(world.Get<StopMoveComponent>(monster).value);
    EXPECT_EQ(world.Get<FaceDirComponent>(monster).lockState, FaceDirComponent::Lock);
    EXPECT_EQ(world.Get<Rook::Fix2D::PhysicsMass>(monster).InverseMass, 0);
    EffectUtility::DoIce(monster, true);
    EXPECT_FALSE(world.Get<StopMoveComponent>(monster).value);
    EXPECT_EQ(world.Get<Rook::Fix2D::PhysicsMass>(monster).InverseMass, 0.5f);

    // This one has no facing lock of its own, so the ice may set its lock. It also has no mass,
    // which freezing must put up with.
    const Entity free = world.Create(StopMoveComponent{}, FaceDirComponent{});
    EffectUtility::DoIce(free, false);
    EXPECT_EQ(world.Get<FaceDirComponent>(free).lockState, FaceDirComponent::LockByIce);
}

TEST_F(BuffUtilityTest, AKnockBackAddsItsOwnSpeedAndAPullLocksTheFacingUntilReleased)
{
    const Entity monster =
        world.Create(MonsterComponent{.monsterId = 11}, SpeedComponent{3}, FaceDirComponent{.value = Vector2(1, 0)});
    // 2 units in 0.5 s is 4 a second, on top of its own 3.
    EffectUtility::DoEffect(Entity{}, monster, 5, Entity{}, false, 1);
    // Effect 5 carries 200 and 500, hundredths of a unit and milliseconds: 2 units in 0.5 s.
    EXPECT_EQ(world.Get<HitBackComponent>(monster).time, 0.5f);
    EXPECT_EQ(world.Get<HitBackComponent>(monster).speed, 7);
    EffectUtility::DoHitBack(monster, 2, 0);
    EXPECT_EQ(world.Get<HitBackComponent>(monster).time, 0) << "one of no time ends the running one";

    const Entity puller = world.Create();
    EffectUtility::DoEffect(Entity{}, monster, 6, Entity{}, false, 1);
    EXPECT_FALSE(world.Has<AttractedComponent>(monster)) << "a pull needs its puller";
    EffectUtility::DoEffect(Entity{}, monster, 6, puller, false, 1);
    EXPECT_EQ(world.Get<AttractedComponent>(monster).entity, puller);
    EXPECT_EQ(world.Get<AttractedComponent>(monster).power, 30);
    EXPECT_TRUE(world.Get<FaceDirComponent>(monster).CheckLockState(FaceDirComponent::LockByAttract));
    // Undoing a pull does not take the component away but marks it as released. The facing is
    // freed in the same call and its direction set to zero.
    EffectUtility::DoEffect(Entity{}, monster, 6, puller, true, 1);
    EXPECT_TRUE(world.Get<AttractedComponent>(monster).release);
    EXPECT_EQ(world.Get<FaceDirComponent>(monster).lockState, FaceDirComponent::None);
    EXPECT_EQ(world.Get<FaceDirComponent>(monster).value, Vector2(0, 0));
}

TEST_F(BuffUtilityTest, DeletingABuffEndsTheFirstOfItsStackAlone)
{
    // Behind a buff of another id, which lives on.
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 6);
    for (int32_t i = 0; i < 3; ++i) {
        BuffUtility::AddBuff(Entity{}, target, 2);
    }
    // Buff 6 was added first and holds place 0, so the stack of buff 2 starts at place 1. A
    // deletion that simply took the first entry of the list would end the wrong buff.
    const Entity other = world.Get<Buffs>(target)[0].entity;
    const Entity first = world.Get<Buffs>(target)[1].entity;
    BuffUtility::DeleteBuff(target, 3);
    EXPECT_EQ(Count(target, 6) + Count(target, 2), 4) << "a buff it does not hold ends none";
    BuffUtility::DeleteBuff(target, 2);
    // The entry goes with the call; the entity itself is checked only after another frame.
    EXPECT_EQ(Count(target, 2), 2);
    Frames(1);
    EXPECT_FALSE(world.Exists(first));
    EXPECT_EQ(Count(target, 2), 2) << "the others live on";
    EXPECT_TRUE(world.Exists(other));
    EXPECT_EQ(Count(target, 6), 1);

    // The first of them gone with the battle: its entry goes, and no other ends in its place.
    const Entity second = world.Get<Buffs>(target)[1].entity;
    const Entity third = world.Get<Buffs>(target)[2].entity;
    ASSERT_EQ(world.Get<Buffs>(target)[1].id, 2);
    world.Add(second, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = true});
    Frames(1);
    ASSERT_FALSE(world.Exists(second));
    // Deleting takes the first listed entry of this id even though its entity has gone. The count
    // falls from 2 to 1, and the third buff keeps both its entry and its entity.
    BuffUtility::DeleteBuff(target, 2);
    Frames(1);
    EXPECT_EQ(Count(target, 2), 1);
    EXPECT_TRUE(world.Exists(third));
}

TEST_F(BuffUtilityTest, ADeletedBuffAndItsRemovalAreLoggedAlsoWithoutTheDiagnostics)
{
    // With the diagnostics off, deletion and removal still write their lines. The former setting
    // is put back before the checks, so a failing one cannot leave it changed.
    const bool debug = OrvenKit::UDebug::SetEnable(false, false);
    const Entity target = Monster();
    BuffUtility::AddBuff(Entity{}, target, 6);
    BuffUtility::DeleteBuff(target, 6);
    // The deletion is logged by the call, the removal only once the world has run, so the frames
    // must come before the log is read.
    Frames(2);
    OrvenKit::UDebug::SetEnable(debug, false);
    EXPECT_EQ(Count(target, 6), 0);
    const std::string log = LogFileText();
    EXPECT_NE(log.find(OrvenKit::StringUtils::Format(BuffUtility::kDeletedLine, 6)), std::string::npos);
    EXPECT_NE(log.find(OrvenKit::StringUtils::Format(BuffUtility::kRemovedLine, 6)), std::string::npos);
    EXPECT_EQ(log.find(OrvenKit::StringUtils::Format(BuffUtility::kAddedLine, 6)), std::string::npos)
        << "an addition is told only with the diagnostics";
}

} // namespace
} // namespace TansyGame

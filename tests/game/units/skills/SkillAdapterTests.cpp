#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/units/skills/SkillAdapter.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using FakeHost = Testing::FakeSkillHost;

/// Counts its emissions; answers as it is told.
struct FakeProducer final : IProducer {
    static inline int32_t emitted = 0;
    /// The rows that emitted, in order.
    static inline std::vector<int32_t> emitters;
    /// For each emission, whether it was handed aim points rather than left to search its own.
    static inline std::vector<bool> handedAims;
    int32_t skillId = 0;
    static inline bool succeeds = true;
    static inline bool throws = false;

    bool Emit(const OrvenKit::List<TargetInfo>* targets) override
    {
        if (throws) {
            throw std::runtime_error("the producer broke");
        }
        ++emitted;
        emitters.push_back(skillId);
        handedAims.push_back(targets != nullptr);
        return succeeds;
    }
    void Tick(float) override {}
    void Dispose() override {}
    int32_t GetBulletCount() const override { return 0; }
};

// Group 7: three levels of an area strike, radius 2.5 and 90°, cool-down 1.5 s, first cool-down 0.5 s, cast time
// 0.3 s, arena cool-down 200 %, damage multiplier 10000, linked passives 31 and 32 at level 1. Group 8 has a row with
// the wrong number of values.
const Testing::InlineTables kTables{
    {"Skill", "id,group_id,lv,next_id,skill_type,skill_para,cool_down,first_cool_down,cast_time,pvp_cooldown,"
              "damage,damage_lv,damage_fix,add_passive\n"
              "701,7,1,702,1,250 90,1500,500,300,200,12000,100,10000,31 0 32\n"
              "703,7,3,0,1,250 90,1000,0,0,100,14000,100,10000,\n"
              "702,7,2,703,1,250 90,1200,0,0,100,13000,100,10000,\n"
              "801,8,1,0,1,250,1000,0,0,100,10000,0,10000,"},
};

// Group 9 casts at once, cools down for 6 s and brings sub-skills 902 (after its parent's cast time of 1 s) and 903
// (0.2 s after that); it stands still for 0.3 s, shows its range, and its second level has no sub-skills. Groups 10
// and 11 remove their caster after their cast time of 0.8 s, and 0.5 s later. Group 12 holds its sub-skill 1202 back
// for its own 0.4 s, shorter than its cast time of 1 s. Before their one sub-skill, group 13 waits its cast time of
// 0.4 s, group 14 its own 1 ms, and group 15, whose wait is neither, nothing. Group 20 removes its caster 1 ms after
// its cast time of 0.8 s. Group 22 brings at once sub-skill 2202, which removes its caster after its own cast time of
// 0.3 s.
const Testing::InlineTables kChains{
    {"Skill", "id,group_id,lv,next_id,skill_type,skill_para,cool_down,cast_time,group_cast,skill_group,stop_time,"
              "skill_range_res,skill_range_slot,damage_fix,kill_self\n"
              "901,9,1,905,1,250 90,5000,1000,0,902 903,300,range,slot_range,10000,0\n"
              "905,9,2,0,1,250 90,5000,1000,0,,300,range,slot_range,10000,0\n"
              "902,0,1,0,1,250 90,5000,0,-1,,0,,,10000,0\n903,0,1,0,1,250 90,5000,0,200,,0,,,10000,0\n"
              "1001,10,1,0,1,250 90,5000,800,0,,0,,,10000,-1\n1101,11,1,0,1,250 90,5000,800,0,,0,,,10000,500\n"
              "1201,12,1,0,1,250 90,5000,1000,400,1202,0,,,10000,0\n1202,0,1,0,1,250 90,5000,0,0,,0,,,10000,0\n"
              "1301,13,1,0,1,250 90,5000,400,-1,1302,0,,,10000,0\n1302,0,1,0,1,250 90,5000,0,0,,0,,,10000,0\n"
              "1401,14,1,0,1,250 90,5000,1000,1,1402,0,,,10000,0\n1402,0,1,0,1,250 90,5000,0,0,,0,,,10000,0\n"
              "1501,15,1,0,1,250 90,5000,1000,-2,1502,0,,,10000,0\n1502,0,1,0,1,250 90,5000,0,0,,0,,,10000,0\n"
              "2001,20,1,0,1,250 90,5000,800,0,,0,,,10000,1\n"
              "2201,22,1,0,1,250 90,5000,0,0,2202,0,,,10000,0\n2202,0,1,0,1,250 90,5000,300,0,,0,,,10000,-1"},
};

class ActiveSkill : public Testing::KitTest {
protected:
    ActiveSkill()
    {
        Testing::LoadTables(kTables);
        FakeProducer::emitted = 0;
        FakeProducer::emitters.clear();
        FakeProducer::handedAims.clear();
        FakeProducer::succeeds = true;
        FakeProducer::throws = false;
        SetProducerMaker(SkillType::RangAttack,
                         [](SkillAdapter&, const DBConfig::Skill& row) -> Engine::Shared<IProducer> {
                             auto producer = Engine::MakeShared<FakeProducer>();
                             producer->skillId = row.id;
                             return producer;
                         });
        host = Engine::MakeShared<FakeHost>();
    }
    ~ActiveSkill() override { SetProducerMaker(SkillType::RangAttack, nullptr); }

    Engine::Shared<SkillAdapter> Make(int32_t group, int32_t level, bool autoEmit = true)
    {
        auto skill = Engine::MakeShared<SkillAdapter>(group, host, true, autoEmit);
        skill->Init(level);
        return skill;
    }
    /// The ticks of 0.1 s, counted from 1, in which the skill cast.
    static std::vector<int32_t> CastTicks(SkillAdapter& skill, int32_t ticks)
    {
        std::vector<int32_t> casts;
        for (int32_t tick = 1; tick <= ticks; ++tick) {
            const int32_t before = FakeProducer::emitted;
            skill.Tick(0.1f);
            if (FakeProducer::emitted > before) {
                casts.push_back(tick);
            }
        }
        return casts;
    }

    Engine::Shared<FakeHost> host;
};

TEST_F(ActiveSkill, LevelsFollowTheRowsInLevelOrder)
{
    const auto first = Make(7, 1);
    EXPECT_EQ(first->level(), 1);
    EXPECT_EQ(first->id(), 701);
    EXPECT_EQ(first->GetHowManyLevelToMax(), 2);
    EXPECT_FALSE(first->IsMaxLevel());

    const auto clamped = Make(7, 5);
    EXPECT_EQ(clamped->level(), 3);
    EXPECT_EQ(clamped->id(), 703);
    EXPECT_TRUE(clamped->IsMaxLevel());
    clamped->LevelUp();
    EXPECT_EQ(clamped->level(), 3) << "the last row is refreshed in place";

    first->LevelUp();
    EXPECT_EQ(first->id(), 702);
    EXPECT_EQ(first->coolDown(), 1.2f);

    const auto unknown = Make(99, 1);
    EXPECT_EQ(unknown->id(), 0);
    EXPECT_EQ(unknown->coolDown(), 0);
    EXPECT_FALSE(unknown->Use());
    unknown->LevelUp();
    EXPECT_EQ(unknown->level(), 0);

    // Casting another row of the group switches to it; a row of no level of the group leaves no producer.
    const auto switched = Make(7, 1);
    switched->Use(703);
    EXPECT_EQ(switched->id(), 703);
    EXPECT_EQ(switched->level(), 3);
    EXPECT_EQ(FakeProducer::emitted, 1);
    switched->Use(999);
    EXPECT_EQ(switched->id(), 703);
    EXPECT_EQ(FakeProducer::emitted, 1);
    EXPECT_FALSE(switched->Use());
}

TEST_F(ActiveSkill, TheProductOfAMixIsAtItsLastLevelFromItsFirst)
{
    Testing::InlineTables tables = kTables;
    tables["SkillMix"] = "id,mix_skill_id\n1,7";
    Testing::LoadTables(tables);
    const auto mixed = Make(7, 1);
    EXPECT_EQ(mixed->level(), 1);
    EXPECT_TRUE(mixed->IsMaxLevel()) << "no level of it is offered again";
}

TEST_F(ActiveSkill, CastsAfterTheFirstCoolDownAndThenEveryCoolDownPlusCastTime)
{
    // The first cool-down of 0.5 s, counted down in float by 0.1, is still above 0 after five ticks (about 7e-9) and
    // passes 0 in the sixth, which does nothing else: the first cast is in tick 7. Then 1.5 + 0.3 = 1.8 s reaches 0 in
    // the 18th tick after the cast.
    const auto skill = Make(7, 1);
    EXPECT_EQ(CastTicks(*skill, 61), (std::vector<int32_t>{7, 25, 43, 61}));
    EXPECT_TRUE(skill->isCooling());
    EXPECT_EQ(skill->coolTime(), 1.8f);

    // A held skill never casts by itself, but its cool-down runs.
    const auto held = Make(7, 2, false);
    held->StartCoolDown();
    EXPECT_EQ(held->coolTime(), 1.2f);
    EXPECT_TRUE(CastTicks(*held, 20).empty());
    EXPECT_FALSE(held->isCooling());
    EXPECT_TRUE(held->Use());
}

TEST_F(ActiveSkill, ASkillAskedToCastWhileItCoolsDownCastsNothing)
{
    const auto skill = Make(7, 1, false);
    skill->UseSkill();
    EXPECT_EQ(FakeProducer::emitted, 1);
    EXPECT_TRUE(skill->isCooling());
    skill->UseSkill();
    EXPECT_EQ(FakeProducer::emitted, 1);
}

TEST_F(ActiveSkill, ADisabledSkillStandsStillUntilEnabled)
{
    // Switched off, its first cool-down does not run either: switched on again, it casts seven ticks later, as new.
    const auto skill = Make(7, 1);
    skill->SetEnable(false);
    EXPECT_TRUE(CastTicks(*skill, 30).empty());
    skill->SetEnable(true);
    EXPECT_EQ(CastTicks(*skill, 25), (std::vector<int32_t>{7, 25}));

    // Off in the middle of a cool-down, it takes up what was left of it.
    skill->SetEnable(false);
    EXPECT_TRUE(CastTicks(*skill, 10).empty());
    EXPECT_EQ(skill->coolTime(), 1.8f);
    skill->SetEnable(true);
    EXPECT_EQ(CastTicks(*skill, 18), (std::vector<int32_t>{18}));
}

TEST_F(ActiveSkill, AFailedCastLeavesTheSkillReady)
{
    const auto skill = Make(7, 3);
    FakeProducer::succeeds = false;
    EXPECT_EQ(CastTicks(*skill, 3), (std::vector<int32_t>{1, 2, 3})) << "it tries on every tick";
    EXPECT_FALSE(skill->isCooling());

    FakeProducer::throws = true;
    EXPECT_FALSE(skill->Use());
    EXPECT_EQ(log.Take("the producer broke"), 1);

    FakeProducer::throws = false;
    FakeProducer::succeeds = true;
    host->dead = true;
    EXPECT_TRUE(CastTicks(*skill, 3).empty());
    host->dead = false;
    EXPECT_EQ(CastTicks(*skill, 1), (std::vector<int32_t>{1}));
}

TEST_F(ActiveSkill, CoolDownsShrinkToAFloorAndGrowInTheArena)
{
    const auto skill = Make(7, 1);
    EXPECT_EQ(skill->coolDown(), 1.5f);
    skill->FixCoolDownExt(0.95f);
    EXPECT_EQ(skill->coolDown(), 1.5f * 0.1f) << "the factor stops at 0.1";
    host->arena = true;
    EXPECT_EQ(skill->coolDown(), 1.5f * 0.1f * 200 / 100);

    host->arena = false;
    const auto other = Make(7, 1);
    other->RestCd();
    other->FixCoolDown(-500, 0);
    EXPECT_EQ(other->coolTime(), 0) << "only while cooling";
    other->StartCoolDown();
    other->FixCoolDown(-500, -1000);
    // 1.8 - 0.5 - 0.1 x 1.5
    EXPECT_FLOAT_EQ(other->coolTime(), 1.15f);
    other->FixCoolDown(-5000, 0);
    EXPECT_EQ(other->coolTime(), 0);
}

TEST_F(ActiveSkill, InTheArenaASkillHitsWithItsArenaShareOnlyWhereItsRowGivesOne)
{
    // Group 14 names no share of its damage for the arena, group 15 half.
    Testing::LoadTables({{"Skill", "id,group_id,lv,skill_type,skill_para,damage_fix,damage_pvp\n"
                                   "1401,14,1,1,250 90,10000,0\n1501,15,1,1,250 90,10000,5000"}});
    struct Case {
        int32_t group;
        bool arena;
        float damageFix;
    };
    for (const Case c : {Case{14, false, 10000}, Case{14, true, 10000}, Case{15, false, 10000}, Case{15, true, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.group << (c.arena ? " in the arena" : ""));
        host->arena = c.arena;
        EXPECT_EQ(Make(c.group, 1)->damageFix(), c.damageFix);
    }
}

TEST_F(ActiveSkill, PropertyChangesWorkFromTheBaseOrAddUp)
{
    const auto skill = Make(7, 1);
    const auto cool = static_cast<int32_t>(UnitPropTypeIndex::SKILL_COOL);
    const auto damage = static_cast<int32_t>(UnitPropTypeIndex::SKILL_DAMAGE);
    const auto speed = static_cast<int32_t>(UnitPropTypeIndex::MISSILE_SPEED);
    skill->UpdateProp(cool, 10000, 0);
    skill->UpdateProp(cool, 10000, 0);
    EXPECT_EQ(skill->coolDown(), 0.75f) << "halved once, from the base";
    skill->UpdateProp(cool, -10000, 0);
    EXPECT_EQ(skill->coolDown(), 0.75f) << "a speed-up of -100 % is skipped";

    skill->UpdateProp(damage, 50, 5000);
    skill->UpdateProp(damage, 50, 5000);
    EXPECT_EQ(skill->damageFix(), 10000 + 2 * (50 + 10000 * 0.5f));

    skill->UpdateProp(speed, 5000, 0);
    EXPECT_EQ(skill->missileSpeed(), 0) << "no missile";
    skill->UpdateProp(static_cast<int32_t>(UnitPropTypeIndex::ATK), 5000, 0);
    skill->UpdateProp(99, 5000, 0);

    SkillProps props;
    EXPECT_EQ(skill->GetProps(props), 6);
    EXPECT_EQ(props[2].first, UnitPropTypeIndex::SKILL_RANGE);
    EXPECT_EQ(props[2].second, 2.5f);
    EXPECT_EQ(skill->damage(), 1.2f) << "no hero level";
    host->level = 10;
    EXPECT_FLOAT_EQ(skill->damage(), 1.2f + 0.01f * 10);
}

TEST_F(ActiveSkill, LinkedPassivesComeAndGoWithTheRow)
{
    const auto skill = Make(7, 1);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"add 31", "add 32"}));
    host->calls.clear();
    skill->LevelUp();
    EXPECT_EQ(host->calls, (std::vector<std::string>{"del 31", "del 32"}));
}

TEST_F(ActiveSkill, ARowWithoutItsProducerValuesNeverCasts)
{
    const auto skill = Make(8, 1);
    EXPECT_EQ(skill->CheckAndGetSkillType(), SkillType::Unknown);
    EXPECT_TRUE(CastTicks(*skill, 5).empty());
    EXPECT_EQ(Make(7, 1)->CheckAndGetSkillType(), SkillType::RangAttack);
}

TEST_F(ActiveSkill, SubSkillDelaysFollowTheirGroupCast)
{
    Testing::LoadTables({{"Skill", "id,group_cast\n1,-1\n2,0\n3,200\n4,-2\n5,1"}});
    struct Case {
        int32_t id;
        float expected;
    };
    for (const Case c : {Case{1, 0.8f}, Case{2, 0}, Case{3, 0.2f}, Case{4, 0.4f}, Case{5, 0.001f}}) {
        SCOPED_TRACE(c.id);
        float delay = 0.4f;
        SkillAdapter::ReCaculatDelayTime(*DBConfig::Skill::Get(c.id), 0.8f, delay);
        EXPECT_EQ(delay, c.expected);
    }
}

/// The tick, counted from 1, of each emission and the row that made it.
std::vector<std::pair<int32_t, int32_t>> Emissions(SkillAdapter& skill, int32_t ticks)
{
    std::vector<std::pair<int32_t, int32_t>> emissions;
    for (int32_t tick = 1; tick <= ticks; ++tick) {
        const size_t before = FakeProducer::emitters.size();
        skill.Tick(0.1f);
        for (size_t i = before; i < FakeProducer::emitters.size(); ++i) {
            emissions.emplace_back(tick, FakeProducer::emitters[i]);
        }
    }
    return emissions;
}

TEST_F(ActiveSkill, SubSkillsCastBehindTheirParentOneDelayAfterAnother)
{
    Testing::LoadTables(kChains);
    const auto skill = Make(9, 1);
    ASSERT_EQ(skill->subSkills().Count(), 2);
    // The parent casts in tick 1. The first sub-skill waits the parent's 1 s, which ten ticks of 0.1 take below 0, and
    // the second its 0.2 s from the tick that the first fired in.
    EXPECT_EQ(Emissions(*skill, 40), (std::vector<std::pair<int32_t, int32_t>>{{1, 901}, {11, 902}, {13, 903}}));

    // A parent's own wait holds its sub-skills back for that long, and not for its cast time: five ticks take its
    // 0.4 s below 0, and the sub-skill, which waits no more, casts in the tick after.
    EXPECT_EQ(Emissions(*Make(12, 1), 20), (std::vector<std::pair<int32_t, int32_t>>{{1, 1201}, {7, 1202}}));

    skill->UpdateProp(static_cast<int32_t>(UnitPropTypeIndex::SKILL_DAMAGE), 100, 0);
    EXPECT_EQ(skill->subSkills()[0]->damageFix(), 10100) << "changes reach the sub-skills";

    // A level without sub-skills drops the old ones, and the casts they still had queued.
    skill->RestCd();
    skill->Tick(0.1f);
    skill->LevelUp();
    EXPECT_EQ(skill->subSkills().Count(), 0);
    EXPECT_EQ(Emissions(*skill, 20), (std::vector<std::pair<int32_t, int32_t>>{{1, 905}}));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"show range in slot_range", "hide range in slot_range",
                                                     "show range in slot_range"}));
}

TEST_F(ActiveSkill, ASubSkillAimsWhereItsParentAimedUnlessItsRowHasItSearchItsOwn)
{
    // Group 16 brings 1602, which searches its own targets, and 1603, which takes its parent's.
    Testing::LoadTables(
        {{"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,skill_group,group_target,damage_fix\n"
                   "1601,16,1,1,250 90,5000,1602 1603,0,10000\n1602,0,1,1,250 90,5000,,1,10000\n"
                   "1603,0,1,1,250 90,5000,,0,10000"}});
    const auto skill = Make(16, 1, false);
    ASSERT_EQ(skill->subSkills().Count(), 2);
    const OrvenKit::List<TargetInfo> aims;
    ASSERT_TRUE(skill->Use(&aims));
    skill->Tick(0.1f);
    skill->Tick(0.1f);
    EXPECT_EQ(FakeProducer::emitters, (std::vector<int32_t>{1601, 1602, 1603}));
    EXPECT_EQ(FakeProducer::handedAims, (std::vector<bool>{true, false, true}));
}

TEST_F(ActiveSkill, AParentsOwnGroupCastWaitsBeforeItsFirstSubSkill)
{
    Testing::LoadTables(kChains);
    struct Case {
        int32_t group;
        /// The tick of the sub-skill's cast, after its parent's in tick 1.
        int32_t subTick;
    };
    // A sub-skill of no wait casts in the tick after the one that its wait ended in: five ticks take 0.4 s below 0,
    // one takes 1 ms, and with no wait it casts in tick 2.
    for (const Case c : {Case{13, 7}, Case{14, 3}, Case{15, 2}}) {
        SCOPED_TRACE(c.group);
        const int32_t parent = c.group * 100 + 1;
        EXPECT_EQ(Emissions(*Make(c.group, 1), 20),
                  (std::vector<std::pair<int32_t, int32_t>>{{1, parent}, {c.subTick, parent + 1}}));
    }
}

TEST_F(ActiveSkill, ACastWarningShowsOnceOrOnEveryCastByItsFlag)
{
    // Warning 1 once, 2 every time; 0 names none, and a warning without its flag is none.
    Testing::LoadTables({{"Skill", "id,group_id,lv,next_id,skill_type,skill_para,cool_down,damage_fix,cast_warning\n"
                                   "1601,16,1,0,1,250 90,0,10000,1 0\n1701,17,1,0,1,250 90,0,10000,2 1\n"
                                   "1801,18,1,0,1,250 90,0,10000,0 0\n1901,19,1,0,1,250 90,0,10000,1"}});
    std::vector<std::pair<int32_t, int32_t>> shown;
    const auto heard = BattleUIOpt::sharedInstance()->onShowWarning.Subscribe(
        [&](int32_t id, int32_t seconds) { shown.emplace_back(id, seconds); });
    struct Case {
        int32_t group;
        size_t shown;
    };
    for (const Case c : {Case{16, 1}, Case{17, 3}, Case{18, 0}, Case{19, 0}}) {
        SCOPED_TRACE(c.group);
        shown.clear();
        const auto skill = Make(c.group, 1, false);
        for (int32_t cast = 0; cast < 3; ++cast) {
            EXPECT_TRUE(skill->Use());
        }
        EXPECT_EQ(shown.size(), c.shown);
        for (const auto& [id, seconds] : shown) {
            EXPECT_EQ(id, c.group - 15);
            EXPECT_EQ(seconds, 3);
        }
    }
}

TEST_F(ActiveSkill, AnEmissionTellsItsGroupAndItsCasterAsTheFrameEnds)
{
    // What a cast sets off, as a passive that answers it, hears the skill's group and the unit that cast it.
    struct Heard : Engine::EventTarget {
        std::vector<std::pair<int32_t, Entity>> casts;
    } heard;
    BattleEvents::onSkillEmit.Add(&heard,
                                  [&heard](int32_t group, Entity caster) { heard.casts.emplace_back(group, caster); });
    Make(7, 1)->OnBeforeSkillEmit();
    EXPECT_TRUE(heard.casts.empty()) << "not within the cast";
    RunFrames(1);
    EXPECT_EQ(heard.casts, (std::vector<std::pair<int32_t, Entity>>{{7, host->self}}));
    BattleEvents::onSkillEmit.RemoveAll(&heard);
}

TEST_F(ActiveSkill, ACasterThatKillsItselfEndsAfterTheCastTime)
{
    Testing::LoadTables(kChains);
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    game.Init();
    struct Case {
        int32_t group;
        int32_t endTick;
    };
    // 0.8 s take eight ticks after the cast in tick 1, 0.801 s nine and 1.3 s thirteen. Group 12 leaves its caster
    // be. Group 22's sub-skill, cast in tick 2 and ticked by its parent, takes its 0.3 s in three more.
    for (const Case c : {Case{10, 9}, Case{20, 10}, Case{11, 14}, Case{12, 0}, Case{22, 5}}) {
        SCOPED_TRACE(c.group);
        host->self = game.world().Create(ECS::LifeAuth{5, false});
        const auto skill = Make(c.group, 1);
        int32_t ended = 0;
        for (int32_t tick = 1; tick <= 20 && ended == 0; ++tick) {
            skill->Tick(0.1f);
            const ECS::LifeAuth life = game.world().Get<ECS::LifeAuth>(host->self);
            if (life.deadCountDown && life.lifeTime == 0) {
                ended = tick;
            }
        }
        EXPECT_EQ(ended, c.endTick);
        EXPECT_EQ(log.Take(SkillAdapter::kKilledItsCasterLine), c.endTick > 0 ? 1 : 0);
    }

    // Standing still while emitting.
    Testing::LoadTables(kChains);
    host->self = game.world().Create(ECS::LifeAuth{});
    Make(9, 1)->OnBeforeSkillEmit();
    const ECS::StopMoveComponent stop = game.world().Get<ECS::StopMoveComponent>(host->self);
    EXPECT_TRUE(stop.value);
    EXPECT_EQ(stop.keepTime, 0.3f);
    host->self = game.world().Create(ECS::LifeAuth{});
    Make(10, 1)->OnBeforeSkillEmit();
    EXPECT_FALSE(game.world().Has<ECS::StopMoveComponent>(host->self)) << "no stop time, no stop";
    game.UnInit();
}

} // namespace
} // namespace TansyGame

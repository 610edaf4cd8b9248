/*
 * Runs a character unit's skill handling against small in-memory tables: gaining, levelling,
 * replacing, deleting and switching skills, and the weapons tied to them. The fixture loads the
 * tables, starts the shared game world and installs a cast counter, and it gives out fresh units,
 * each on an entity of its own. The tests call the unit directly and read back skill pointers,
 * group order, levels, the SKILL_COOL property and the equip directory. That property serves as a
 * ledger: it shows which skill rows have been added to the unit and which were taken back. Some
 * calls take a group id such as 7, others a skill id such as 701, and the two must not be mixed.
 */
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "support/game/CountingProducer.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <vector>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Index = UnitPropTypeIndex;

// Overrides nothing, so what the tests see is CharacterUnit's own behaviour.
class Fighter final : public CharacterUnit {};

// Group 7: three levels, cool-downs 1.5, 1.2 and 1 s. Groups 21 to 27 take a main slot at one level each; group 30 is
// of rogue type 2. Groups 8 and 9 are the weapon skills that replace 7. Equip 10101 is the default weapon, of group 7.
// Group 31, of two levels, shows a weapon of its own in the unit's hand. Equip 10102 names no skill and 10103 a group
// without rows. Group 60 strikes every 0.5 s.
const Testing::InlineTables kTables{
    {"Skill", "id,group_id,lv,next_id,cool_down,rogue_type,replace_weapon,replace_slot,skill_type,skill_para\n"
              "701,7,1,702,1500,1,,,,\n702,7,2,703,1200,1,,,,\n703,7,3,0,1000,1,,,,\n801,8,1,0,800,1,,,,\n"
              "901,9,1,0,900,1,,,,\n2101,21,1,0,100,1,,,,\n2201,22,1,0,100,1,,,,\n2301,23,1,0,100,1,,,,\n"
              "2401,24,1,0,100,1,,,,\n2501,25,1,0,100,1,,,,\n2601,26,1,0,100,1,,,,\n2701,27,1,0,100,1,,,,\n"
              "3001,30,1,0,100,2,,,,\n3101,31,1,3102,100,1,Prefab/weapon/staff,slot_hand,,\n"
              "3102,31,2,0,100,1,Prefab/weapon/staff,slot_hand,,\n"
              "6001,60,1,0,500,1,,,1,250 90"},
    {"SkillPassive", "id,group_id,lv,rogue_type\n"
                     "4101,41,1,1\n4201,42,1,1\n4301,43,1,1\n4401,44,1,1\n4501,45,1,1\n4601,46,1,1\n4701,47,1,1\n"
                     "4801,48,1,3"},
    {"Equip", "id,skill,skill_lv,equip_slot\n10101,7,2,slot_weapon\n10102,0,1,slot_weapon\n10103,99,1,slot_weapon"},
    {"Global", "id,clint_value_1\nNoWeaponDefault,10101"},
};

using Testing::CountingProducer;

// The members game and world are bound by their initialisers before the constructor's body runs.
// The reference world is thus taken before Init() and must still name the running world after it.
struct SkillsTest : Testing::KitTest {
    SkillsTest()
    {
        // The tables go in before the world starts and before a unit is made, because units look
        // up skill, equip and global rows by id.
        Testing::LoadTables(kTables);
        game.Init();
        CountingProducer::Install();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        // Undoes the constructor's steps in reverse order, and leaves the base class for last.
        CountingProducer::Uninstall();
        game.UnInit();
        KitTest::TearDown();
    }

    // The scene object is bare, without child objects for a body or slots; these tests look only
    // at skills and equipment. Two units from here never share an entity, which lets casts be
    // counted per unit.
    Shared<Fighter> Make()
    {
        auto unit = MakeShared<Fighter>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("unit")->transform(), 1);
        return unit;
    }
    // Keeps the order of the list and any repeats, so comparing the result also checks the order
    // in which the unit lists its skills.
    static std::vector<int32_t> Groups(const CharacterUnit::SkillList& skills)
    {
        std::vector<int32_t> groups;
        for (const Shared<ISkill>& skill : skills) {
            groups.push_back(skill->group());
        }
        return groups;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
};

// SKILL_COOL grows by the cool-down of each level reached, in seconds, while the table holds
// milliseconds: 1500 gives 1.5, level 2 makes it 2.7 and level 3 makes it 3.7.
TEST_F(SkillsTest, AddingAHeldGroupLevelsItAndAddsItsBonusAgain)
{
    const auto unit = Make();
    const Shared<SkillAdapter> skill = unit->AddActiveSkill(7, true, 1, false);
    ASSERT_TRUE(skill);
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 1.5F);
    // Asking again for level 1 raises the held skill from 1 to 2. It is levelled in place, so a
    // pointer taken earlier stays the unit's skill.
    EXPECT_EQ(unit->AddActiveSkill(7, true, 1, false), skill);
    EXPECT_EQ(skill->level(), 2);
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 1.5F + 1.2F);
    unit->AddSkill(7, SkillUseType::Active, 3, false);
    EXPECT_EQ(skill->level(), 3);
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 1.5F + 1.2F + 1);

    // Only the 1 s of level 3 is taken back, 3.7 - 1 = 2.7; what levels 1 and 2 added stays on the
    // unit although the skill is gone.
    unit->DelSkill(7, false);
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 1.5F + 1.2F) << "the deletion takes back the last level's";
    EXPECT_FALSE(unit->TryGetExistSkill(7));
    // Group 7 has rows and is no longer held, so these refusals come from the kind alone.
    for (const SkillUseType kind : {SkillUseType::Unknown, SkillUseType::SuperSkill, SkillUseType::MasterActive}) {
        EXPECT_FALSE(unit->AddSkill(7, kind, 1, false)) << static_cast<int32_t>(kind);
    }
    EXPECT_FALSE(unit->AddActiveSkill(99, true, 1, false)) << "a group without rows";
}

TEST_F(SkillsTest, EveryHeldSkillCoolsDownWithItsUnitAndNoneWhileItHasFallen)
{
    // Held skills, such as the leaders' skills of the battle's buttons, cast only when asked and cool down as their
    // unit ticks.
    const Shared<Fighter> unit = Make();
    // The argument is a skill id, the row 701, and not a group id; asking twice for it gives back
    // the one skill held.
    const Shared<SkillAdapter> slow = unit->GetOrAddSkillWithNoTick(701);
    const Shared<SkillAdapter> quick = unit->GetOrAddSkillWithNoTick(801);
    ASSERT_TRUE(slow && quick);
    EXPECT_EQ(unit->GetOrAddSkillWithNoTick(701), slow) << "one of a group";
    EXPECT_FALSE(unit->GetOrAddSkillWithNoTick(799)) << "a skill without a row";
    slow->StartCoolDown();
    quick->StartCoolDown();
    // Leaves 0.5 s of the slow skill's 1.5 s and uses up the quick one's 0.8 s.
    unit->Tick(1);
    EXPECT_TRUE(slow->isCooling()) << "1.5 s";
    EXPECT_FALSE(quick->isCooling()) << "0.8 s";
    unit->MarkDead();
    // If this second counted, the slow skill would be ready at the next check, since it had only
    // 0.5 s to go.
    unit->Tick(1);
    EXPECT_TRUE(slow->isCooling()) << "a fallen unit's skills stand still";
    unit->Revive();
    // The living ticks now add up to 1 + 0.5 = 1.5 s, and a cool-down that has just been used up
    // counts as over.
    unit->Tick(0.5f);
    EXPECT_FALSE(slow->isCooling());
}

TEST_F(SkillsTest, AHeldSkillCastsOnlyWhenAskedWhileAGainedOneCastsByItselfEachTimeItHasCooled)
{
    // Held skills are the leaders' skills of the battle's buttons: one made ready, one cast when asked, one prepared
    // before it was asked.
    const Shared<Fighter> gained = Make();
    const Shared<Fighter> ready = Make();
    const Shared<Fighter> asked = Make();
    const Shared<Fighter> prepared = Make();
    const Shared<Fighter> fallen = Make();
    ASSERT_TRUE(gained->AddActiveSkill(60, true, 1, false));
    ASSERT_TRUE(ready->GetOrAddSkillWithNoTick(6001));
    // The unit was never given this skill beforehand; asking for it is enough to make it cast, and
    // it does so within the call, before any tick.
    asked->UseSkill(6001, 1);
    // Preparing must not cast by itself: the count after both calls is still one.
    prepared->PrepareSkillUse(6001);
    prepared->UseSkill(6001, 1);
    fallen->MarkDead();
    fallen->UseSkill(6001, 1);
    asked->UseSkill(6099, 1); // a skill without a row: nothing
    const auto castsOf = [](const Shared<Fighter>& unit) { return CountingProducer::Of(unit->entity()); };
    EXPECT_EQ(castsOf(asked), 1);
    EXPECT_EQ(castsOf(prepared), 1);
    EXPECT_EQ(castsOf(fallen), 0) << "a fallen unit casts nothing";
    // Four ticks make one second. With the first cast on the first tick and 0.5 s between casts,
    // the second comes two ticks later and a third would need a fifth tick. The skills that cast
    // only when asked must stay at their counts through the same ticks.
    for (int32_t tick = 0; tick < 4; ++tick) {
        for (const Shared<Fighter>& unit : {gained, ready, asked, prepared}) {
            unit->Tick(0.25F);
        }
    }
    EXPECT_EQ(castsOf(gained), 2) << "at once, then after its 0.5 s";
    EXPECT_EQ(castsOf(ready), 0);
    EXPECT_EQ(castsOf(asked), 1);
    EXPECT_EQ(castsOf(prepared), 1);
}

// The limit is six main slots for active skills and six for passive ones, counted apart. A skill
// stays outside the limit through its rogue type, its pet kind or the caller's flag.
TEST_F(SkillsTest, SixSkillsFillTheMainSlotsAndExtraSkillsTakeNone)
{
    const auto unit = Make();
    for (const int32_t group : {21, 22, 23, 24, 25, 26}) {
        ASSERT_TRUE(unit->AddActiveSkill(group, true, 1, false)) << group;
    }
    // The slots are full, so the seventh is refused outright and not kept as an extra skill; the
    // same group is accepted below once no main slot is asked for.
    EXPECT_FALSE(unit->AddActiveSkill(27, true, 1, false));
    EXPECT_TRUE(unit->AddActiveSkill(30, true, 1, false)) << "rogue type 2";
    EXPECT_TRUE(unit->AddActiveSkill(27, false, 1, false)) << "not asked for a main slot";
    const auto byEffect = Make();
    EXPECT_TRUE(byEffect->AddAutoTickSkill(2101, 1, false));
    EXPECT_FALSE(byEffect->AddAutoTickSkill(2199, 1, false)) << "a skill without a row";
    // A kind of -1 means both active and passive skills, which is why the count further down is 6
    // + 6 = 12.
    EXPECT_EQ(byEffect->CountMainSlotSkills(-1), 0) << "an effect's skill takes no main slot";
    EXPECT_EQ(unit->CountMainSlotSkills(static_cast<int32_t>(SkillUseType::Active)), 6);
    EXPECT_EQ(Groups(unit->GetSkillList(SkillUseType::Active)), (std::vector<int32_t>{21, 22, 23, 24, 25, 26}));
    // The full list names the six slot skills and then the extra ones in the order they were
    // gained; the list by kind leaves the extra ones out.
    EXPECT_EQ(Groups(unit->GetSkillList(-1)), (std::vector<int32_t>{21, 22, 23, 24, 25, 26, 30, 27}));
    EXPECT_EQ(Groups(unit->GetExtActive()), (std::vector<int32_t>{30, 27}));
    EXPECT_FALSE(unit->AddSkill(31, SkillUseType::Active, 1, false)) << "an active skill given by its kind takes one";
    EXPECT_TRUE(unit->AddSkill(31, SkillUseType::PetActive, 1, false)) << "a pet's takes none";

    for (const int32_t group : {41, 42, 43, 44, 45, 46}) {
        ASSERT_TRUE(unit->AddSkill(group, SkillUseType::Passive, 1, false)) << group;
    }
    EXPECT_FALSE(unit->AddSkill(47, SkillUseType::Passive, 1, false));
    EXPECT_TRUE(unit->AddSkill(48, SkillUseType::Passive, 1, false)) << "rogue type 3";
    // Group 47 was refused a moment ago as a plain passive, so only the kind makes the difference.
    EXPECT_TRUE(unit->AddSkill(47, SkillUseType::PetPassive, 1, false)) << "a pet's takes no main slot";
    EXPECT_EQ(unit->CountMainSlotSkills(-1), 12);
    EXPECT_EQ(Groups(unit->GetSkillList(SkillUseType::Passive)), (std::vector<int32_t>{41, 42, 43, 44, 45, 46}));
    EXPECT_EQ(Groups(unit->GetExtPassive()), (std::vector<int32_t>{48, 47}));
    // Nine active skills, 21 to 26 with 30, 27 and 31, and eight passive ones, 41 to 46 with 48
    // and 47. The refused attempts left nothing behind.
    EXPECT_EQ(unit->GetSkillList(-1).Count(), 9 + 8);
}

TEST_F(SkillsTest, TheWeaponKeepsItsPlaceWhenItsSkillIsReplaced)
{
    const auto unit = Make();
    // Weapon id 0 falls back to the default named in the Global table, 10101, whose row gives
    // group 7 at level 2.
    unit->EquipWeapon(0, 0);
    ASSERT_TRUE(unit->mainWeapon());
    const Shared<EquipUnit> weapon = unit->mainWeapon();
    EXPECT_EQ(weapon->id(), 10101);
    EXPECT_EQ(unit->GetMainSkillGroupID(), 7);
    EXPECT_EQ(unit->mainSkill()->level(), 2) << "the row's skill level";
    EXPECT_EQ(weapon->skill(), unit->mainSkill());
    EXPECT_EQ(unit->mainSkill()->weapon(), weapon);

    EXPECT_FALSE(unit->ReplaceMainWeaponSkill(7, 1)) << "its own group";
    EXPECT_FALSE(Make()->ReplaceMainWeaponSkill(8, 1)) << "a unit without a weapon";
    // Still the 1.2 s of level 2 alone, so the refused replacement changed nothing.
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 1.2F);
    // The old skill's 1.2 s goes and the new one's 0.8 s comes in twice, so the property ends at
    // 1.6. The weapon object stays and only its skill changes.
    EXPECT_TRUE(unit->ReplaceMainWeaponSkill(8, 1));
    EXPECT_EQ(unit->GetMianSkillID(), 801);
    EXPECT_FLOAT_EQ(unit->GetProp(Index::SKILL_COOL), 0.8F * 2) << "added as it is made, and again by the weapon";
    EXPECT_FALSE(unit->TryGetExistSkill(7));
    EXPECT_EQ(weapon->skillGroup(), 8);

    unit->AddActiveSkill(21, true, 1, false);
    // Group 21 is not the weapon's group, so this swap must not go through the weapon.
    unit->ReplaceSkill(21, 22, SkillUseType::Active, 1);
    EXPECT_EQ(unit->GetMainSkillGroupID(), 8) << "another skill leaves the weapon alone";
    EXPECT_TRUE(unit->TryGetExistSkill(22));
    unit->AddPassiveSkill(41, 1, true, false);
    unit->ReplaceSkill(41, 42, SkillUseType::Passive, 1);
    EXPECT_FALSE(unit->TryGetExistSkill(41)) << "a passive's mix takes its place";
    EXPECT_TRUE(unit->TryGetExistSkill(42));
    // Group 8 is the one the weapon holds, so the general replacement has to end in the same place
    // as ReplaceMainWeaponSkill: the same weapon object, now with group 9.
    unit->ReplaceSkill(8, 9, SkillUseType::Weapon, 1);
    EXPECT_EQ(unit->mainWeapon(), weapon);
    EXPECT_EQ(weapon->skillGroup(), 9);
    EXPECT_FALSE(unit->ReplaceMainWeaponSkill(99, 1)) << "a group without rows";

    // Deleting the weapon's group also clears the main skill, and its id then reads 0 and not the
    // id of the deleted skill.
    unit->DeleteActiveSkill(9, false);
    EXPECT_FALSE(unit->mainSkill());
    EXPECT_EQ(unit->GetMianSkillID(), 0);
}

TEST_F(SkillsTest, AWeaponWithoutASkillToGiveIsNotTakenUp)
{
    struct Case {
        int32_t weapon;
        /// Also tried on a unit that holds the default weapon, which keeps it.
        bool armedKeepsItsOwn;
    };
    // A weapon that names no skill, one of a group without rows, and one that does not exist.
    for (const Case& c : {Case{10102, true}, Case{10103, false}, Case{10199, true}}) {
        SCOPED_TRACE(c.weapon);
        const auto bare = Make();
        bare->EquipWeapon(c.weapon, 1);
        EXPECT_FALSE(bare->mainWeapon());
        // The failed weapon must not be left in the directory either, where it would stand without
        // a skill.
        EXPECT_EQ(bare->equipDir().Count(), 0);
        if (!c.armedKeepsItsOwn) {
            continue;
        }
        const auto armed = Make();
        armed->EquipWeapon(0, 0);
        const Shared<EquipUnit> held = armed->mainWeapon();
        ASSERT_TRUE(held);
        // A refused weapon must not cost the unit the one it holds: the same object stays, still
        // tied to the main skill, as the directory's only entry.
        armed->EquipWeapon(c.weapon, 1);
        EXPECT_EQ(armed->mainWeapon(), held);
        EXPECT_EQ(held->id(), 10101);
        EXPECT_EQ(held->skill(), armed->mainSkill());
        EXPECT_EQ(armed->equipDir().Count(), 1);
    }
}

TEST_F(SkillsTest, EffectsWaitForTheirGroupAndCountTheirRepeats)
{
    const auto unit = Make();
    // The first argument is the skill group waited for, the second the effect. The same pair twice
    // makes one entry with a count of 2, so group 7 ends with effect 5 counted twice and effect 6
    // once.
    unit->AddEffectToDelay(7, 5);
    unit->AddEffectToDelay(7, 5);
    unit->AddEffectToDelay(7, 6);
    unit->AddEffectToDelay(8, 5);
    // Takes off the only effect of group 8, yet the group keeps its key, as the last check of this
    // test shows.
    unit->RemoveEffectFromDelay(8, 5);
    List<DelayEffectData> waiting;
    ASSERT_TRUE(unit->delaySkillEffects().TryGet(7, waiting));
    ASSERT_EQ(waiting.Count(), 2);
    EXPECT_EQ(waiting[0].count, 2);
    EXPECT_EQ(waiting[1].count, 1);
    // The end of one takes off that effect alone, whatever stands before it; an effect not waiting takes off none.
    unit->AddEffectToDelay(9, 5);
    unit->AddEffectToDelay(9, 6);
    // Effect 6 stands second in the list, so removing it shows that the entry is found by its
    // effect and not by its place.
    unit->RemoveEffectFromDelay(9, 6);
    unit->RemoveEffectFromDelay(9, 4);
    ASSERT_TRUE(unit->delaySkillEffects().TryGet(9, waiting));
    ASSERT_EQ(waiting.Count(), 1);
    EXPECT_EQ(waiting[0].effectId, 5);
    // Gaining the skill is what releases the waiting effects; group 8, which gained none, is
    // untouched.
    unit->AddActiveSkill(7, true, 1, false);
    EXPECT_FALSE(unit->delaySkillEffects().ContainsKey(7)) << "released with the skill";
    EXPECT_TRUE(unit->delaySkillEffects().ContainsKey(8));
}

TEST_F(SkillsTest, TheSwitchStopsTheMainSlotSkillsOfItsKindAndThoseThatComeWhileItIsOff)
{
    // Groups 21 and 41 take main slots, 30 and 48 do not; group 22 comes while the active skills are off.
    const auto unit = Make();
    unit->AddActiveSkill(21, true, 1, false);
    unit->AddActiveSkill(30, true, 1, false);
    unit->AddPassiveSkill(41, 1, true, false);
    unit->AddPassiveSkill(48, 1, true, false);
    // Lists the probed groups whose skill is held and enabled, in ascending order. A group not
    // held is passed over, as 22 would be before it is added.
    const auto enabled = [&] {
        std::vector<int32_t> groups;
        for (const int32_t group : {21, 22, 30, 41, 48}) {
            if (const Shared<ISkill> skill = unit->TryGetExistSkill(group); skill && skill->isEnable()) {
                groups.push_back(group);
            }
        }
        return groups;
    };
    // The list gives the whole state after the step, not the change it makes, so the steps depend
    // on their order.
    struct Step {
        SkillUseType type;
        bool enable;
        std::vector<int32_t> enabled;
    };
    const Step steps[] = {
        {SkillUseType::Active, false, {30, 41, 48}},
        {SkillUseType::Passive, false, {30, 48}},
        {SkillUseType::Active, true, {21, 22, 30, 48}},
        {SkillUseType::Passive, true, {21, 22, 30, 41, 48}},
        // A pet's kinds switch the same slots; a weapon's switches none.
        {SkillUseType::PetActive, false, {30, 41, 48}},
        {SkillUseType::Weapon, false, {30, 41, 48}},
        {SkillUseType::PetPassive, false, {30, 48}},
        {SkillUseType::Weapon, true, {30, 48}},
        {SkillUseType::PetActive, true, {21, 22, 30, 48}},
        {SkillUseType::PetPassive, true, {21, 22, 30, 41, 48}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(fmt::format("{} {}", static_cast<int32_t>(step.type), step.enable));
        unit->SetAllMainSlotSkillEnableState(step.type, step.enable);
        // True in the first step only, when active skills are off. Group 22 then has to arrive
        // disabled and be switched on in the third step together with 21.
        if (!unit->TryGetExistSkill(22)) {
            unit->AddActiveSkill(22, true, 1, false);
        }
        EXPECT_EQ(enabled(), step.enabled);
    }
}

TEST_F(SkillsTest, ASkillThatNamesAWeaponShowsItInItsSlotAndKeepsItAsItLevels)
{
    const auto unit = Make();
    const Shared<SkillAdapter> skill = unit->AddActiveSkill(31, true, 1, false);
    unit->AddActiveSkill(21, true, 1, false);
    ASSERT_EQ(unit->equipDir().Count(), 1) << "only the skill that names a weapon";
    // The directory is keyed by the skill's group, and Find gives a pointer to the entry itself,
    // hence the double dereference below.
    const Shared<EquipUnit>* staff = unit->equipDir().Find(31);
    ASSERT_TRUE(staff);
    EXPECT_EQ((*staff)->skill(), skill);
    EXPECT_EQ((*staff)->weaponSrcPath(), "Prefab/weapon/staff");
    EXPECT_EQ((*staff)->weaponSlotName(), "slot_hand");

    EXPECT_EQ(unit->AddActiveSkill(31, true, 1, false), skill);
    EXPECT_EQ(skill->level(), 2);
    EXPECT_EQ(unit->equipDir().Count(), 1);
    EXPECT_EQ(*unit->equipDir().Find(31), *staff) << "the same weapon, with the skill's next level";
    EXPECT_EQ((*staff)->skill(), skill);

    unit->DeleteActiveSkill(31, false);
    // The pointer staff leads into the directory, so after the deletion the entry is looked up
    // anew. The skill is a new object too, and the weapon must not go on holding the deleted one.
    const Shared<SkillAdapter> again = unit->AddActiveSkill(31, true, 1, false);
    ASSERT_NE(again, skill);
    EXPECT_EQ((*unit->equipDir().Find(31))->skill(), again) << "taken again, the weapon holds the new skill";
}

} // namespace
} // namespace TansyGame

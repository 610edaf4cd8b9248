/*
 * Pins two lookups on the kinds of unit property: from a numeric id to an index in the store, and
 * from an index to its special and skill flags. The second test holds a full table in the store's
 * order, so a kind that is added or moved must be entered here too.
 */
#include "game/units/UnitPropKinds.h"
#include "game/units/UnitPropType.h"

#include <gtest/gtest.h>

#include <array>

namespace TansyGame {
namespace {

TEST(UnitPropTypeMapping, IdsMapToIndexesAcrossTheGaps)
{
    // The ids sit on both sides of the gaps: 114 gives 13 and 130 gives 14, while 115, between
    // them, gives -1, as does 0. The highest, 302, gives 35, the last row of the table below. The
    // first entry spells out std::pair because the type of the brace-only ones is deduced from it.
    for (const auto [id, index] : {std::pair(101, 0), {114, 13}, {130, 14}, {201, 25}, {302, 35}, {115, -1}, {0, -1}}) {
        EXPECT_EQ(UnitPropTypeMapping::ToIndex(id), UnitPropTypeIndex{index}) << id;
    }
}

// Every kind of property, in the order of the unit's store. A special one (the skills' figures and the pick-ups'
// bonuses) gives back only its share when a passive's change is taken back; a skill's one reaches each skill the unit
// gains later.
TEST(UnitPropKinds, OnlyTheSkillsFiguresAndThePickUpsBonusesAreSpecialAndOnlyTheSkillsOwnAreTheSkills)
{
    using enum UnitPropTypeIndex;
    struct Case {
        UnitPropTypeIndex index;
        bool special, skill;
    };
    // The two flags are independent: SKILL_DAMAGE is a skill's property without being special,
    // while EXP_GOT and GOLD_GOT are special without being a skill's.
    constexpr std::array kCases{
        Case{CUR_HP, false, false},
        Case{MAX_HP, false, false},
        Case{ATK, false, false},
        Case{DEF, false, false},
        Case{SPEED, false, false},
        Case{ATTRACT, false, false},
        Case{CRIT, false, false},
        Case{CRIT_DEF, false, false},
        Case{CRIT_HURT, false, false},
        Case{CRIT_HURT_DEF, false, false},
        Case{HURT_UP, false, false},
        Case{HURT_DOWN, false, false},
        Case{PVP_DAMAGE, false, false},
        Case{PVP_REDUCE, false, false},
        Case{TYPE_DEF, false, false},
        Case{MONSTER_TYPE_NORMAL_HURT, false, false},
        Case{MONSTER_TYPE_ELITE_HURT, false, false},
        Case{MONSTER_TYPE_MASTER_HURT, false, false},
        Case{RACE_TYPE_DEF, false, false},
        Case{RACE_TYPE_HUMAN_HURT, false, false},
        Case{RACE_TYPE_CORPSE_HURT, false, false},
        Case{RACE_TYPE_INSECT_HURT, false, false},
        Case{RACE_TYPE_ANIMAL_HURT, false, false},
        Case{RACE_TYPE_GHOST_HURT, false, false},
        Case{RACE_TYPE_MACHINERY_HURT, false, false},
        Case{RECOVERY_NORMAL, false, false},
        Case{RECOVERY_CARE, false, false},
        Case{SKILL_COOL, true, true},
        Case{SKILL_LASTS, true, true},
        Case{SKILL_RANGE, true, true},
        Case{MISSILE_DIS, true, true},
        Case{MISSILE_SPEED, true, true},
        Case{REVIVE_HP, false, false},
        Case{SKILL_DAMAGE, false, true},
        Case{EXP_GOT, true, false},
        Case{GOLD_GOT, true, false},
    };
    // The array's size is deduced from its rows, so a new kind before PROPT_MAX stops the build
    // until it has a row here.
    static_assert(kCases.size() == static_cast<size_t>(PROPT_MAX));
    for (size_t i = 0; i < kCases.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(static_cast<int32_t>(c.index));
        // Matching size and order together prove that each index occurs exactly once. The check is
        // fatal because, after one misplaced row, the later ones would fail as well and hide the
        // cause.
        ASSERT_EQ(static_cast<size_t>(c.index), i) << "the table keeps the store's order";
        EXPECT_EQ(IsSpecialProp(c.index), c.special);
        EXPECT_EQ(IsSkillProp(c.index), c.skill);
    }
}

} // namespace
} // namespace TansyGame

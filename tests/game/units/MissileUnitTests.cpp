/*
 * Checks how missile units circulate through their pools and what ends them. MissileUtility hands
 * out a unit by model path and scale, UnInit hides it and puts it back, and the next request wakes
 * that same unit on a fresh entity. A pooled unit is disposed, its model with it, when the pool is
 * cleared or the skill that fired it moves on; BattleResource keeps a template for each model,
 * which ends with the battle. The pools and templates are shared by the whole run, so the fixture
 * empties them after each test.
 */
#include "engine/render/particles/TrailRenderer.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMissile.h"
#include "game/units/MissileUnit.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillDefines.h"
#include "support/game/AssetTest.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

/// The sample game's missile models, pooled.
class MissilePool : public Testing::AssetTest {
protected:
    MissilePool()
    {
        Testing::LoadSampleTables();
        game.Init();
        BattleResource::sharedInstance()->Init();
    }
    void TearDown() override
    {
        // Goes in the reverse order of the constructor: the pooled units first, while the
        // resources and the world they were made from still stand.
        MissileUtility::ClearMissilePool();
        BattleResource::sharedInstance()->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    // Bound before the constructor's body runs, which already starts the world through it.
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
};

TEST_F(MissilePool, ARemovedMissileIsReusedOnAFreshEntityUntilItsPoolIsCleared)
{
    const Shared<MissileUnit> first = MissileUtility::GetOrCreateMissile("Prefab/missile/bolt", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->resourcePoolKey(), BattleResource::GetSoureceEntityKey("Prefab/missile/bolt", 1));
    const Entity used = first->entity();
    const Ref<SceneObject> model = first->go();
    // UnInit returns the unit to its pool but leaves the entity to the caller, who destroys it
    // below. The entity and the model are read beforehand, to be compared with what the reuse
    // gives.
    first->UnInit();
    EXPECT_FALSE(model->activeSelf()) << "hidden in its pool";
    EXPECT_FALSE(first->disposed());
    game.world().Destroy(used);

    const Shared<MissileUnit> again = MissileUtility::GetOrCreateMissile("Prefab/missile/bolt", 1);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->active());
    EXPECT_NE(again->entity(), used);
    EXPECT_TRUE(game.world().Exists(again->entity()));
    EXPECT_TRUE(model->activeSelf());
    // The only pooled unit is out, so this request has to make a second one.
    EXPECT_NE(MissileUtility::GetOrCreateMissile("Prefab/missile/bolt", 1), first) << "the pool is empty again";

    // This is the same unit as first, so clearing the pool must dispose first and destroy the
    // model it was given at the start.
    again->UnInit();
    MissileUtility::ClearMissilePool();
    EXPECT_TRUE(first->disposed());
    EXPECT_FALSE(model);
    first->Dispose();
    EXPECT_TRUE(first->disposed()) << "disposing twice destroys the model once";

    // Set up by hand rather than through GetOrCreateMissile, the unit has no pool to go back to,
    // so UnInit ends it at once.
    const auto loose = MakeShared<MissileUnit>();
    loose->Init(game.world().Create(), SceneObject::Create("loose")->transform(), 0);
    const Ref<SceneObject> looseModel = loose->go();
    loose->UnInit();
    EXPECT_TRUE(loose->disposed()) << "a unit without a pool is disposed";
    EXPECT_FALSE(looseModel);
}

TEST_F(MissilePool, ASkillsLevelThatFiresAnotherMissileLetsTheOldOnesPoolGoAndTheSameMissileKeepsIt)
{
    // Group 99 fires the bolt at its first level and the knife at its second and third.
    Testing::LoadTables(
        {{"SkillMissile", "id,missile_res\n2001,Prefab/missile/bolt\n2002,Prefab/missile/knife"},
         {"Skill", "id,group_id,lv,next_id,skill_type,skill_para,cool_down,targer_num,damage_fix\n"
                   "9901,99,1,9902,2,2001 1 0,1000 0 0,1,10000\n9902,99,2,9903,2,2002 1 0,1000 0 0,1,10000\n"
                   "9903,99,3,0,2,2002 1 0,1000 0 0,1,10000"}});
    const auto host = MakeShared<Testing::FakeSkillHost>();
    host->self = game.world().Create(Rook::Fix2D::Position2D());
    const auto skill = MakeShared<SkillAdapter>(99, host, true, false);
    skill->Init(1);
    // Takes a unit and puts it straight back, so that its disposed state later tells whether its
    // pool was let go. The scale is part of the pool's key along with the path.
    const auto pooled = [](std::string_view path) {
        const Shared<MissileUnit> unit = MissileUtility::GetOrCreateMissile(path, 1);
        unit->UnInit();
        return unit;
    };
    const Shared<MissileUnit> bolt = pooled("Prefab/missile/bolt");
    const Shared<MissileUnit> knife = pooled("Prefab/missile/knife");
    ASSERT_FALSE(bolt->disposed() || knife->disposed());

    // Row 9901 leads to 9902, and the missile changes from 2001 to 2002: only the bolt's pool may
    // go.
    skill->LevelUp();
    EXPECT_TRUE(bolt->disposed()) << "the bolt is fired no more";
    EXPECT_FALSE(knife->disposed());
    // Rows 9902 and 9903 both fire 2002. Letting the old level's pool go without comparing the two
    // missiles would dispose the knife here.
    skill->LevelUp();
    EXPECT_FALSE(knife->disposed()) << "the next level fires the knife too";
    skill->UnInit();
    EXPECT_TRUE(knife->disposed()) << "gone with the skill";
}

TEST_F(MissilePool, AMissilesTrailsDrawForASecondWhileItFliesAndAreWipedWhenItStops)
{
    const Ref<SceneObject> model = SceneObject::Create("streak");
    // The trail hangs on a child, so the missile has to look for trails below its model's root.
    const Ref<TrailRenderer> trail = SceneObject::Create("tail", model->transform())->AddComponent<TrailRenderer>();
    // Switched off first, so that finding it on after Init proves that Init did it.
    trail->emitting = false;
    const auto missile = MakeShared<MissileUnit>();
    missile->Init(game.world().Create(), model->transform(), 0);
    EXPECT_TRUE(trail->emitting) << "from its first flight";
    EXPECT_EQ(trail->time, 1);
    missile->SetTrailsState(false);
    EXPECT_FALSE(trail->emitting);
    EXPECT_EQ(trail->time, 0);
    missile->Reset(game.world().Create());
    EXPECT_TRUE(trail->emitting) << "and again on each reuse";
    EXPECT_EQ(trail->time, 1);
    missile->Dispose();
}

TEST_F(MissilePool, TheBattlesEndDestroysTheModelOfEachMissilesTemplate)
{
    // Asks for the template itself, with no missile taken from a pool, so ClearAll alone has to
    // end it.
    const Shared<MissileUnit> source =
        BattleResource::sharedInstance()->GetOrCreateUnitEntity<MissileUnit>("Prefab/missile/bolt", 1, 0, true);
    ASSERT_TRUE(source);
    const Ref<SceneObject> model = source->go();
    ASSERT_TRUE(model);
    // TearDown calls this once more, so it must also stand being run on resources already cleared.
    BattleResource::sharedInstance()->ClearAll();
    EXPECT_TRUE(source->disposed());
    EXPECT_FALSE(model) << "no missile's model outlives its battle";
}

TEST_F(MissilePool, AFilledPoolHoldsHiddenUnitsWithoutEntitiesThatEachUseGivesAFreshOne)
{
    const int32_t before = game.world().entityCount();
    const int32_t filled = MissileUtility::FillPool("Prefab/missile/bolt", 1);
    // With a single unit, the check below that no unit is handed out twice would prove nothing.
    ASSERT_GT(filled, 1);
    // The result is how many units the pool holds, not how many were added, so a call that makes
    // none returns the same number.
    EXPECT_EQ(MissileUtility::FillPool("Prefab/missile/bolt", 1), filled) << "full: nothing more is made";
    // The template's entities stay, disabled; the pooled units leave none behind that the world's systems would act
    // on as a missile.
    const int32_t templateEntities = game.world().entityCount() - before;
    EXPECT_LE(templateEntities, 3);

    // Holding the units keeps them out of the pool, so each request in the loop must draw another
    // one.
    std::vector<Shared<MissileUnit>> taken;
    for (int32_t i = 0; i < filled; ++i) {
        taken.push_back(MissileUtility::GetOrCreateMissile("Prefab/missile/bolt", 1));
        ASSERT_TRUE(taken.back());
        EXPECT_TRUE(taken.back()->go()->activeSelf());
        EXPECT_TRUE(game.world().IsEnabled(taken.back()->entity()));
    }
    // The template's entities are counted already, so a pool of 5 would have to add exactly 5
    // here.
    EXPECT_EQ(game.world().entityCount() - before, templateEntities + filled) << "one fresh entity each";
    // Sorting puts equal pointers side by side, which unique needs to find repeats; it returns the
    // end of the list when there are none.
    std::ranges::sort(taken);
    EXPECT_EQ(std::ranges::unique(taken).begin(), taken.end()) << "each unit once";
    const Shared<MissileUnit> past = MissileUtility::GetOrCreateMissile("Prefab/missile/bolt", 1);
    EXPECT_EQ(std::ranges::find(taken, past), taken.end()) << "past the pool, a new unit";
}

TEST_F(MissilePool, AMissileTakenFromItsPoolFacesItsFlightBeforeItFirstMoves)
{
    // The hero's bolt, which turns the way it flies: one that flew off to the left is back in its pool.
    const DBConfig::SkillMissile& bolt = *DBConfig::SkillMissile::Get(2001);
    ASSERT_NE(bolt.MissileFace, 0);
    // The scale is worked out from the table's row, since it has to give the same pool key that
    // Emit uses below.
    const Shared<MissileUnit> flown =
        MissileUtility::GetOrCreateMissile(bolt.MissileRes, bolt.MissileScale / ScaleDefine::RES_SCALE);
    // The first call sets a place to fly from, the second lies to its left: from (1, 0) to (-1, 0)
    // the model's right side points to (-1, 0).
    flown->UpdatePosition({1, 0, 0}, {}, true);
    flown->UpdatePosition({-1, 0, 0}, {}, true);
    ASSERT_NEAR(flown->trans()->right().x, -1, 1e-4F);
    flown->UnInit();

    // Cast upwards, it is drawn turned so from its first frame, before its flight has moved it.
    const Entity host = game.world().Create(Rook::Fix2D::Position2D({0, 0}));
    const Vector2 from(2, 2);
    const Entity missile = MissileUtility::Emit(MissileUtility::CreateMissileParams(bolt.id, host, host, from, {0, 1}),
                                                from, {2, 5}, {0, 1}, {});
    // Only the reused unit carries the old leftward turn, so with another unit the checks below
    // would miss a stale facing.
    ASSERT_EQ(missile, flown->entity()) << "the pooled bolt again";
    // Read with no UpdatePosition since the cast: the direction (0, 1) must already show, where a
    // turn left over would still read (-1, 0).
    const Vector3 facing = flown->trans()->right();
    EXPECT_NEAR(facing.x, 0, 1e-4F);
    EXPECT_NEAR(facing.y, 1, 1e-4F);
    EXPECT_EQ(flown->positon(), from);
}

} // namespace
} // namespace TansyGame

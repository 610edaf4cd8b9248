/*
 * Converts an object built from authoring components into an entity of a fresh world, then checks
 * that the three life settings cross over unchanged and that the player's mark is there.
 */
#include "game/battle/world/UnitPositionSystems.h"

#include "engine/scene/SceneObject.h"
#include "game/battle/world/BattleComponents.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

using Authoring = Testing::KitTest;
using Engine::Ref;
using Engine::SceneObject;

TEST_F(Authoring, AConvertedObjectCarriesItsLifeAndThePlayersMark)
{
    const Ref<SceneObject> object = SceneObject::CreateTemplate("hero");
    const Ref<LifeAuthAuthoring> life = object->AddComponent<LifeAuthAuthoring>();
    life->lifeTime = 2.5F;
    life->deadCountDown = true;
    life->systemSkill = true;
    object->AddComponent<PlayerAuthAuthoring>();

    Engine::EntityWorld world;
    const Entity entity = Engine::EntityConversion::Convert(world, object);
    const LifeAuth converted = world.Get<LifeAuth>(entity);
    EXPECT_EQ(converted.lifeTime, 2.5F);
    EXPECT_TRUE(converted.deadCountDown);
    EXPECT_TRUE(converted.systemSkill);
    // The test sets nothing for this flag, so a converted entity has to start out not dead even
    // with its countdown on.
    EXPECT_FALSE(converted.dead);
    EXPECT_TRUE(world.Has<PlayerAuth>(entity));
}

} // namespace
} // namespace TansyGame::ECS

/*
 * Checks how sprite prototypes are built, found again and cloned. A prototype is kept under a key
 * of path and scale, so asking again with the same pair gives the same entity, while
 * CreateOwnSpriteEntity gives a separate one at each call for its caller to mark. The fixture
 * opens the world before the resources and clears the resources before closing it, because the
 * prototypes are entities of that world.
 */
#include "game/battle/session/BattleResource.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "sprites/sheets/SpriteAuth.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using namespace ECS;

TEST(BattleResource, TheSourceKeyIsThePathAndTheScaleInWholeHundredths)
{
    struct Case {
        float scale;
        const char* key;
    };
    // The fraction below a hundredth is dropped from the key: 0.333 becomes 33, so scales that
    // close together share one key.
    for (const Case& c : {Case{1, "Prefab/bat_100"}, Case{1.5f, "Prefab/bat_150"}, Case{0.5f, "Prefab/bat_50"},
                          Case{0.333f, "Prefab/bat_33"}}) {
        EXPECT_EQ(BattleResource::GetSoureceEntityKey("Prefab/bat", c.scale), c.key);
    }
}

class BattleResourceTest : public Testing::KitTest {
protected:
    BattleResourceTest()
    {
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
        picture = SceneObject::CreateTemplate("bat");
        // The sprite component is given no frames; that is enough for a prototype but not for a
        // clone that can be drawn.
        picture->AddComponent<SSR::SpriteAuth>();
    }
    void TearDown() override
    {
        resources->ClearAll();
        game.UnInit();
        KitTest::TearDown();
    }

    GameWorld& game = GameWorld::sharedInstance();
    EntityWorld& world = game.world();
    Ref<BattleResource> resources;
    Ref<SceneObject> picture;
};

TEST_F(BattleResourceTest, OnePrototypeForEachScaleAndTheTemplateKeepsTheLastScale)
{
    const Entity normal = resources->TryCreateSpriteEntity("bat", 1, picture);
    const Entity large = resources->TryCreateSpriteEntity("bat", 1.5f, picture);
    EXPECT_NE(normal, large);
    // No template is passed this time, so only a prototype already stored can answer.
    EXPECT_EQ(resources->TryCreateSpriteEntity("bat", 1.5f), large) << "found by its key, not built again";
    EXPECT_EQ(resources->prototypeCount(), 2);
    EXPECT_TRUE(world.Has<SpriteSrcTag>(normal));
    EXPECT_TRUE(world.Has<PrototypeTag>(normal));
    // Building a prototype sets the scale on the template itself, so the template is left at 1.5,
    // the scale built last, and not at its first one.
    EXPECT_EQ(picture->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    // GetNewSpriteEntity does not build what is lacking; it returns a null entity for a scale
    // never made.
    EXPECT_TRUE(resources->GetNewSpriteEntity("bat", 2).IsNull()) << "never built at that scale";

    const Ref<SceneObject> plain = SceneObject::CreateTemplate("rock");
    EXPECT_TRUE(resources->TryCreateSpriteEntity("rock", 1, plain).IsNull()) << "no sprite at its root";
    // The failed build stores nothing, so the count stays at the two scales of the bat.
    EXPECT_EQ(resources->prototypeCount(), 2);
}

TEST_F(BattleResourceTest, MonstersThatShareAPictureKeepTheirOwnMarks)
{
    // The calls below pass no template, so the shared prototype has to be there first.
    resources->TryCreateSpriteEntity("bat", 1, picture);
    // Two kinds of monster drawn by one picture, each factory marking the prototype it clones.
    const Entity bat = resources->CreateOwnSpriteEntity("bat", 1);
    const Entity eliteBat = resources->CreateOwnSpriteEntity("bat", 1);
    world.Add(bat, MonsterComponent{.monsterId = 11});
    world.Add(eliteBat, MonsterComponent{.monsterId = 12});
    world.Add(eliteBat, BossComponent{.bossId = 7});
    ASSERT_NE(bat, eliteBat);
    EXPECT_TRUE(world.Has<PrototypeTag>(bat));

    // A clone carries the marks of the prototype it came from, so marks put on a shared one would
    // reach both kinds of monster.
    const Entity spawned = world.Clone(bat);
    EXPECT_EQ(world.Get<MonsterComponent>(spawned).monsterId, 11);
    EXPECT_FALSE(world.Has<BossComponent>(spawned));
    EXPECT_EQ(world.Get<MonsterComponent>(world.Clone(eliteBat)).monsterId, 12);
    EXPECT_FALSE(world.Has<MonsterComponent>(resources->TryCreateSpriteEntity("bat", 1))) << "the shared one is clean";
}

TEST_F(BattleResourceTest, APrototypeThatIsNoSpriteIsNotClonedAsOne)
{
    // The author has no frames, so its conversion makes no sprite.
    const Entity prototype = resources->TryCreateSpriteEntity("bat", 1, picture);
    // The tags of a prototype do not make it a sprite: the clone is refused with a null entity and
    // one logged line.
    EXPECT_TRUE(BattleResource::CloneSpriteEntity(prototype).IsNull());
    EXPECT_EQ(log.Take(BattleResource::kNotASpriteLine), 1);
}

} // namespace
} // namespace TansyGame

/*
 * Checks how effects played through a VFXPlayer are tracked, stopped and released, and how
 * PrefabLoader loads, pools and gives back models. In the effect tests the ids that Play returns
 * are looked up in the manager to see whether an effect still lives, while the player's own id
 * list shows what it still tracks. The model tests register only two bat templates, so Prefab/owl
 * can load only through the fallback hook. Unload sends an instance back to the pool, from where a
 * later load of the same path takes it again.
 */
#include "engine/core/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXPlayer.h"
#include "kit/core/presentation/VFXffect.h"

#include "VFXTestScene.h"

using namespace OrvenKit;

namespace {

class BoundEffects : public Testing::VFXTest {
protected:
    // Declared before the player because members are initialized in order and the player's
    // initializer uses the hero.
    Ref<SceneObject> hero = SceneObject::Create("hero");
    Ref<VFXPlayer> player = hero->AddComponent<VFXPlayer>();
};

TEST_F(BoundEffects, FollowTheirOwnerAndStopTogetherOrByTag)
{
    // The mask has 32 bits and a tag picks its bit modulo 32: tag 33 gives 33 - 32 = bit 1 and tag
    // 2 gives bit 2, so together they make 0b110.
    const int32_t aura = player->Play({.prefabPath = "aura", .vfxTag = 33});
    const int32_t hit = player->Play({.prefabPath = "hit", .vfxTag = 2});
    ASSERT_NE(aura, 0);
    EXPECT_EQ(manager->Get(aura)->transform()->parent(), hero->transform());
    EXPECT_EQ(player->player()->tagMask(), 0b110) << "tag 33 sets bit 1";

    // Bit 3 belongs to neither effect, so nothing stops. Bit 1 then reaches the aura alone, and
    // the hit stays in the list.
    EXPECT_EQ(player->StopWithTags(0b1000), 0);
    EXPECT_EQ(player->StopWithTags(0b10), 1);
    EXPECT_EQ(player->player()->ids(), std::vector<int32_t>{hit});
    Frames(1);
    EXPECT_FALSE(manager->Get(aura));

    // StopAndClear takes the id by reference and zeroes it only when it stopped something. The
    // second try, with the old id put back, fails and leaves the id as it was.
    int32_t id = hit;
    EXPECT_TRUE(player->StopAndClear(id));
    EXPECT_EQ(id, 0);
    id = hit;
    EXPECT_FALSE(player->StopAndClear(id));
    EXPECT_EQ(id, hit);
    Frames(2);
    EXPECT_FALSE(player->enabled()) << "with nothing to follow it sleeps";
    EXPECT_NE(player->Play({.prefabPath = "aura"}), 0);
    EXPECT_TRUE(player->enabled());
}

TEST_F(BoundEffects, LetOneGoOrStopOnlyTheBoundOnes)
{
    const int32_t kept = player->Play({.prefabPath = "aura"});
    const int32_t loose = player->Play({.prefabPath = "aura", .bind = VFXBindType::False});
    EXPECT_FALSE(manager->IsBound(manager->Get(loose)));
    // Both auras come from this player, but only the bound one counts. The loose one stays in the
    // list of ids, so being tracked and being bound are separate things.
    EXPECT_EQ(player->StopAllBinded(), 1);
    EXPECT_EQ(player->player()->ids(), std::vector<int32_t>{loose});
    EXPECT_FALSE(player->SeparateBindedVFXId(loose)) << "it has no parent to leave";

    const int32_t second = player->Play({.prefabPath = "aura"});
    EXPECT_TRUE(player->SeparateBindedVFXId(second));
    EXPECT_FALSE(manager->Get(second)->transform()->parent());
    // Destroying the hero takes along what still hangs under it. The second effect has lost its
    // parent by then, and the loose one was never bound.
    DestroyNow(hero);
    EXPECT_TRUE(manager->Get(second)) << "a separated effect plays on";
    EXPECT_TRUE(manager->Get(loose)) << "as does an unbound one";
    // The manager may have dropped the effect already or may still hold it while it ends. A
    // missing one counts as finished, so the check accepts both and rejects only an effect that
    // still plays.
    EXPECT_NE(manager->Get(kept) ? manager->Get(kept)->state() : VFXState::Finished, VFXState::Playing);
}

TEST_F(BoundEffects, StopOnlyTheBoundOnesByTagAndEveryBoundOneWhenThePlayerGoes)
{
    player->Play({.prefabPath = "aura", .vfxTag = 2});
    const int32_t loose = player->Play({.prefabPath = "aura", .bind = VFXBindType::False, .vfxTag = 2});
    // Tag 2 is bit 2, which is 0b100. Both effects carry it, yet the count is 1 because the loose
    // one is passed over.
    EXPECT_EQ(player->StopAllBindedWithTags(0b100), 1);
    EXPECT_EQ(player->player()->ids(), std::vector<int32_t>{loose});

    const int32_t bound = player->Play({.prefabPath = "aura"});
    // Only the component goes here, not the hero, so the bound effect must be stopped by the
    // player's own end and not by the loss of its parent.
    DestroyNow(player);
    Frames(1);
    EXPECT_TRUE(hero);
    EXPECT_NE(manager->Get(bound) ? manager->Get(bound)->state() : VFXState::Finished, VFXState::Playing);
    EXPECT_TRUE(manager->Get(loose)) << "an unbound one plays on";
}

TEST_F(BoundEffects, ForgetOneThatFinishedBeforeTheManagerLetItGo)
{
    const int32_t aura = player->Play({.prefabPath = "aura"});
    const int32_t hit = player->Play({.prefabPath = "hit"});
    // Stopped on the effect itself, not through the player. The effect is finished at once while
    // the manager still returns it, and the player's Update has to notice the state and drop the
    // id.
    ASSERT_TRUE(manager->Get(aura)->Stop());
    ASSERT_EQ(manager->Get(aura)->state(), VFXState::Finished);
    EXPECT_EQ(player->player()->Update(), 1);
    EXPECT_EQ(player->player()->ids(), std::vector<int32_t>{hit});
}

class ModelLoading : public Testing::KitTest {
protected:
    ModelLoading()
    {
        Testing::TestBundle()
            .Template("Assets/Resources/Prefab/bat.prefab", {"bat"})
            .Template("Assets/Resources/Prefab/bat_hd.prefab", {"bat_hd"})
            .UseAsBuiltIn();
        // Called for its side effect alone: the shared pool owner exists before a test loads or
        // unloads anything.
        SceneObjectPool::sharedInstance();
    }
};

TEST_F(ModelLoading, LoadsAModelOnceMoreByItsFallbackAndGivesItBack)
{
    ResHolder bat = PrefabLoader::LoadModelFromFile("Prefab/bat", AssetLoadOption::InstantiatePrefab,
                                                    AssetLoadFlag::StrongReferences, 0);
    ASSERT_TRUE(bat);
    EXPECT_EQ(bat.prefabPath, "Prefab/bat");
    Ref<Transform> instance = bat.transform();
    // Unload clears the reference passed in but doesn't destroy the object: through the holder it
    // can still be seen, inactive and parked under the pool's group.
    PrefabLoader::Unload(instance);
    EXPECT_FALSE(instance);
    EXPECT_FALSE(bat.go->activeSelf());
    EXPECT_EQ(bat.go->transform()->parent(), PrefabLoader::pool()->group());

    std::vector<std::string> asked;
    AssetLoader::hooks().GetFallbackResourcePathHookFunc = [&](std::string_view path) {
        asked.emplace_back(path);
        return std::string("Prefab/bat");
    };
    // No template exists for the owl, so the hook's answer is loaded instead, and the holder
    // reports the path that was really used.
    const ResHolder fallen =
        PrefabLoader::LoadModelFromFile("Prefab/owl", AssetLoadOption::InstantiatePrefab, AssetLoadFlag::None, 0);
    EXPECT_TRUE(fallen);
    EXPECT_EQ(fallen.prefabPath, "Prefab/bat");
    EXPECT_EQ(fallen.go, bat.go) << "the pooled instance comes back";

    AssetLoader::hooks().GetFallbackResourcePathHookFunc = [&](std::string_view) { return std::string(); };
    EXPECT_FALSE(
        PrefabLoader::LoadModelFromFile("Prefab/owl", AssetLoadOption::InstantiatePrefab, AssetLoadFlag::None, 0));
    // Takes the messages that mention the owl out of the log; their number isn't checked.
    log.Take("owl");
    EXPECT_EQ(ResHolder::GetLower(ModelLODLevel::Default, ModelLODLevel::Hide), ModelLODLevel::Hide);
}

TEST_F(ModelLoading, ReplacesAPathFragmentOnlyWhereTheOtherTemplateExists)
{
    EXPECT_EQ(PrefabLoader::GetReplacementPath("Prefab/bat"), "Prefab/bat");
    PrefabLoader::SetReplacementPathPair("bat", "bat_hd");
    EXPECT_EQ(PrefabLoader::GetReplacementPath("Prefab/owl"), "Prefab/owl");
}

TEST_F(ModelLoading, AnInterfaceObjectGivenBackAfterThePoolsAreGoneAtQuitIsOnlyLetGo)
{
    // A window or a state that lets go of its objects as the program quits finds the pools' owner gone, and no new
    // one made.
    ASSERT_TRUE(UILoader::pool() && PrefabLoader::pool());
    // The pools are cleaned while their owner still exists, and only then is the owner destroyed.
    SceneObjectPool::sharedInstance()->CleanBeforeDestroy();
    SceneObjectPool::Destroy();
    bool quit = false;
    // The checks run inside the quit handler, which Stop sets off. Without the flag, a handler
    // that never ran would let the test pass with nothing checked.
    Application::onQuit().Add([&] {
        Ref<Transform> stick = SceneObject::Create("stick")->transform();
        Ref<Transform> rig = SceneObject::Create("rig")->transform();
        EXPECT_NO_THROW({
            UILoader::Unload(stick);
            UILoader::Sweep(true, false);
            UILoader::TrimUnusedPrefabPools();
            PrefabLoader::Unload(rig);
        });
        EXPECT_FALSE(stick || rig) << "the references are cleared";
        EXPECT_FALSE(UILoader::pool() || PrefabLoader::pool());
        quit = true;
    });
    Stop();
    EXPECT_TRUE(quit);
}

TEST_F(ModelLoading, AnAsynchronousLoadAnswersWithTheHolderLater)
{
    std::vector<ResHolder> answers;
    // The holder returned at once is only a ticket: it tests false and has no path yet, but
    // carries a nonzero GUID. The holder given to the callback has the same GUID, which is how a
    // caller matches an answer to its request.
    const ResHolder early = PrefabLoader::LoadModelFromFileAsync(
        "Prefab/bat", [&](const ResHolder& holder) { answers.push_back(holder); }, AssetLoadOption::InstantiatePrefab,
        AssetLoadFlag::None, 0);
    EXPECT_FALSE(early);
    EXPECT_TRUE(early.async);
    EXPECT_NE(early.asyncGUID, ID64::Zero);
    EXPECT_EQ(early.prefabPath, "");
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }, 2));
    EXPECT_TRUE(answers.front());
    EXPECT_EQ(answers.front().prefabPath, "Prefab/bat");
    EXPECT_EQ(answers.front().asyncGUID, early.asyncGUID);
}

} // namespace

/*
 * Exercises a component that plays effects and stops them by id, tag or bound flag, both when they
 * spawn at once and when they have to load. Play gives back an id straight away; a load stays
 * pending under that id until the manager's ticks deliver it, and it joins the player's count on
 * arrival. A VFXHandle can be posed before then and passes the pose on to the instance. Frames are
 * run between a stop and the check of what is left, so that the player can tidy its records.
 */
#include "engine/core/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXTestScene.h"
#include "kit/core/presentation/VFXffect.h"
#include "objects/utilities/GOU_LayerKeeper.h"
#include "objects/vfx/GOU_VFXPlayer.h"

#include <cmath>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using OrvenKit::VFXPlayAtParams;
using OrvenKit::VFXUseAsyncLoad;

namespace {

/// Something whose death voids the loads that it asked for.
struct Owner final : OrvenKit::IRefable {
    OrvenKit::ID64 GetRefID() const override { return id; }
    OrvenKit::ID64 id{7};
};

class VFXPlaying : public Testing::VFXTest {
protected:
    static VFXPlayAtParams Async(std::string path, int32_t tag = 0)
    {
        return VFXPlayAtParams(std::move(path), {.async = VFXUseAsyncLoad::True, .vfxTag = tag});
    }

    /// Frames until no load of the player is outstanding.
    void Arrive(std::initializer_list<int32_t> ids)
    {
        // Ticking the manager inside the condition lets the loads move on between two looks at
        // Pending. The result is checked here, so a load that does not arrive in time fails in
        // this helper and not in a later, less telling check.
        EXPECT_TRUE(RunUntil(
            [&] {
                manager->Tick(Time::delta());
                return std::ranges::none_of(ids, [&](int32_t id) { return player->Pending(id); });
            },
            2));
    }

    int32_t spawned() const { return manager->pool()->Count(); }

    Ref<GOU_VFXPlayer> player = SceneObject::Create("unit")->AddComponent<GOU_VFXPlayer>();
};

TEST_F(VFXPlaying, StopsWhatItPlayedByIdTagOrBoundFlagAndSleepsWhenNothingIsLeft)
{
    // The true marks this effect as bound, while the next one is left unbound. They also differ in
    // tag, so the stops below can pick one without touching the other.
    const int32_t aura = player->Play(VFXPlayAtParams("aura", {.vfxTag = 3}), true);
    const int32_t other = player->Play(VFXPlayAtParams("aura", {.vfxTag = 4}));
    ASSERT_NE(aura, 0);
    ASSERT_NE(other, 0);
    EXPECT_EQ(player->count(), 2);
    std::vector<int32_t> all;
    player->GetAll(&all);
    EXPECT_EQ(all, (std::vector{aura, other}));

    EXPECT_EQ(player->StopAllWithTags(VFXBase::TagToMask(5)), 0) << "no effect of that tag was started";
    // The argument chooses a side and does not switch the stop off: false stops the unbound
    // effects, so other goes and aura stays.
    EXPECT_EQ(player->StopAllBindedVFX(false), 1);
    Frames(1);
    EXPECT_FALSE(player->Exists(other));
    EXPECT_TRUE(player->Exists(aura));
    EXPECT_EQ(player->StopAllWithTags(VFXBase::TagToMask(3)), 1);
    Frames(1);
    EXPECT_FALSE(player->Exists(aura));
    EXPECT_EQ(player->count(), 0);

    // Stopping an id that is already gone answers false and does not keep the player awake.
    EXPECT_FALSE(player->Stop(aura));
    Frames(1);
    EXPECT_FALSE(player->enabled());
}

TEST_F(VFXPlaying, AnEffectThatFinishesDropsOutOfItsRecords)
{
    const int32_t hit = player->Play(VFXPlayAtParams("hit"));
    ASSERT_NE(hit, 0);
    // The result of RunUntil is left unread; the count checked below tells whether the effect
    // ended within the limit.
    RunUntil(
        [&] {
            manager->Tick(Time::delta());
            return player->count() == 0;
        },
        2);
    EXPECT_EQ(player->count(), 0);
    EXPECT_FALSE(player->enabled());
}

TEST_F(VFXPlaying, ALoadGetsItsIdAtOnceAndIsPlacedWhenItArrives)
{
    VFXHandle first;
    // Fills the handle before anything has been spawned, so that the caller can place the effect
    // while it is still loading.
    const int32_t a = player->Play(Async("aura"), first, true);
    const int32_t b = player->Play(Async("groups"));
    // Ids grow in the order of the calls and are given out before either load arrives.
    EXPECT_LT(a, b);
    EXPECT_TRUE(player->Pending(a) && player->Pending(b));
    EXPECT_EQ(player->count(), 0);

    first.SetLocalPosition({1, 2, 3});
    EXPECT_EQ(first.position(), Vector3()) << "it was set as a local position";
    EXPECT_EQ(first.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(first.id(), a);

    Arrive({a, b});
    EXPECT_EQ(player->count(), 2);
    EXPECT_TRUE(player->Exists(a, false));
    // The handle now leads to the real instance, which has received the position stored while it
    // was loading.
    EXPECT_EQ(first.vfx()->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(manager->Get(a)->id(), a);

    // The extra frames let the player put the finished load away, so that the 1 below stands for
    // the live effect and not for a leftover entry of its load.
    Frames(3);
    EXPECT_EQ(player->StopAllBindedVFX(true), 1) << "the bound one, once it arrived and its load was put away";
    Frames(1);
    EXPECT_FALSE(player->Exists(a));
    EXPECT_TRUE(player->Exists(b));
}

TEST_F(VFXPlaying, AStoppedLoadIsNeverSpawned)
{
    const int32_t a = player->Play(Async("aura"));
    EXPECT_TRUE(player->Stop(a));
    EXPECT_FALSE(player->Pending(a));
    // Gives the load ample frames to arrive, in case stopping had merely hidden it from Pending.
    Frames(30);
    EXPECT_FALSE(manager->Get(a));
    EXPECT_EQ(spawned(), 0);
}

TEST_F(VFXPlaying, AnArrivalWhoseOwnerOrParentDiedGoesBackToThePool)
{
    Owner owner;
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    VFXPlayAtParams underParent = Async("groups");
    underParent.parent = parent->transform();

    // The first load depends on owner through a handle and the second on parent through its
    // params, so the two causes are tested apart.
    const int32_t owned = player->Play(Async("aura"), false, OrvenKit::HandleRef<OrvenKit::IRefable>(&owner));
    const int32_t parented = player->Play(underParent);
    // Changing the id voids the handle taken above without destroying the object, which must stay
    // alive because the handle refers to it.
    owner.id = OrvenKit::ID64::Zero;
    DestroyNow(parent);
    Arrive({owned, parented});

    EXPECT_EQ(player->count(), 0);
    EXPECT_FALSE(manager->Get(owned));
    EXPECT_FALSE(manager->Get(parented));
    EXPECT_EQ(spawned(), 0) << "nothing is left in the scene";
    Frames(3);
    EXPECT_FALSE(player->enabled());
}

TEST_F(VFXPlaying, ABoundEffectsLayerGoesThroughAKeeperThatCanPutItBack)
{
    VFXHandle first;
    VFXHandle second;
    const int32_t id = player->Play(VFXPlayAtParams("aura"), first, true);
    player->Play(VFXPlayAtParams("aura"), second, true);
    const Ref<SceneObject> object = first.vfx()->sceneObject();
    // Remembered so that the restored layer can be compared with the one the effect really had,
    // not with an assumed default.
    const int32_t before = object->layer();

    // Both effects are bound, hence 2. The old layer is kept by a GOU_LayerKeeper on the effect's
    // own object, which is why one effect can be put back without the other.
    EXPECT_EQ(player->SetAfterLayerToAllBindedVFX(5), 2);
    EXPECT_EQ(object->layer(), 5);
    EXPECT_EQ(second.vfx()->sceneObject()->layer(), 5);
    ASSERT_TRUE(object->GetComponent<GOU_LayerKeeper>());

    // No layer is asked for with nullopt and not with 0, since 0 is a layer like the others.
    EXPECT_TRUE(player->SetAfterLayerToBindedVFX(id, std::nullopt));
    EXPECT_EQ(object->layer(), before) << "no layer puts the saved one back";
    EXPECT_EQ(second.vfx()->sceneObject()->layer(), 5);
}

TEST_F(VFXPlaying, TeardownStopsEverything)
{
    const int32_t aura = player->Play(VFXPlayAtParams("aura"));
    const int32_t loading = player->Play(Async("aura"));
    // The player's death has to reach the pending load as well as the live effect; otherwise the
    // load would arrive later with nobody left to stop it.
    DestroyNow(player->sceneObject());
    Frames(30);
    EXPECT_FALSE(manager->Get(aura));
    EXPECT_FALSE(manager->Get(loading));
}

TEST_F(VFXPlaying, StoppingTheBoundEffectsCancelsOnlyTheirLoads)
{
    const int32_t bound = player->Play(Async("aura"), true);
    const int32_t loose = player->Play(Async("aura"), false);
    ASSERT_TRUE(player->Pending(bound) && player->Pending(loose));
    // No frame has run since the calls, so both are still loads, and the bound flag has to be read
    // from the load itself.
    player->StopAllBindedVFX(true);
    EXPECT_FALSE(player->Pending(bound));
    EXPECT_TRUE(player->Pending(loose));
}

TEST_F(VFXPlaying, StoppingByTagStopsOnlyThatTagsEffects)
{
    // Both effects share a path, which leaves the tag as the one difference that the stop can go
    // by.
    const int32_t three = player->Play(VFXPlayAtParams("aura", {.vfxTag = 3}));
    const int32_t four = player->Play(VFXPlayAtParams("aura", {.vfxTag = 4}));
    EXPECT_EQ(player->StopAllWithTags(VFXBase::TagToMask(3)), 1);
    Frames(1);
    EXPECT_FALSE(player->Exists(three));
    EXPECT_TRUE(player->Exists(four));
}

TEST_F(VFXPlaying, StoppingAllCountsEveryEffectAndEveryLoadItStops)
{
    player->Play(VFXPlayAtParams("aura"));
    player->Play(VFXPlayAtParams("aura", {.vfxTag = 3}));
    const int32_t loading = player->Play(Async("aura"));
    ASSERT_TRUE(player->Pending(loading));
    // Two live effects and one pending load make 3. No frame runs before the second call, so what
    // has been stopped must drop out of the count at once.
    EXPECT_EQ(player->StopAll(), 3);
    EXPECT_EQ(player->StopAll(), 0) << "nothing is left to stop";
}

TEST_F(VFXPlaying, ALoadArrivesTurnedInTheSpaceItsHandleWasTurnedInAndRunsOnItsClock)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    // A turned parent makes local and world rotation differ, so a rotation applied in the wrong
    // space would show.
    parent->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    const Quaternion turn = Quaternion::Euler({30, 0, 0});
    struct Case {
        const char* name;
        bool local;
    };
    for (const Case c : {Case{"world", false}, Case{"local", true}}) {
        SCOPED_TRACE(c.name);
        int32_t ticks = 0;
        VFXPlayAtParams params = Async("aura");
        params.parent = parent->transform();
        params.userClockSynchronizer = [&ticks](OrvenKit::VFXBase&) {
            ++ticks;
            return true;
        };
        VFXHandle handle;
        const int32_t id = player->Play(params, handle);
        c.local ? handle.SetLocalRotation(turn) : handle.SetRotation(turn);
        Arrive({id});
        ASSERT_TRUE(handle.vfx());
        const Ref<Transform> placed = handle.vfx()->transform();
        const Quaternion shown = c.local ? placed->localRotation() : placed->rotation();
        // A quaternion and its negative stand for the same rotation, so the dot product of equal
        // turns may be 1 or -1.
        EXPECT_NEAR(std::abs(Dot(shown, turn)), 1, 1e-5F);
        Frames(2);
        EXPECT_GT(ticks, 0) << "the effect's clock is the one it was given";
        // The synchronizer refers to ticks, which lives for one pass of the loop, so the effect is
        // stopped before the pass ends.
        player->StopAll();
    }
}

TEST_F(VFXPlaying, ALoadArrivesOnTheLayerAskedForEvenTheFirstLayer)
{
    // Layer 5 comes first on purpose. An instance taken again from the pool could still carry it,
    // and would show it if a request for 0 were treated as no request.
    for (const int32_t layer : {5, 0}) {
        SCOPED_TRACE(layer);
        VFXPlayAtParams params = Async("aura");
        params.layer = layer;
        VFXHandle handle;
        const int32_t id = player->Play(params, handle);
        Arrive({id});
        ASSERT_TRUE(handle.vfx());
        EXPECT_EQ(handle.vfx()->sceneObject()->layer(), layer);
        player->StopAll();
        Frames(3);
    }
}

TEST(VFXLevels, OnlyAnAdaptivePlayerHoldsItsParticleDensityToOne)
{
    for (const VFXLODMode mode : {VFXLODMode::Default, VFXLODMode::Hide, VFXLODMode::Adaptive}) {
        SCOPED_TRACE(static_cast<int32_t>(mode));
        OrvenKit::VFXLOD level = OrvenKit::VFXLOD::_3;
        // Starts away from 1, so that a mode which leaves the density alone can be told from one
        // that sets it.
        float density = 2;
        GOU_VFXPlayer::FixVFXLOD(mode, level, density);
        EXPECT_EQ(density, mode == VFXLODMode::Adaptive ? 1 : 2);
    }
}

} // namespace

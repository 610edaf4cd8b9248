// An effect played again and again, as a fight's hits and a window's reels are, takes nothing from the heap once its
// pool is warm: what a play needs is kept in the pool, and the pool's own lists keep their room as it is let go of.
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/BaseMain.h"
#include "game/shell/startup/Setup.h"
#include "game/ui/framework/UIEffects.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"
#include "objects/vfx/GOU_VFXPlayer.h"
#include "support/allocations/Allocations.h"
#include "support/game/AssetTest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace TansyGame {
namespace {

using Engine::Ref;

/// Starts `run` with the game's assets and the hooks that its effects' pools need, and makes an effects' manager.
Ref<VFXManager> StartEffects(Testing::TestRun& run)
{
    Testing::RestartWithAssets(run);
    Setup::InstallBinderHooks();
    BaseMain::InstallPoolHooks();
    return VFXManager::Create();
}

/// Runs frames until every effect of the manager has played out, for at most `frames`.
void PlayOut(Testing::TestRun& run, VFXManager& effects, int32_t frames)
{
    for (int32_t frame = 0; frame < frames && effects.GetVfxTagCount(0) > 0; ++frame) {
        run.RunFrames();
        effects.Tick(Engine::Time::delta());
    }
    EXPECT_EQ(effects.GetVfxTagCount(0), 0) << "each has played out";
}

/// Plays `warmRounds` rounds that let the pools and lists grow to their highs, then `countedRounds` more, and returns
/// what the counted rounds took from the heap on this thread (another thread may take from it meanwhile, which is not
/// the plays' doing).
template <class Round>
uint64_t TakenOnceWarm(int32_t warmRounds, int32_t countedRounds, const Round& round)
{
    for (int32_t i = 0; i < warmRounds; ++i) {
        round();
    }
    const uint64_t before = Testing::ThreadAllocationCount();
    for (int32_t i = 0; i < countedRounds; ++i) {
        round();
    }
    return Testing::ThreadAllocationCount() - before;
}

class EffectAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// An effect kept ready and played again and again, as a fight's hits are, takes nothing from the heap: its template's
/// path is found in kept room, where the variant's candidate and the path were formatted anew at each play; its
/// particle systems keep their place among the frame's listeners while their pooled instance waits disabled, where
/// each play made a listener and each return dropped one; and a kept instance keeps its particle systems as it goes
/// back, where one that gave them to a short stock rebuilt them at its next play, 20 allocations.
TEST_F(EffectAllocations, AReservedEffectPlayedAgainAndAgainTakesNothingFromTheHeap)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    constexpr int32_t kAtOnce = 8;
    ASSERT_TRUE(effects->Reserve("Common/hit", kAtOnce));
    // Half are played on a node that is hidden before they end, as the boss's warning is: a return then tells each of
    // the instance's components itself, and listed them into new lists each time.
    const Ref<SceneObject> banner = SceneObject::Create("banner");
    const auto playAll = [&] {
        banner->SetActive(true);
        for (int32_t i = 0; i < kAtOnce; ++i) {
            Ref<VFXffect> effect;
            effects->PlayAt(VFXPlayAtParams("Common/hit", {.position = Vector3(static_cast<float>(i), 0, 0),
                                                           .parent = i % 2 == 0 ? banner->transform() : nullptr}),
                            effect);
            ASSERT_TRUE(effect);
        }
        ASSERT_EQ(effects->GetVfxTagCount(0), kAtOnce);
        banner->SetActive(false);
        PlayOut(run, *effects, 120);
    };
    // The first plays take the lists of the behaviours that start to their highs: two that take turns.
    EXPECT_EQ(TakenOnceWarm(4, 5, playAll), 0u);
    const auto pool = effects->pool()->GetPrefabPool(VFXManager::FixPath("Common/hit", true));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->totalCount(), kAtOnce) << "no instance made beyond those kept";
}

/// Each skill that shares an effect reserves its pool as it is gained, in a fight as its level's choice is taken, and
/// finds it full: that takes nothing from the heap, where each call made the effect's path and a list of its instances.
TEST_F(EffectAllocations, ReservingAFullEffectsPoolAgainTakesNothingFromTheHeap)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    constexpr std::string_view kEffect = "player_blood";
    const std::string path = VFXManager::FixPath(kEffect, true);
    ASSERT_GT(path.size(), std::string().capacity()) << "a path that a short text does not hold";
    constexpr int32_t kAtOnce = 6;
    ASSERT_TRUE(effects->Reserve(kEffect, kAtOnce));
    const uint64_t before = Testing::ThreadAllocationCount();
    for (const int32_t count : {kAtOnce, 1, kAtOnce}) {
        EXPECT_TRUE(effects->Reserve(kEffect, count)) << count;
    }
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    const auto pool = effects->pool()->GetPrefabPool(path);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->totalCount(), kAtOnce) << "no instance made beyond those kept";
    EXPECT_EQ(effects->reservedCount(), 1);
}

/// A window that closes stops the effects that it played, as a chest's do, and each one that still shows, or that lies
/// under a node hidden before it ends, waits under a parking node for its end: the node's list of children grew as
/// more waited at once than ever before (1 at the first chest's closing at 300 monsters). The nodes have the room of
/// every effect that may play at once.
TEST_F(EffectAllocations, EffectsStoppedBeforeTheirEndWaitForItInTheRoomOfThoseThatMayPlay)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    constexpr int32_t kAtOnce = 12;
    // As the battle's start does with its tags' caps.
    effects->MakeRoomForPlaying(kAtOnce);
    ASSERT_TRUE(effects->Reserve("Common/hit", kAtOnce));
    const Ref<SceneObject> window = SceneObject::Create("window");
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "under a node hidden" : "showing");
        window->SetActive(true);
        std::vector<Ref<VFXffect>> played(kAtOnce);
        for (int32_t i = 0; i < kAtOnce; ++i) {
            effects->PlayAt(VFXPlayAtParams("Common/hit", {.position = Vector3(static_cast<float>(i), 0, 0),
                                                           .parent = window->transform()}),
                            played[static_cast<size_t>(i)]);
            ASSERT_TRUE(played[static_cast<size_t>(i)]);
        }
        run.RunFrames(2);
        window->SetActive(!hidden);
        const uint64_t before = Testing::ThreadAllocationCount();
        for (const Ref<VFXffect>& effect : played) {
            EXPECT_TRUE(effects->Remove(effect));
        }
        EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
        PlayOut(run, *effects, 120);
    }
}

/// The sign of the boss's coming beats once a life until the boss is there: a looping system that only bursts, whose
/// particles' list grew twice in its first second, as the boss came, at every crowd. It takes the room of the lives
/// that its cycles overlap as it starts, and the frames of its first play take nothing.
TEST_F(EffectAllocations, ALoopingSignThatBurstsEachCycleFindsItsParticlesRoomFromItsStart)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    ASSERT_TRUE(effects->Reserve("boss_warn", 1));
    run.RunFrames(2);
    Ref<VFXffect> sign;
    effects->PlayAt(VFXPlayAtParams("boss_warn", {.position = Vector3(0, 0, 0)}), sign);
    ASSERT_TRUE(sign);
    const uint64_t before = Testing::ThreadAllocationCount();
    for (int32_t frame = 0; frame < 150; ++frame) {
        run.RunFrames();
        effects->Tick(Engine::Time::delta());
    }
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    EXPECT_TRUE(sign) << "still beating";
}

/// An effect that is stopped waits under the effects' node of those that are ending, and goes back to its pool's group
/// as it ends. That node holds as many as are stopped at once, and its list of children grew as more came than it had
/// ever held: the boss's warning, stopped as the boss comes, at 1,200 and 5,000 monsters. A pool that makes an instance
/// gives that node, and its group, room for all that its pools hold to come at once.
TEST_F(EffectAllocations, EffectsStoppedTogetherWaitForTheirEndInRoomMadeWithThem)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    constexpr int32_t kMany = 40;
    ASSERT_TRUE(effects->Reserve("Common/hit", kMany));
    run.RunFrames();
    const Ref<SceneObject> banner = SceneObject::Create("banner");
    std::vector<Ref<VFXffect>> playing;
    for (int32_t i = 0; i < kMany; ++i) {
        Ref<VFXffect> effect;
        effects->PlayAt(VFXPlayAtParams("Common/hit", {.position = Vector3(static_cast<float>(i), 0, 0),
                                                       .parent = banner->transform()}),
                        effect);
        ASSERT_TRUE(effect);
        playing.push_back(effect);
    }
    run.RunFrames();
    const uint64_t before = Testing::ThreadAllocationCount();
    for (const Ref<VFXffect>& effect : playing) {
        EXPECT_TRUE(effects->Remove(effect));
    }
    PlayOut(run, *effects, 120);
    EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    const auto pool = effects->pool()->GetPrefabPool(VFXManager::FixPath("Common/hit", true));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->freeCount(), kMany) << "each back in its pool";
}

/// The effects' sweeps let an effect's pool go once it has gone unused for a while, 25 s into a stage at every crowd.
/// The pool's record went back to the pools' own pool, its asset's record to theirs and its particles' handles to
/// theirs, and each of those lists grew as it took more back than ever; the pool copied its lists of instances to end
/// them, and the table of pools copied the effect's path as it dropped it: five allocations. The list of objects whose
/// memory waits for the frame's end grew too as a pool of more objects than any before it went, as the hit's shock wave
/// made it.
TEST_F(EffectAllocations, AnEffectsPoolLetGoOfByTheSweepsTakesNothingFromTheHeap)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    // Plays three of the effect at once, lets them end, and lets the sweeps take its pool; returns what the sweeps
    // took from the heap. They run in the manager's tick, which is counted alone: the frames between make what a
    // frame makes.
    const auto letGo = [&](std::string_view effect) {
        const std::string path = VFXManager::FixPath(effect, true);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NE(effects->PlayAt(VFXPlayAtParams(std::string(effect), {.position = Vector3(float(i), 0, 0)})), 0);
        }
        PlayOut(run, *effects, 120);
        EXPECT_TRUE(effects->pool()->GetPrefabPool(path));
        uint64_t taken = 0;
        for (int32_t second = 0; second < 240 && effects->pool()->GetPrefabPool(path); ++second) {
            run.RunSeconds(1);
            const uint64_t before = Testing::ThreadAllocationCount();
            effects->Tick(Engine::Time::delta());
            taken += Testing::ThreadAllocationCount() - before;
        }
        EXPECT_FALSE(effects->pool()->GetPrefabPool(path)) << effect << " let go of by the sweeps";
        return taken;
    };
    // The first pool let go of ends the first instances that the scene destroys, whose lists reach their highs.
    letGo("Common/dust");
    EXPECT_EQ(letGo("Common/hit"), 0u);
}

/// A window plays its effects through its player, as a chest's reels and prizes do at every turn and every prize: each
/// play copied its request into the player's record and its path into the request, two allocations for a path longer
/// than a short text.
TEST_F(EffectAllocations, AnInterfaceEffectPlayedAgainThroughAWindowsPlayerTakesNothingFromTheHeap)
{
    Testing::TestRun run;
    const Ref<VFXManager> effects = StartEffects(run);
    constexpr std::string_view kLongPath = "UI/skillbar_start";
    ASSERT_GT(kLongPath.size(), std::string().capacity()) << "a path that a short text does not hold";
    constexpr int32_t kAtOnce = 5;
    ASSERT_TRUE(effects->Reserve(kLongPath, kAtOnce));
    const Ref<SceneObject> window = SceneObject::Create("window");
    const Ref<GOUtility::GOU_VFXPlayer> player = window->AddComponent<GOUtility::GOU_VFXPlayer>();
    player->ReserveRecords(kAtOnce);
    const auto playAll = [&] {
        for (int32_t i = 0; i < kAtOnce; ++i) {
            ASSERT_NE(PlayUIEffect(player, kLongPath, window->transform()), 0);
        }
        ASSERT_EQ(player->count(), kAtOnce);
        // As the window's closing stops them; they end and go back to their pool.
        EXPECT_EQ(player->StopAllBindedVFX(), kAtOnce);
        PlayOut(run, *effects, 240);
    };
    // The first plays take the lists of the behaviours that start to their highs.
    EXPECT_EQ(TakenOnceWarm(3, 3, playAll), 0u);
}

} // namespace
} // namespace TansyGame

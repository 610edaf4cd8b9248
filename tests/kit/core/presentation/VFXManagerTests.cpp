/*
 * Plays effects through the shared manager and checks what it records about them: live ids, counts
 * by tag, reserved instances, quality level and the path picked for a template. An ended or
 * removed effect mostly leaves the live set during a manager tick, so these tests stop an effect,
 * run a frame with its tick and then look at the counts. Tests keep their own reference to an
 * effect, which lets them inspect the instance after its id has died. The path tests use a
 * separate fixture that answers existence queries from a list and records each query, so that the
 * order of probing can be compared exactly.
 */
#include "VFXTestScene.h"
#include "engine/core/Clock.h"
#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/GlobalStatus.h"

using namespace OrvenKit;

namespace {

class VFXManaging : public Testing::VFXTest {
protected:
    // Returns only the id, for tests that follow an effect through the manager; those that need
    // the instance itself call the overload of PlayAt that fills a reference.
    int32_t Play(std::string path, int32_t tag = 0, Ref<Transform> parent = nullptr)
    {
        return manager->PlayAt(VFXPlayAtParams(std::move(path), {.parent = parent, .vfxTag = tag}));
    }
};

TEST_F(VFXManaging, AOneShotEffectPlaysItsParticlesOutAndGoesBackToThePool)
{
    Ref<VFXffect> effect;
    const int32_t id = manager->PlayAt(VFXPlayAtParams("hit", {.position = Vector3(3, 0, 0), .vfxTag = 5}), effect);
    ASSERT_NE(id, 0);
    EXPECT_EQ(manager->Get(id), effect);
    EXPECT_EQ(effect->state(), VFXState::Playing);
    EXPECT_EQ(effect->transform()->position(), Vector3(3, 0, 0));
    EXPECT_EQ(manager->GetVfxTagCount(5), 1);
    // The template's burst lasts 0.5 s and its particles live 0.2 s, so the effect counts as 0.5 +
    // 0.2 = 0.7 s long.
    EXPECT_NEAR(effect->duration(), 0.7F, 1e-5F) << "its duration plus its particles' life";

    Frames(3);
    EXPECT_EQ(effect->state(), VFXState::Playing) << "the particles still run";
    // The condition ticks the manager itself, because the effect is taken off the live set in Tick
    // and the plain frame helpers do not call it.
    EXPECT_TRUE(RunUntil(
        [&] {
            manager->Tick(Engine::Time::delta());
            return manager->activeCount() == 0;
        },
        2));
    // The instance survives its return: it loses its id, becomes invalid and waits, inactive,
    // under the pool's group.
    EXPECT_EQ(effect->id(), 0);
    EXPECT_EQ(effect->state(), VFXState::Invalid);
    EXPECT_EQ(effect->transform()->parent(), manager->pool()->group());
    EXPECT_FALSE(effect->sceneObject()->activeSelf());
    EXPECT_EQ(manager->GetVfxTagCount(5), 0);

    // Reuse gives the same object a new id, so an id kept from the first play cannot reach the
    // second one.
    Ref<VFXffect> again;
    EXPECT_NE(manager->PlayAt(VFXPlayAtParams("hit"), again), id);
    EXPECT_EQ(again, effect) << "the pool hands the same instance out again";
    EXPECT_EQ(again->state(), VFXState::Playing);
}

/// A window that opens minutes into a battle plays its effects from instances kept ready since the battle began.
TEST_F(VFXManaging, AReservedEffectStaysReadyThroughTheSweepsUntilThePoolIsCleared)
{
    const Ref<SpawnPool> pool = manager->pool();
    // Pools are keyed by the resolved template path, so the short name has to go through FixPath
    // before the lookup.
    const auto poolOf = [&](std::string_view effect) { return pool->GetPrefabPool(VFXManager::FixPath(effect, true)); };
    ASSERT_TRUE(manager->Reserve("hit", 3));
    // A reservation is a minimum and does not add up: 3 and then 2 leaves three free instances,
    // not five.
    EXPECT_TRUE(manager->Reserve("hit", 2)) << "fewer than are kept already";
    EXPECT_FALSE(manager->Reserve("nowhere", 2));
    log.Take("nowhere");
    manager->PreloadPrefab("aura");
    ASSERT_TRUE(poolOf("hit"));
    ASSERT_TRUE(poolOf("aura"));
    EXPECT_EQ(poolOf("hit")->freeCount(), 3);
    // This counts reserved effects, not instances: three copies of one effect make 1, and neither
    // the preloaded effect nor the refused one is included.
    EXPECT_EQ(manager->reservedCount(), 1);

    // Four minutes of sweeps: the effect that was only preloaded goes, the reserved one stays whole.
    for (int second = 0; second < 240; ++second) {
        RunSeconds(1);
        manager->Tick(Engine::Time::delta());
    }
    EXPECT_FALSE(poolOf("aura")) << "swept, as an unreserved effect is";
    ASSERT_TRUE(poolOf("hit"));
    EXPECT_EQ(poolOf("hit")->freeCount(), 3);

    Ref<VFXffect> effect;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(manager->PlayAt(VFXPlayAtParams("hit"), effect), 0);
    }
    EXPECT_EQ(poolOf("hit")->totalCount(), 3) << "three played at once from what was kept";
    Frames(60);

    // Clearing drops the reservation at once, which makes the pool an ordinary one that the
    // following sweeps may remove.
    manager->ClearPool(false);
    EXPECT_EQ(manager->reservedCount(), 0);
    for (int second = 0; second < 240; ++second) {
        RunSeconds(1);
        manager->Tick(Engine::Time::delta());
    }
    EXPECT_FALSE(poolOf("hit")) << "swept once the level's pools were cleared";
}

TEST_F(VFXManaging, AMissingTemplatePlaysThePlaceholderWhichNoTagCounts)
{
    // A missing template still yields a live effect with a nonzero id, so callers need no special
    // case; only the tag count leaves it out.
    Ref<VFXffect> effect;
    EXPECT_NE(manager->PlayAt(VFXPlayAtParams("nowhere", {.vfxTag = 2}), effect), 0);
    EXPECT_TRUE(effect->isPlaceholder());
    EXPECT_EQ(manager->GetVfxTagCount(2), 0);
    log.Take("nowhere");
    // The placeholder template has no particle systems, so a single tick is enough to end it.
    Frames(1);
    EXPECT_EQ(manager->activeCount(), 0) << "a placeholder has nothing to play";
}

TEST_F(VFXManaging, StopsByIdTagOrEffectAndParksTheEffectByKind)
{
    const int32_t aura = Play("aura", 1);
    const int32_t hit = Play("hit", 1);
    const int32_t other = Play("aura", 2);
    // The references are taken while the ids are live, since Get finds nothing for them after the
    // next tick.
    const Ref<VFXBase> auraEffect = manager->Get(aura);
    const Ref<VFXBase> hitEffect = manager->Get(hit);
    EXPECT_EQ(manager->GetVfxTagCount(1), 2);
    EXPECT_EQ(manager->GetVfxTagCount(40), 0);

    // RemoveAndClear writes 0 into the variable it is given when it succeeds, so a copy is passed
    // and the original id stays available for the checks below.
    int32_t id = aura;
    EXPECT_TRUE(manager->RemoveAndClear(id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(auraEffect->transform()->parent()->name(), "[VFXTemp-Inactive]") << "a looping effect vanishes at once";
    // A one-shot effect is only marked finished here and leaves on the tick, whereas the looping
    // one has already been moved to the inactive parent.
    EXPECT_TRUE(manager->Remove(hitEffect));
    EXPECT_EQ(hitEffect->state(), VFXState::Finished);

    Frames(1);
    EXPECT_FALSE(manager->Get(aura));
    EXPECT_EQ(manager->GetVfxTagCount(1), 0);
    id = aura;
    EXPECT_FALSE(manager->RemoveAndClear(id));
    EXPECT_EQ(id, aura) << "an id that is no longer live stays as it was";

    manager->RemoveByTag(2);
    Frames(1);
    EXPECT_FALSE(manager->Get(other));
    EXPECT_EQ(manager->activeCount(), 0);
}

TEST_F(VFXManaging, ClearingParentlessEffectsLeavesTheCountsOfThoseThatLiveOn)
{
    const Ref<SceneObject> hero = SceneObject::Create("hero");
    // Of the three effects only this one has a parent, so it alone must survive the clearing: tag
    // 3 goes from 2 to 1 and tag 4 from 1 to 0.
    const int32_t bound = Play("aura", 3, hero->transform());
    Play("aura", 3);
    Play("hit", 4);
    EXPECT_EQ(manager->GetVfxTagCount(3), 2);

    manager->RemoveAllNoParentVFX();
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_EQ(manager->GetVfxTagCount(3), 1) << "the bound effect still plays";
    EXPECT_EQ(manager->GetVfxTagCount(4), 0);

    // This catches a clearing that resets a tag's count instead of subtracting: the count would
    // already be 0, and this removal would take it to -1.
    EXPECT_TRUE(manager->Remove(bound));
    Frames(1);
    EXPECT_EQ(manager->GetVfxTagCount(3), 0) << "and its end takes the count to 0, not below";
}

TEST_F(VFXManaging, AnEffectRegisteredDuringAWalkIsFoundAtOnceAndTickedFromTheNextFrame)
{
    Play("aura");
    int32_t late = 0;
    Ref<VFXffect> lateEffect;
    // The callback plays a new effect while the manager is walking its live effects. Returning
    // false keeps the search from ending at the first match.
    manager->Find([&](VFXBase&) {
        late = manager->PlayAt(VFXPlayAtParams("hit"), lateEffect);
        return false;
    });
    EXPECT_EQ(manager->Get(late), lateEffect);
    EXPECT_TRUE(manager->Contains(late));
    EXPECT_EQ(manager->activeCount(), 2);

    // The exception leaves Find in the middle of its walk, so the lock must be released on that
    // way out too, or later registrations would stay held back.
    EXPECT_THROW(manager->Find([](VFXBase&) -> bool { throw std::runtime_error("bad predicate"); }),
                 std::runtime_error);
    EXPECT_EQ(manager->Find([](VFXBase& e) { return e.isLoop(); })->isLoop(), true) << "the walk is unlocked again";
    Frames(1);
    EXPECT_EQ(manager->Get(late), lateEffect);
    // A time above 0 shows that the late effect has joined the ticked ones and is not merely found
    // by its id.
    EXPECT_GT(lateEffect->time(), 0);
}

TEST_F(VFXManaging, RegistrationRefusesNullAndTheRegistered)
{
    Ref<VFXffect> effect;
    manager->PlayAt(VFXPlayAtParams("aura"), effect);
    EXPECT_FALSE(manager->EnCache(nullptr));
    // The effect was registered by PlayAt; a second registration must change nothing, so tag 0
    // still counts 1 and not 2.
    EXPECT_FALSE(manager->EnCache(effect, 0, 99));
    EXPECT_EQ(manager->GetVfxTagCount(0), 1);
}

TEST_F(VFXManaging, AnObjectWithoutAnEffectGetsOneWithoutAComplaint)
{
    // Runs with debugging on and off, since the result and the silence in the log must not depend
    // on it.
    for (const bool debug : {true, false}) {
        UDebug::SetEnable(debug, false);
        const Ref<SceneObject> bare = SceneObject::Create("bare");
        const Ref<VFXffect> added = VFXManager::Require(bare, manager->pool());
        ASSERT_TRUE(added) << debug;
        EXPECT_EQ(VFXManager::Require(bare, manager->pool()), added) << "the one it has";
        EXPECT_EQ(log.Take("at runtime"), 0) << "nothing was replaced, debug " << debug;
    }
}

TEST_F(VFXManaging, TellsListenersOfAQualityChangeUnlessAskedNotTo)
{
    std::vector<std::pair<VFXQualityLevel, VFXQualityLevel>> heard;
    const int32_t key = manager->AddQualityListener([&](auto from, auto to) { heard.emplace_back(from, to); });
    // The call returns the level that was replaced. The change takes effect although the listener
    // is not told, as the next notification shows by starting from Low.
    EXPECT_EQ(manager->SetQualityLevel(VFXQualityLevel::Low, false), VFXQualityLevel::High);
    EXPECT_TRUE(heard.empty());
    manager->SetQualityLevel(VFXQualityLevel::Middle);
    // Setting the current level again is no change, so the listener hears one pair and the log
    // holds one line for the two calls.
    manager->SetQualityLevel(VFXQualityLevel::Middle);
    EXPECT_EQ(heard, (decltype(heard){{VFXQualityLevel::Low, VFXQualityLevel::Middle}}));
    EXPECT_EQ(log.Take("VFXQualityLevel changed: Low -> Middle"), 1);
    manager->RemoveQualityListener(key);
    manager->SetQualityLevel(VFXQualityLevel::High);
    EXPECT_EQ(heard.size(), 1U);
}

TEST_F(VFXManaging, AnAsynchronousPlayShowsThePlaceholderUntilTheTemplateIsPooled)
{
    Ref<VFXffect> first;
    // Nothing has pooled the template yet, so the play cannot wait for it and shows the
    // placeholder, while the request itself starts the load.
    manager->PlayAt(VFXPlayAtParams("hit", {.async = VFXUseAsyncLoad::True}), first);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_TRUE(RunUntil([&] { return manager->ExistsInPool("hit"); }, 2)) << "the real template loads meanwhile";
    Ref<VFXffect> second;
    manager->PlayAt(VFXPlayAtParams("hit", {.async = VFXUseAsyncLoad::True}), second);
    EXPECT_FALSE(second->isPlaceholder());
}

TEST_F(VFXManaging, AReferencePlaysTheEffectAndStopsItWhenReleased)
{
    // The handle stands for the playing effect: releasing it is the only stop request here, and
    // the next tick takes the effect off the live set.
    HandleRef<AssetReference> reference = VFXPlayAtParams("aura", {.vfxTag = 6}).LoadVFX();
    ASSERT_TRUE(reference);
    EXPECT_EQ(manager->GetVfxTagCount(6), 1);
    AssetLoader::ReleaseAssetHandle(reference);
    Frames(1);
    EXPECT_EQ(manager->GetVfxTagCount(6), 0);
    EXPECT_EQ(manager->activeCount(), 0);
}

TEST_F(VFXManaging, AFrameSpendsAtMostItsBudgetOnReturningEffects)
{
    Ref<VFXffect> slow;
    // The slow effect has to be played first, so that its tick uses up the time before the ended
    // effects are reached.
    manager->PlayAt(VFXPlayAtParams("aura"), slow);
    // Ticking the first effect takes 8 ms, which is more than the whole budget.
    slow->userClockSynchronizer = [once = true](VFXBase&) mutable {
        // The exchange yields true on the first call only, so the clock jumps in the first tick
        // and the second has its full budget.
        if (std::exchange(once, false)) {
            Engine::Clock::Advance(0.008);
        }
        return true;
    };
    std::vector<Ref<VFXffect>> ended(3);
    for (Ref<VFXffect>& effect : ended) {
        manager->PlayAt(VFXPlayAtParams("hit"), effect);
        effect->Stop();
    }
    // Four effects are live and three have ended. The spent budget still lets one return, leaving
    // 3, so ended effects drain even in slow frames; the next tick returns the other two and
    // leaves 1.
    manager->Tick(0.016F);
    EXPECT_EQ(manager->activeCount(), 3) << "one is returned, and then the time is up";
    manager->Tick(0.016F);
    EXPECT_EQ(manager->activeCount(), 1);
    EXPECT_EQ(manager->Find([](VFXBase&) { return true; }), slow);
    EXPECT_TRUE(std::ranges::all_of(ended, [](const Ref<VFXffect>& e) { return e->id() == 0; }));
    manager->Tick(0);
    EXPECT_EQ(manager->activeCount(), 1);
}

/// Writes down what it is asked to do.
class LayerNotes final : public Behaviour, public ILayerKeeper {
    ENGINE_TYPE(LayerNotes, Behaviour);

public:
    void SetLayer(int32_t layer, bool recursive, int32_t ignoreLayerMask) override
    {
        // Each call becomes one line of text, so a single comparison covers the arguments, the
        // number of calls and their order.
        notes.push_back(fmt::format("set {} {} {}", layer, recursive, ignoreLayerMask));
    }
    void ResetLayer(bool recursive, int32_t ignoreLayerMask) override
    {
        notes.push_back(fmt::format("reset {} {}", recursive, ignoreLayerMask));
    }

    std::vector<std::string> notes;
};

ENGINE_REGISTER(LayerNotes) {}

TEST_F(VFXManaging, AnEffectsLayerKeeperSetsItsLayerAndPutsItBackOnItsReturn)
{
    Ref<VFXffect> effect;
    manager->PlayAt(VFXPlayAtParams("aura", {.layer = 3}), effect);
    EXPECT_EQ(effect->sceneObject()->layer(), 3) << "without a keeper the layer is set down the tree";
    manager->Remove(effect);
    Frames(1);

    // The keeper is added while the instance is parked in the pool, so the next play of the same
    // instance is the first to find it. The check that the instance is reused guards this.
    const Ref<LayerNotes> keeper = effect->sceneObject()->AddComponent<LayerNotes>();
    Ref<VFXffect> again;
    manager->PlayAt(VFXPlayAtParams("aura", {.layer = 7}), again);
    ASSERT_EQ(again, effect);
    manager->Remove(again);
    Frames(1);
    const int32_t ignored = LayerUtils::Get().IgnoreVFXMask;
    // Setting passes the mask of layers to leave alone, while the reset on return passes 0 and so
    // leaves none out.
    EXPECT_EQ(keeper->notes, (std::vector<std::string>{fmt::format("set 7 true {}", ignored), "reset true 0"}));
}

// Replaces the bundle lookups, so that a path exists only if a test lists it, and keeps each query
// in the order it was made.
class VFXPaths : public Testing::KitTest {
protected:
    VFXPaths()
    {
        ABMApi::slots().Func_HasLoaded = [] { return true; };
        ABMApi::slots().Func_Exists = [this](std::string_view path) {
            asked.emplace_back(path);
            return std::ranges::find(existing, path) != existing.end();
        };
    }

    std::vector<std::string> existing;
    std::vector<std::string> asked;
};

TEST_F(VFXPaths, PickTheReducedTemplateThatExistsForTheQualityLevel)
{
    // This call must come before the manager is created, because it checks the path and the zero
    // levels given without one.
    VFXAssetLOD lod;
    EXPECT_EQ(VFXManager::FixPath("skill/fire", true, lod), "VFX/skill/fire");
    EXPECT_EQ(lod, (VFXAssetLOD{0, 0})) << "without a manager";

    const Ref<VFXManager> manager = VFXManager::sharedInstance();
    EXPECT_EQ(VFXManager::FixPath("skill/fire", true, lod), "VFX/skill/fire");
    // The first number is the quality level, 3 for High, and the second is the level of the
    // reduced template that was found, 0 for the full one.
    EXPECT_EQ(lod, (VFXAssetLOD{3, 0}));
    EXPECT_TRUE(asked.empty()) << "High probes nothing";

    // Only the second reduced level exists, so Low looks for lv1, misses, and takes lv2, which
    // gives {1, 2}.
    existing = {"Assets/Resources/LOD_VFX/skill/fire__lv2__.prefab"};
    manager->SetQualityLevel(VFXQualityLevel::Low);
    EXPECT_EQ(VFXManager::FixPath("skill/fire", true, lod), "LOD_VFX/skill/fire__lv2__");
    EXPECT_EQ(lod, (VFXAssetLOD{1, 2}));
    asked.clear();
    manager->SetQualityLevel(VFXQualityLevel::Middle);
    EXPECT_EQ(VFXManager::FixPath("skill/fire", true, lod), "LOD_VFX/skill/fire__lv2__");
    EXPECT_TRUE(asked.empty()) << "a verified path is not probed again";

    manager->SetQualityLevel(VFXQualityLevel::Low);
    // The variable still holds 2 from the other effect. Both reduced templates are missing, so the
    // full path is returned without a probe and the 2 must go back to 0.
    EXPECT_EQ(VFXManager::FixPath("skill/ice", true, lod), "VFX/skill/ice");
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/Resources/LOD_VFX/skill/ice__lv1__.prefab",
                                               "Assets/Resources/LOD_VFX/skill/ice__lv2__.prefab"}));
    EXPECT_EQ(lod, (VFXAssetLOD{1, 0})) << "the reduced level found for another effect is not kept";
    // With false the path comes back as given, without even the folder prefix.
    EXPECT_EQ(VFXManager::FixPath("skill/ice", false, lod), "skill/ice");
}

TEST_F(VFXPaths, TryTheVariantsTemplatesFirst)
{
    GlobalStatus::SetCurAssetVariant("fr");
    const Ref<VFXManager> manager = VFXManager::sharedInstance();
    manager->SetQualityLevel(VFXQualityLevel::Low);
    existing = {"Assets/Resources/fr/VFX/p.prefab"};
    // The variant's full template is preferred to any reduced one without the variant, so the
    // search ends at the third probe.
    EXPECT_EQ(VFXManager::FixPath("p", true), "fr/VFX/p");
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/Resources/fr/LOD_VFX/p__lv1__.prefab",
                                               "Assets/Resources/fr/LOD_VFX/p__lv2__.prefab",
                                               "Assets/Resources/fr/VFX/p.prefab"}));
    asked.clear();
    existing.clear();
    // A new name is used because a verified path is remembered. When all five probes fail, the
    // plain full path is returned unprobed as the last resort.
    EXPECT_EQ(VFXManager::FixPath("q", true), "VFX/q");
    EXPECT_EQ(asked.size(), 5U) << "three with the variant, then two without";
}

} // namespace

/*
 * Follows effects through their whole life: played from a pool, ticked, stopped or finished, and
 * released with their state reset. The first group plays ready-made effects through the manager or
 * builds small ones by hand, the second fills an effect from authored parts in the awake hook, and
 * the third drives an animator with a closing animation. Effects played by the manager are ticked
 * with it, while those built by hand need OnSpawned, then Play, then Tick with frames or explicit
 * steps. Emitter and render pass totals are static and shared by the effects alive at the time.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Clocks.h"
#include "engine/core/math/Curve.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleValues.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"

#include "VFXTestScene.h"

#include <stdexcept>
#include <utility>
#include <vector>

using namespace OrvenKit;

namespace {

class VFXEffects : public Testing::VFXTest {
protected:
    // Goes through the manager, which spawns, ticks and releases the effect. The result comes back
    // through a reference parameter.
    Ref<VFXffect> Play(std::string path, VFXPlayAtArgs args = {})
    {
        Ref<VFXffect> effect;
        manager->PlayAt(VFXPlayAtParams(std::move(path), std::move(args)), effect);
        return effect;
    }
};

TEST(VFXEffect, FixesParticleCapsAndTagsByHand)
{
    struct Case {
        float density;
        int32_t authored;
        int32_t expected;
    };
    // An effect and a model's cache cap their systems alike.
    for (const Case& c :
         {Case{0.5F, 1, 1}, Case{0.5F, 2, 1}, Case{0.01F, 50, 1}, Case{0.5F, 50, 25}, Case{0, 0, 0}, Case{2, 10, 10}}) {
        EXPECT_EQ(VFXffect::FixMaxParticle(c.density, c.authored), c.expected) << c.density << " " << c.authored;
        EXPECT_EQ(ModelInfoCache::FixMaxParticle(c.density, c.authored), c.expected) << c.density << " " << c.authored;
    }
    // Tags wrap at 32 bits: 33 becomes bit 1, which is the mask 2. CheckTag does not wrap but sets
    // any tag outside 0 to 31 to 0.
    EXPECT_EQ(VFXBase::TagToMask(33), 2);
    for (const auto [tag, kept] : {std::pair{-1, 0}, std::pair{32, 0}, std::pair{31, 31}, std::pair{0, 0}}) {
        int32_t checked = tag;
        VFXBase::CheckTag(checked);
        EXPECT_EQ(checked, kept) << tag;
    }
}

TEST_F(VFXEffects, LastAsLongAsTheirLongestSystemWithItsDelayAndLifetimeAtTheirHighest)
{
    const Ref<ParticleSystem> system = SceneObject::Create("sparks")->AddComponent<ParticleSystem>();
    system->main.duration = 1;
    system->main.loop = false;
    // The delay peaks at 2 on its lower curve, the lifetime at 3 on its first key.
    Engine::ParticleCurve delay;
    delay.mode = Engine::ParticleCurveMode::TwoCurves;
    // The lower curve starts at 2 and the upper one never passes 0.5, so the peak has to be looked
    // for in both curves and not just in the upper one.
    delay.curveMin = Engine::Curve::Linear(0, 2, 1, 0);
    delay.curveMax = Engine::Curve::Linear(0, 0, 1, 0.5F);
    system->main.startDelay = delay;
    system->main.startLifetime = Engine::ParticleCurve(Engine::Curve::Linear(0, 3, 1, 1));
    // Starts as true so that the false afterwards shows the call writes the flag even when nothing
    // loops.
    bool isLoop = true;
    EXPECT_FLOAT_EQ(VFXffect::LongestDuration({}, std::vector{system}, isLoop), 1 + 2 + 3);
    EXPECT_FALSE(isLoop);

    // A looping clip makes the whole effect loop.
    const Ref<ClipPlayer> animation = SceneObject::Create("swing")->AddComponent<ClipPlayer>();
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->length = 0.5F;
    clip->wrap = ClipWrap::Loop;
    animation->clips = {clip};
    // The clip of 0.5 s does not lengthen the 6 s of the particle system, yet its loop alone sets
    // the flag. Length and looping are taken from the parts separately.
    EXPECT_FLOAT_EQ(VFXffect::LongestDuration(std::vector{animation}, std::vector{system}, isLoop), 6);
    EXPECT_TRUE(isLoop);
}

TEST_F(VFXEffects, GoBackToTheirPoolWithoutTheirTrails)
{
    const Ref<SceneObject> root = SceneObject::Create("streak");
    const Ref<Engine::TrailRenderer> trail =
        SceneObject::Create("tail", root->transform())->AddComponent<Engine::TrailRenderer>();
    const Ref<VFXffect> effect = root->AddComponent<VFXffect>();
    effect->OnSpawned();
    ASSERT_TRUE(effect->Play(0, false));
    // A trail gathers points only by moving. The assertion after the loop makes sure there was
    // something for the release to clear.
    for (int step = 1; step <= 5; ++step) {
        root->transform()->SetPosition({static_cast<float>(step), 0, 0});
        RunFrames(1);
    }
    ASSERT_GT(trail->pointCount(), 0);
    effect->OnDespawned();
    EXPECT_EQ(trail->pointCount(), 0) << "no streak from where it was last";
}

TEST_F(VFXEffects, SwitchTheirNodesFromTheDepthAsked)
{
    for (const int32_t depth : {0, 1}) {
        SCOPED_TRACE(depth);
        const Ref<SceneObject> root = SceneObject::Create("root");
        const Ref<SceneObject> child = SceneObject::Create("child", root->transform());
        const Ref<SceneObject> grandchild = SceneObject::Create("grandchild", child->transform());
        // Depth 0 starts at the node itself, depth 1 at its children, and deeper nodes follow in
        // both cases. Each node's own flag is written, so showing the root again would not bring
        // the others back.
        VFXffect::SetAllChildActive(root->transform(), false, depth);
        EXPECT_EQ(root->activeSelf(), depth > 0);
        EXPECT_FALSE(child->activeSelf());
        EXPECT_FALSE(grandchild->activeSelf());
    }
}

TEST_F(VFXEffects, KeepTheirRecordsWhenBuiltAtRunTime)
{
    const Ref<VFXffect> groups = Play("groups");
    // The records carry each system's level and authored cap. The cap must be kept apart from the
    // live value, since changing the density overwrites the latter.
    ASSERT_EQ(groups->particleSystemsInfo().size(), 2U);
    EXPECT_EQ(groups->particleSystemsInfo()[0].lod, 1);
    EXPECT_EQ(groups->particleSystemsInfo()[1].lod, 3);
    EXPECT_EQ(groups->particleSystemsInfo()[1].maxParticle, 40);

    groups->SetParticleDensity(0.5F);
    EXPECT_EQ(groups->particleSystems()[0]->main.maxParticles, 25) << "below the level, the density caps";
    EXPECT_EQ(groups->particleSystems()[1]->main.maxParticles, 40) << "at the level, the authored cap holds";
    // A density above 1 is held to 1, so an effect can never go beyond its authored caps.
    groups->SetParticleDensity(1.5F);
    EXPECT_EQ(groups->curParticleDensity(), 1);
}

TEST_F(VFXEffects, FinishOnceTheirSystemsStopEmittingAndCallAFailingClockOnlyOnce)
{
    const Ref<VFXffect> aura = Play("aura");
    int32_t calls = 0;
    // An exception from this callback must not escape the manager's tick. It is logged once, the
    // callback is dropped, and the effect goes on by its normal clock.
    aura->userClockSynchronizer = [&calls](VFXBase&) -> bool {
        ++calls;
        throw std::runtime_error("the clock failed");
    };
    for (int i = 0; i < 3; ++i) {
        manager->Tick(Engine::Time::delta());
    }
    EXPECT_EQ(calls, 1) << "dropped after its failure";
    EXPECT_EQ(log.Take("the clock failed"), 1);
    EXPECT_EQ(aura->state(), VFXState::Playing) << "a looping glow goes on";

    // Stopping the emission does not end the effect by itself. It finishes in a later tick, once
    // its systems have nothing left to run, so the test waits for the state to change.
    aura->StopEmitting();
    EXPECT_TRUE(RunUntil(
        [&] {
            manager->Tick(Engine::Time::delta());
            return aura->state() != VFXState::Playing;
        },
        2));
}

TEST_F(VFXEffects, ScrubReplaysOnlyTheSystemsThatRunAtThatTime)
{
    const Ref<VFXffect> hit = Play("hit");
    const Ref<ParticleSystem> burst = hit->particleSystems().at(0);
    // Stopped by hand first, so that a running system afterwards can only have been restarted by
    // the scrub. A system counts as running from its start up to, but not including, its end.
    burst->Stop();
    hit->SetTimeline(1);
    EXPECT_TRUE(burst->isStopped()) << "its half second is over by then";
    hit->SetTimeline(0.5F);
    EXPECT_TRUE(burst->isStopped()) << "and at its very end";
    hit->SetTimeline(0.25F);
    EXPECT_FALSE(burst->isStopped());
}

TEST_F(VFXEffects, HaveAClosingStateOnlyWithBothItsStates)
{
    const Ref<SceneObject> object = SceneObject::Create("closing");
    const Ref<Animator> animator = object->AddComponent<Animator>();
    // Both "finishing" and "finished" are needed: the first is what Finish plays, the second is
    // where the animator comes to rest afterwards.
    animator->layers = {{.name = "Base", .states = {{.name = "idle"}, {.name = "finishing"}}}};
    const Ref<VFXffect> effect = object->AddComponent<VFXffect>();
    EXPECT_FALSE(effect->HasFinishingState()) << "no finished state to end in";
    animator->layers = {{.name = "Base", .states = {{.name = "idle"}}},
                        {.name = "Top", .states = {{.name = "finishing"}, {.name = "finished"}}}};
    // Reads the animator again after its layers were replaced, so the answer is about the new
    // layers.
    effect->CacheComponents();
    EXPECT_FALSE(effect->HasFinishingState()) << "only on the base layer";
}

TEST_F(VFXEffects, PlayTheirAnimatorsAndClockAtTheirBaseSpeedAndStopThemAll)
{
    const Ref<SceneObject> object = SceneObject::Create("sped");
    const Ref<Animator> animator = object->AddComponent<Animator>();
    animator->layers = {{.name = "Base", .states = {{.name = "idle"}}}};
    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {Create<AnimationClip>()};
    const Ref<LocalClock> clock = object->AddComponent<LocalClock>();
    const Ref<VFXffect> effect = object->AddComponent<VFXffect>();
    // Filled as authored, with its animator but none of its states.
    VFXffect::Parts parts;
    parts.animators = {animator};
    parts.animations = {player};
    // The parts are moved in and are empty afterwards. They go in before the remaining fields are
    // initialised, the same order as in the authored set-up below.
    effect->SetParts(std::move(parts));
    effect->InitSerializeFields(object->transform(), 1, false, false, AxisMask::None,
                                VFXBase::TimeControlInitParams{.clock = clock}, 0, std::nullopt);
    // Set before Play, which hands the speed on to the animator and the local clock. Stop then
    // returns the animator to 1, so a pooled object does not keep the old speed.
    effect->SetBaseSpeedScale(2);
    ASSERT_TRUE(effect->Play(-1, true));
    EXPECT_EQ(animator->speed, 2);
    EXPECT_EQ(clock->localTimeScale, 2);
    ASSERT_TRUE(player->isPlaying());

    ASSERT_TRUE(effect->Stop());
    EXPECT_EQ(animator->speed, 1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VFXEffects, LeaveALevelGroupWithoutChildrenAsItIsOnRelease)
{
    const Ref<SceneObject> object = SceneObject::Create("grouped");
    const Ref<SceneObject> empty = SceneObject::Create("level_3", object->transform());
    const Ref<VFXffect> effect = object->AddComponent<VFXffect>();
    VFXLOD_Groups groups{.valid = true};
    // The child count is left at zero, and that is what makes the release skip this group instead
    // of hiding it.
    groups[VFXLOD::_3] = {.group = empty, .lod = VFXLOD::_3};
    effect->InitSerializeFields(object->transform(), 1, false, false, AxisMask::None, std::nullopt, 0, groups);
    ASSERT_TRUE(empty->activeSelf());
    effect->OnDespawned();
    EXPECT_TRUE(empty->activeSelf()) << "only groups with children are hidden";
}

TEST_F(VFXEffects, WaitForNoAnimatorWithoutStates)
{
    const Ref<SceneObject> object = SceneObject::Create("stateless");
    object->AddComponent<Animator>()->layers = {{.name = "Base"}};
    const Ref<VFXffect> effect = object->AddComponent<VFXffect>();
    effect->OnSpawned();
    effect->Play(-1, true);
    // A tick of no time is enough: an animator without states is nothing to wait for, and the
    // effect has no particles or clips either.
    effect->Tick(0);
    EXPECT_EQ(effect->state(), VFXState::Finished);
}

TEST_F(VFXEffects, PauseInsteadOfFinishingWhenNotPlayedOnce)
{
    // An effect not played once pauses at its end and stays available. Switching it off and on
    // starts it again, and only Stop takes it to its stopped state; a one-shot effect goes to
    // Finished instead.
    const Ref<VFXffect> hit = Play("hit", {.playOnce = false});
    EXPECT_TRUE(RunUntil(
        [&] {
            manager->Tick(Engine::Time::delta());
            return hit->state() != VFXState::Playing;
        },
        2));
    EXPECT_EQ(hit->state(), VFXState::Pause);
    hit->SetEnabled(false);
    hit->SetEnabled(true);
    EXPECT_EQ(hit->state(), VFXState::Playing);
    EXPECT_TRUE(hit->Stop());
    EXPECT_EQ(hit->state(), VFXState::Stoped);
}

TEST_F(VFXEffects, FinishOnceAndAtOnceWithoutAClosingAnimation)
{
    const Ref<VFXffect> aura = Play("aura");
    int finishes = 0;
    aura->onFinish = [&] { ++finishes; };
    EXPECT_EQ(aura->GetRefID(), aura->id());
    // Without a closing animation Finish goes straight to the end state. The second change to that
    // state is refused, which keeps the callback from running twice.
    EXPECT_TRUE(aura->Finish());
    EXPECT_FALSE(aura->ChangeState(VFXState::Finished));
    EXPECT_EQ(finishes, 1);
    // The reference id falls to zero as soon as the effect has finished, so a caller that kept the
    // old id can tell that it no longer stands for a running effect.
    EXPECT_EQ(aura->GetRefID(), 0);

    const Ref<VFXffect> again = Play("aura");
    // Speed, level and visibility are all moved off their defaults, so the checks after the
    // release show that the next user of the pooled object inherits none of them.
    again->SetBaseSpeedScale(2);
    again->SetLOD(VFXLOD::_1, false);
    again->sceneObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(again->id(), 0) << "a hidden one-shot effect finishes on its next tick";
    EXPECT_EQ(again->state(), VFXState::Invalid);
    EXPECT_EQ(again->baseSpeedScale(), 1);
    EXPECT_EQ(again->curLOD(), VFXLOD::_3);
    EXPECT_EQ(again->vfxTag(), 0);
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 0);
}

TEST_F(VFXEffects, PlayedAgainWhilePlayingOnceFinishOnceAndStartOver)
{
    const Ref<VFXffect> aura = Play("aura");
    int finishes = 0;
    aura->onFinish = [&] { ++finishes; };
    // A few frames move the effect's time above zero. Without them the zero after the second Play
    // would prove nothing.
    Frames(3);
    ASSERT_GT(aura->time(), 0);
    // Playing again first ends the current run, callback included, and then starts from time zero.
    EXPECT_TRUE(aura->Play(-1, true));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(aura->state(), VFXState::Playing);
    EXPECT_EQ(aura->time(), 0);
}

TEST_F(VFXEffects, MarkTheRecordOfASystemThatHasGone)
{
    const Ref<VFXffect> hit = Play("hit");
    // The record is kept and marked with index -1 rather than erased, so the positions of the
    // other records do not shift. The tick is what notices the loss.
    DestroyNow(hit->particleSystems().at(0)->sceneObject());
    hit->Tick(Engine::Time::delta());
    EXPECT_EQ(hit->particleSystemsInfo().at(0).index, -1);
    EXPECT_EQ(hit->state(), VFXState::Finished) << "nothing is left to emit";
}

TEST_F(VFXEffects, CountTheirEmittersWhileTheirLevelIsApplied)
{
    const Ref<VFXffect> groups = Play("groups");
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 2);
    Play("hit");
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 3);
    // A lower level takes systems out of the total only by hiding level groups. This effect has
    // none, so both its systems still count.
    groups->SetLOD(VFXLOD::_1, false);
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 3) << "without level groups every system counts";
    // Removal gives the share of two back when the effect is released, which the following frame
    // brings about, and leaves the one system of the other effect.
    manager->Remove(groups);
    Frames(1);
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 1);
}

TEST_F(VFXEffects, GiveIdsFromOne)
{
    // Needs a fresh counter, so no effect may be played before it in this test. Zero is never
    // given out, because an effect that was released has the id 0.
    const int32_t first = VFXBase::GenId();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(VFXBase::GenId(), 2);
    const Ref<VFXffect> effect = Play("aura");
    EXPECT_EQ(effect->id(), 3);
}

TEST_F(VFXEffects, ArePlacedByTheirParentAndSpace)
{
    const Ref<SceneObject> hero = SceneObject::Create("hero");
    hero->transform()->SetPosition({10, 0, 0});
    hero->transform()->SetRotation(Quaternion::Euler(0, 90, 0));

    // Without a parent there is nothing to be local to, so the space becomes World and the
    // position is taken as it stands.
    const VFXPlayAtParams alone("aura", {.position = Vector3(1, 2, 3), .space = VFXSpace::LocalPosition});
    EXPECT_EQ(alone.space, VFXSpace::World);
    EXPECT_EQ(alone.position, Vector3(1, 2, 3));
    EXPECT_EQ(VFXPlayAtParams("aura", {.space = VFXSpace::WorldPosition}).space, VFXSpace::WorldPosition);

    // The hero is turned 90 degrees about y, which carries local +X to world -Z and local +Z to
    // world +X. The offset (1, 0, 0) therefore ends at (10, 0, -1).
    const VFXPlayAtParams bound("aura", {.position = Vector3(1, 0, 0), .parent = hero->transform()});
    EXPECT_EQ(static_cast<int32_t>(bound.space), 9);
    EXPECT_TRUE(Approximately(bound.position, Vector3(10, 0, -1))) << "one unit to the hero's right";
    EXPECT_TRUE(Approximately(bound.direction, Vector3(1, 0, 0))) << "the hero's forward";

    const VFXPlayAtParams atHero("aura", {.parent = hero->transform(), .space = VFXSpace::World});
    EXPECT_EQ(atHero.position, Vector3(10, 0, 0));

    // A direction of no length cannot be aimed along. The pose falls back to the parent's
    // rotation, or to the identity without a parent, and a length of 1e-6 is treated the same way.
    const VFXPlayAtParams still("aura", {.direction = Vector3(), .parent = hero->transform()});
    EXPECT_TRUE(Approximately(still.GetPose().rotation, hero->transform()->rotation()));
    EXPECT_EQ(VFXPlayAtParams("aura", {.direction = Vector3()}).GetPose().rotation, Quaternion::Identity());
    const VFXPlayAtParams almostStill("aura", {.direction = Vector3(1e-6F, 0, 0), .parent = hero->transform()});
    EXPECT_TRUE(Approximately(almostStill.GetPose().rotation, hero->transform()->rotation())) << "too short to aim";
    const Ref<SceneObject> rolled = SceneObject::Create("rolled");
    // A roll about z leaves the forward axis where it was, so a rotation rebuilt from the
    // direction alone would lose it.
    rolled->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Approximately(VFXPlayAtParams("aura", {.parent = rolled->transform()}).GetPose().rotation,
                              rolled->transform()->rotation()))
        << "it keeps its parent's roll";

    // The local offset counts only for a bound effect. Bound, it is added in the hero's frame,
    // where a turn about y leaves the 5 units up unchanged: (10, 5, 0).
    VFXPlayParams follow{.prefabPath = "aura", .bind = VFXBindType::False, .localPosition = Vector3(0, 5, 0)};
    EXPECT_EQ(follow.GetPose(hero->transform()).position, Vector3(10, 0, 0)) << "an unbound effect has no offset";
    follow.bind = VFXBindType::True;
    EXPECT_TRUE(Approximately(follow.GetPose(hero->transform()).position, Vector3(10, 5, 0)));

    const Ref<VFXffect> effect = Play("aura", {.position = Vector3(1, 0, 0), .parent = hero->transform()});
    EXPECT_EQ(effect->transform()->parent(), hero->transform());
    EXPECT_TRUE(Approximately(effect->transform()->position(), Vector3(10, 0, -1)));
}

TEST_F(VFXEffects, TakeTheirLevelFromTheTopmostLevelName)
{
    const Ref<SceneObject> root = SceneObject::Create("fx");
    const auto make = [](std::string_view name, Ref<SceneObject> parent) {
        return SceneObject::Create(name, parent->transform());
    };
    const Ref<SceneObject> spark = make("spark", make("level_2", root));
    // Three names deep, with level_1 nearer to the object and level_3 above it. The upper one
    // wins, and the level is found inside a longer name as well.
    const Ref<SceneObject> mixed = make("b", make("level_1", make("x level_3", root)));
    const Ref<SceneObject> plain = make("plain", root);
    struct Case {
        Ref<SceneObject> object;
        int32_t lod;
        bool found;
    };
    // Levels outside the range are pulled in, 0 to 1 and 7 to 3, and still count as found. Without
    // any level name the result is false, but the level is set to 1 all the same.
    for (const Case& c : {Case{spark, 2, true}, Case{mixed, 3, true}, Case{plain, 1, false}, Case{root, 1, false},
                          Case{make("level_0", root), 1, true}, Case{make("level_7", root), 3, true}}) {
        int32_t lod = 0;
        EXPECT_EQ(Gfx::VFXInfo_Utils::ParseLOD(c.object->transform(), root->transform(), lod), c.found)
            << c.object->name();
        EXPECT_EQ(lod, c.lod) << c.object->name();
    }
}

} // namespace

namespace {

/// An effect filled from authored data by the awake hook, as the game's set-up does it: two level groups, and a
/// renderer that the timeline switches on at 1.5 s.
class AuthoredEffects : public Testing::VFXTest {
protected:
    AuthoredEffects()
    {
        // Captures nothing, so it stays valid after the fixture has gone. The cast holds only
        // while each object that wakes here is a VFXffect.
        VFXBase::awakeHook() = [](VFXBase& base) {
            auto& effect = static_cast<VFXffect&>(base);
            const Ref<Transform> root = effect.transform();
            VFXffect::Parts parts;
            VFXLOD_Groups groups{.valid = true};
            for (const VFXLOD level : {VFXLOD::_1, VFXLOD::_2}) {
                const Ref<Transform> group = root->Find(level == VFXLOD::_1 ? "level_1" : "level_2");
                // Inactive objects are searched too, so a group saved as hidden still yields its
                // system.
                const Ref<ParticleSystem> system = group->GetComponentInChildren<ParticleSystem>(Inactive::Include);
                Gfx::VFXInfo_PS& info = parts.particleSystemsInfo.emplace_back();
                // The index is the list's size before the push below, which is also the group's
                // offset: 0 for level_1 and 1 for level_2. Pushing the system first would shift
                // both by one.
                info.Init(static_cast<int32_t>(parts.particleSystems.size()), system, root);
                groups[level] = {.group = group->sceneObject(),
                                 .lod = level,
                                 .particleOffset = static_cast<uint8_t>(parts.particleSystems.size()),
                                 .particleCount = 1,
                                 .complexRenderPassCount = 1,
                                 .childCount = 1};
                parts.particleSystems.push_back(system);
            }
            const Ref<Renderer> late = root->Find("late")->GetComponent<Renderer>();
            // Starts switched off, so that it is seen only once the timeline reaches its entry at
            // 1500 ms.
            late->SetEnabled(false);
            parts.particleSystemTimeline.push_back({.componentIndex = 0, .timeInMS = 1500, .renderer = late});
            // The groups refer to systems by offset and count, so the list they point into is
            // handed over first.
            effect.SetParts(std::move(parts));
            effect.InitSerializeFields(root, 3, true, false, AxisMask::None, std::nullopt, 0, groups);
        };
        // The names of the three children must match those the hook looks up, since it uses the
        // results of Find without checking them.
        Testing::TestBundle("authored")
            .Template("Assets/Resources/VFX/authored.prefab",
                      Effect("authored", {{"level_1", {}, {{"a", {{"ParticleSystem", System(5, true)}}}}},
                                          {"level_2", {}, {{"b", {{"ParticleSystem", System(5, true)}}}}},
                                          {"late", {{"ParticleSystem", System(5, true)}, {"ParticleSystemRenderer"}}}}))
            .UseAsBuiltIn();
    }
};

TEST_F(AuthoredEffects, ShowTheirGroupsByLevelAndSwitchRenderersOnInTime)
{
    Ref<VFXffect> effect;
    manager->PlayAt(VFXPlayAtParams("authored", {.maxLod = VFXLOD::_2}), effect);
    ASSERT_TRUE(effect && effect->isParentPrefab());
    EXPECT_EQ(effect->maxLOD(), VFXLOD::_2);
    // Two, not three: the system under "late" was never added to the parts, so it is not counted.
    // Each of the two groups adds one render pass.
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 2);
    EXPECT_EQ(VFXBase::totalComplexRenderPassCount(), 2);
    effect->SetLOD(VFXLOD::_1, false);
    EXPECT_FALSE(effect->transform()->Find("level_2")->sceneObject()->activeSelf());
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 1) << "the hidden group's share is taken back";

    const Ref<Renderer> late = effect->transform()->Find("late")->GetComponent<Renderer>();
    // Stops just short of the switch. The frame that passes 1.45 s must not pass 1.5 s as well, so
    // this relies on frames shorter than 0.05 s.
    while (effect->time() < 1.45F) {
        Frames(1);
    }
    EXPECT_FALSE(late->enabled());
    while (effect->time() < 1.5F) {
        Frames(1);
    }
    EXPECT_TRUE(late->enabled());
    // The density reaches the groups up to the level, the one at it included.
    effect->SetParticleDensity(0.5F);
    EXPECT_EQ(effect->particleSystems().at(0)->main.maxParticles, 500);
    // The density set while this group was hidden is not lost: it is applied to the group's system
    // when the level shows it again.
    effect->SetLOD(VFXLOD::_2, false);
    EXPECT_EQ(effect->particleSystems().at(1)->main.maxParticles, 500) << "shown again at the level";
    manager->Remove(effect);
    Frames(1);
    EXPECT_FALSE(late->enabled()) << "the release switches it off again";
    EXPECT_EQ(VFXBase::totalActiveEmmiterCount(), 0);
}

TEST_F(AuthoredEffects, StopTheEmissionOfTheirShownSystemsOnly)
{
    Ref<VFXffect> effect;
    manager->PlayAt(VFXPlayAtParams("authored", {.maxLod = VFXLOD::_2}), effect);
    ASSERT_TRUE(effect);
    effect->SetLOD(VFXLOD::_1, false);
    // Goes only through the groups that are shown. The second system keeps its emission switched
    // on, though nothing of it is visible.
    effect->StopEmitting();
    EXPECT_FALSE(effect->particleSystems().at(0)->emission.enabled);
    EXPECT_TRUE(effect->particleSystems().at(1)->emission.enabled) << "its group is hidden";
}

TEST_F(AuthoredEffects, WaitForTheirLastRendererAndSwitchItOnInTheTickThatReachesItsTime)
{
    Ref<VFXffect> effect;
    manager->PlayAt(VFXPlayAtParams("authored", {}), effect);
    ASSERT_TRUE(effect);
    const Ref<Renderer> late = effect->transform()->Find("late")->GetComponent<Renderer>();
    effect->StopEmitting();
    // Twice 0.75 is exactly 1.5 in binary floating point, so the second tick lands on the timeline
    // entry itself and shows that the comparison includes equality.
    effect->Tick(0.75F);
    EXPECT_FALSE(late->enabled());
    EXPECT_EQ(effect->state(), VFXState::Playing) << "no system emits, but a renderer is still to come";
    // Within one tick the renderers are switched before the effect checks whether it is done. In
    // the opposite order it would need another tick to finish.
    effect->Tick(0.75F);
    EXPECT_TRUE(late->enabled()) << "at 1.5 s exactly";
    EXPECT_EQ(effect->state(), VFXState::Finished);
}

} // namespace

namespace {

/// An effect whose animator loops in "idle", closes in "finishing" for half a second, and then rests in "finished".
class ClosingEffects : public Testing::KitTest {
protected:
    static Ref<AnimationClip> Clip(float length, ClipWrap wrap)
    {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->length = length;
        clip->wrap = wrap;
        return clip;
    }

    ClosingEffects()
    {
        const Ref<Animator> animator = object->AddComponent<Animator>();
        // Finishing leads on to finished by its transition when the clip of half a second is over.
        // The effect recognises its end by the animator leaving the closing state.
        animator->layers = {
            {.name = "Base",
             .states = {{.name = "idle", .clip = Clip(1, ClipWrap::Loop)},
                        {.name = "finishing", .clip = Clip(0.5F, ClipWrap::Once), .transitions = {{.to = "finished"}}},
                        {.name = "finished", .clip = Clip(1, ClipWrap::Hold)}}}};
        // Added after the animator has its states, so that the effect finds the closing pair when
        // it is spawned.
        effect = object->AddComponent<VFXffect>();
        effect->OnSpawned();
    }

    Ref<SceneObject> object = SceneObject::Create("closing");
    Ref<VFXffect> effect;
};

TEST_F(ClosingEffects, PlayTheirClosingAnimationOnceBeforeTheyFinish)
{
    EXPECT_TRUE(effect->HasFinishingState());
    EXPECT_TRUE(effect->Finish()) << "one that never played finishes at once";
    EXPECT_EQ(effect->state(), VFXState::Finished);

    // Goes through release and spawn to leave the finished state behind before the effect is
    // played for real.
    effect->OnDespawned();
    effect->OnSpawned();
    ASSERT_TRUE(effect->Play(-1, true));
    // The frames advance the animator, and the explicit tick lets the effect look at it, since no
    // manager drives this one.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        effect->Tick(Engine::Time::delta());
    }
    EXPECT_EQ(effect->state(), VFXState::Playing) << "a looping state with a clip never ends by itself";

    // Returns true although the effect has only begun to close. Callers must read the state to
    // know whether it is over.
    EXPECT_TRUE(effect->Finish());
    EXPECT_EQ(effect->state(), VFXState::Finishing);
    EXPECT_EQ(effect->animatorState(), "finishing");
    EXPECT_TRUE(effect->Finish()) << "a second call starts no second closing animation";
    // These 20 frames end inside the closing half second, and the 30 after them run past it, so
    // the two checks enclose the moment of the change.
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        effect->Tick(Engine::Time::delta());
    }
    EXPECT_EQ(effect->state(), VFXState::Finishing);
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        effect->Tick(Engine::Time::delta());
    }
    EXPECT_EQ(effect->state(), VFXState::Finished) << "it ends when the animator leaves the closing state";
}

TEST_F(ClosingEffects, CloseWithTheirAnimationWhenAskedToFinishAfterAStop)
{
    ASSERT_TRUE(effect->Play(-1, true));
    ASSERT_TRUE(effect->Stop());
    ASSERT_EQ(effect->state(), VFXState::Finished) << "a one-shot effect that is stopped";
    // Stop ends a one-shot effect without its closing animation, but Finish can still start it
    // from there. Finished is thus not always the last state while a closing animation exists.
    EXPECT_TRUE(effect->Finish());
    EXPECT_EQ(effect->state(), VFXState::Finishing);
}

TEST_F(ClosingEffects, GiveUpAClosingAnimationThatRunsPastItsThirtySeconds)
{
    ASSERT_TRUE(effect->Play(-1, true));
    ASSERT_TRUE(effect->Finish());
    // Without frames the animator stays in its closing state.
    effect->Tick(VFXBase::MaxLifeTime);
    EXPECT_EQ(effect->state(), VFXState::Finishing) << "thirty seconds are not more than thirty";
    EXPECT_EQ(log.Take(VFXffect::kFinishingTimeoutLine), 0);
    // Takes the closing time to 30.5 s, past the limit. The log line tells this forced end apart
    // from a normal one, so it must be absent before and appear once now.
    effect->Tick(0.5F);
    EXPECT_EQ(effect->state(), VFXState::Finished);
    EXPECT_EQ(log.Take(VFXffect::kFinishingTimeoutLine), 1);
}

TEST_F(ClosingEffects, EndWhenAOneShotAnimatorHasPlayedItsClipToTheEnd)
{
    const Ref<SceneObject> shot = SceneObject::Create("shot");
    const Ref<Animator> animator = shot->AddComponent<Animator>();
    animator->layers = {{.name = "Base", .states = {{.name = "burst", .clip = Clip(0.5F, ClipWrap::Once)}}}};
    const Ref<VFXffect> burst = shot->AddComponent<VFXffect>();
    burst->OnSpawned();
    ASSERT_TRUE(burst->Play(-1, true));
    for (const VFXState expected : {VFXState::Playing, VFXState::Finished}) {
        // A quarter second is half of the clip, so the normalised time is 0.5 in the first round
        // and 1 in the second. The tick of no time leaves the decision to the animator alone.
        animator->Advance(0.25F);
        burst->Tick(0);
        EXPECT_EQ(burst->state(), expected) << animator->CurrentPlayback(0).normalizedTime();
    }

    // One switched off holds nothing up.
    burst->OnDespawned();
    burst->OnSpawned();
    ASSERT_TRUE(burst->Play(-1, true));
    animator->SetEnabled(false);
    burst->Tick(0);
    EXPECT_EQ(burst->state(), VFXState::Finished);
}

} // namespace

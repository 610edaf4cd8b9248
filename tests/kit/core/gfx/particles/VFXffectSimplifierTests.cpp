/*
 * Records an effect's particle systems, strips them from the template and checks that copies can
 * rebuild them from those records. Most tests take the same path: author and capture, AsDataOwner,
 * RemoveAllPurePS, Expire, CloneUnder, then Build on the copy. The order matters, because Expire
 * moves the records off the template's own list and leaves a shared handle through which a copy
 * finds its template. The particle system pool is shared too, so stock is compared with a count
 * taken inside the test rather than with a fixed number.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/math/Curve.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/core/gfx/particles/VFXffectSimplifier.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/presentation/VFXTypes.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/presentation/VFXffectData.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;
using Status = VFXffectSimplifier::Status;

namespace {

class EffectSimplifier : public Testing::KitTest {
protected:
    /// A blow of two systems, "flash" on the root and "sparks" below "burst", with its records taken.
    Ref<VFXffectSimplifier> Template()
    {
        // The systems are authored first, then cached by VFXffectData, then captured from it. A
        // system added after CacheComponents would not be among the components that CaptureFrom is
        // given. The order of the AddSystem calls also fixes the record order: "flash" is index 0
        // and "sparks" is index 1, which the wiring test relies on.
        const Ref<SceneObject> root = SceneObject::Create("hit");
        const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
        AddSystem("flash", root->transform());
        AddSystem("sparks", SceneObject::Create("burst", root->transform())->transform());
        data->CacheComponents();
        root->AddComponent<VFXffect>();
        const Ref<VFXffectSimplifier> simplifier = root->AddComponent<VFXffectSimplifier>();
        simplifier->CaptureFrom(*data);
        return simplifier;
    }

    static Ref<ParticleSystem> AddSystem(std::string_view name, Ref<Transform> parent)
    {
        const Ref<SceneObject> object = SceneObject::Create(name, parent);
        const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
        // GetOrAdd copes with a renderer that came along with the system as well as with one that
        // is still lacking, so the object does not end up with a second one.
        object->GetOrAddComponent<ParticleSystemRenderer>()->SetSharedMaterial(BuiltinMaterial(BuiltinShader::Plain));
        return system;
    }

    // The path starts below the simplifier's own object and joins names with slashes, so
    // "burst/sparks" asks for a grandchild. A missing node gives an empty reference, hence false.
    static bool HasPart(Ref<VFXffectSimplifier> simplifier, std::string_view path)
    {
        return static_cast<bool>(simplifier->transform()->Find(path));
    }
};

TEST_F(EffectSimplifier, CopiesOfATemplateRebuildTheirSystemsFromItsRecordsAndGiveThemBack)
{
    const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::sharedInstance();
    const Ref<VFXffectSimplifier> simplifier = Template();
    ASSERT_EQ(simplifier->particleSystems->size(), 2U);
    EXPECT_EQ((*simplifier->particleSystems)[1].parentHierarchyPath, "burst");

    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    // Counted after the template has given its two systems away. Build on the copy must then take
    // exactly two out, stocked - 2, and the later removal must bring the count back to stocked.
    const int32_t stocked = pool->freeCount();
    EXPECT_EQ(simplifier->status, Status::Simplified);
    EXPECT_FALSE(HasPart(simplifier, "flash") || HasPart(simplifier, "burst/sparks")) << "the authored systems go";
    // Expire switches the component off, empties its own list and leaves a handle that refers back
    // to the template. The records stay readable through purePSList, which is where the loop below
    // finds them.
    ASSERT_TRUE(simplifier->Expire());
    EXPECT_FALSE(simplifier->enabled());
    EXPECT_FALSE(simplifier->particleSystems);
    ASSERT_TRUE(simplifier->source);
    EXPECT_EQ(simplifier->source->reference, simplifier.get());
    for (const ParticleSystemData& record : *simplifier->purePSList()) {
        EXPECT_FALSE(record.source) << "the owner forgets the systems it gave away";
    }

    // The copy is made after the systems are gone, so it starts with the bare "burst" node and no
    // particle systems. Everything Build adds must therefore come from the template's records.
    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    const Ref<VFXffectSimplifier> copied = copy->GetComponent<VFXffectSimplifier>();
    EXPECT_EQ(copied->source, simplifier->source) << "the handle is shared, not copied";
    EXPECT_FALSE(copied->backup_particleSystems || copied->dataOwner) << "neither is cloned";
    EXPECT_EQ(copied->templateSimplifier(), simplifier);
    EXPECT_EQ(copied->status, Status::Simplified);

    copied->Build();
    EXPECT_EQ(copied->status, Status::Reconstructed);
    EXPECT_TRUE(HasPart(copied, "flash") && HasPart(copied, "burst/sparks"));
    EXPECT_EQ(copy->GetComponent<VFXffect>()->particleSystems().size(), 2U) << "the effect drives the new systems";
    EXPECT_EQ(pool->freeCount(), stocked - 2);

    // Removal has to undo Build on three sides: the nodes under the copy, the list the effect
    // drives, and the stock of the pool. A system left in the effect's list would be driven while
    // it lies in the pool.
    copied->RemoveAllPurePS(PoolingType::Recycled);
    EXPECT_EQ(copied->status, Status::Simplified);
    EXPECT_FALSE(HasPart(copied, "flash") || HasPart(copied, "burst/sparks"));
    EXPECT_TRUE(HasPart(copied, "burst")) << "only the systems go";
    EXPECT_TRUE(copy->GetComponent<VFXffect>()->particleSystems().empty());
    EXPECT_EQ(pool->freeCount(), stocked);

    // The template's teardown gives the handle back to be reused.
    const Ref<ExternalEngineObject> handle = simplifier->source;
    // The handle was taken into a local reference first, so it outlives the template and can be
    // examined. Teardown clears its reference, and the next Alloc must return that same object,
    // now for the copy.
    DestroyNow(simplifier->sceneObject());
    EXPECT_FALSE(handle->reference);
    EXPECT_EQ(ExternalEngineObjectPool::Alloc(copy), handle);
}

TEST_F(EffectSimplifier, OnlyTheStatusThatHoldsSystemsReleasesThem)
{
    // Every release is sampled, also one that has nothing to do.
    std::vector<std::string> samples;
    ProfilerAPI::Func_BeginSample = [&samples](std::string_view name) { samples.emplace_back(name); };
    ProfilerAPI::Func_EndSample = [&samples] { samples.emplace_back("end"); };
    for (const Status status : {Status::Obsoleted, Status::Simplified, Status::Normal, Status::Reconstructed}) {
        const Ref<VFXffectSimplifier> simplifier = Template();
        simplifier->AsDataOwner();
        // The status is forced, while the systems are present each time. What remains afterwards
        // thus shows how the status alone decides: Obsoleted and Simplified leave "flash" in
        // place, Normal and Reconstructed remove it, and all four end as Simplified.
        simplifier->status = status;
        // Drops whatever building the template may have sampled, so the list holds just the begin
        // and end of the one release under test.
        samples.clear();
        simplifier->RemoveAllPurePS(PoolingType::New);
        const bool holds = status == Status::Normal || status == Status::Reconstructed;
        EXPECT_EQ(HasPart(simplifier, "flash"), !holds) << static_cast<int>(status);
        EXPECT_EQ(simplifier->status, Status::Simplified);
        EXPECT_EQ(samples, (std::vector<std::string>{"VFXffectSimplifier.Recycle", "end"}));
        DestroyNow(simplifier->sceneObject());
    }
    // The hooks are static and capture the local `samples` by reference. They must be cleared
    // before the test returns, or a later sample would write to a vector that no longer exists.
    ProfilerAPI::Func_BeginSample = nullptr;
    ProfilerAPI::Func_EndSample = nullptr;
}

TEST_F(EffectSimplifier, ExpireHandsTheRecordsOverOnceAndGivesAnObsoletedOneNoHandle)
{
    const Ref<VFXffectSimplifier> disabled = Template();
    // A disabled component refuses to expire and keeps its records, so the refusal has no side
    // effects.
    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->Expire());
    EXPECT_TRUE(disabled->particleSystems);

    const Ref<VFXffectSimplifier> once = Template();
    EXPECT_TRUE(once->Expire());
    // Expire disabled the component, and a disabled one is refused anyway. Enabling it again and
    // giving it a list leaves the existing handle as the reason for the second refusal.
    once->SetEnabled(true);
    once->particleSystems.emplace();
    EXPECT_TRUE(once->empty()) << "its own list, empty, comes before the records it handed over";
    EXPECT_FALSE(once->Expire()) << "it has a handle already";

    const Ref<VFXffectSimplifier> obsoleted = Template();
    // An obsoleted template still hands its two records over and is disabled, but gets no handle,
    // so a copy would have nothing to find it by.
    obsoleted->status = Status::Obsoleted;
    EXPECT_TRUE(obsoleted->Expire());
    EXPECT_FALSE(obsoleted->source);
    EXPECT_FALSE(obsoleted->enabled());
    EXPECT_EQ(obsoleted->purePSList()->size(), 2U);
    EXPECT_FALSE(obsoleted->empty());
}

TEST_F(EffectSimplifier, ACopyWithoutItsEffectOrATemplateIsNotRebuilt)
{
    const Ref<VFXffectSimplifier> simplifier = Template();
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    simplifier->Expire();

    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    // The copy still has its handle and a living template. Without a VFXffect to take the systems,
    // Build must leave the status at Simplified and add no nodes.
    DestroyNow(copy->GetComponent<VFXffect>());
    const Ref<VFXffectSimplifier> withoutEffect = copy->GetComponent<VFXffectSimplifier>();
    withoutEffect->Build();
    EXPECT_EQ(withoutEffect->status, Status::Simplified);
    EXPECT_FALSE(HasPart(withoutEffect, "flash"));

    // The opposite case: the effect is there, but this component was never cloned from a template
    // and so has no handle to read records through.
    const Ref<VFXffectSimplifier> orphan = SceneObject::Create("orphan")->AddComponent<VFXffectSimplifier>();
    orphan->sceneObject()->AddComponent<VFXffect>();
    orphan->status = Status::Simplified;
    orphan->Build();
    EXPECT_EQ(orphan->status, Status::Simplified);
}

TEST_F(EffectSimplifier, WiringAtTheTailReachesTheRebuiltSystemsAndWiringBeforeAPlainRecordIsIgnored)
{
    const Ref<VFXffectSimplifier> simplifier = Template();
    // A reference into the template's own list, so the edits must be finished before Expire takes
    // that list away.
    std::vector<ParticleSystemData>& records = *simplifier->particleSystems;
    // "flash" (index 0) starts "sparks" (index 1) as they die.
    ParticleSystemData wiring;
    wiring.version = ParticleSystemData::Version;
    // The index counts systems, not positions in the record list. After the insertion at the front
    // the list reads wiring, flash, sparks, wiring, yet 0 still means "flash" and 1 still means
    // "sparks".
    wiring.psArrayIndex = 0;
    wiring.subEmittersModule = std::vector<SubEmitterData>{{.subEmitter = 1}};
    records.insert(records.begin(), wiring);
    records.push_back(wiring);
    // Marks the tail's copy, so that the probability found on the rebuilt system tells which of
    // the two wiring records was applied.
    records.back().subEmittersModule->front().emitProbability = 0.5F;
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    simplifier->Expire();

    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    copy->GetComponent<VFXffectSimplifier>()->Build();
    const std::vector<Ref<ParticleSystem>>& systems = copy->GetComponent<VFXffect>()->particleSystems();
    // Four records give two systems, since a wiring record makes none of its own.
    ASSERT_EQ(systems.size(), 2U);
    const Ref<ParticleSystem> flash = copy->transform()->Find("flash")->GetComponent<ParticleSystem>();
    ASSERT_EQ(flash->subEmitters.size(), 1U);
    EXPECT_EQ(flash->subEmitters[0].system, copy->transform()->Find("burst/sparks")->GetComponent<ParticleSystem>());
    EXPECT_FLOAT_EQ(flash->subEmitters[0].emitProbability, 0.5F) << "only the tail's wiring";
}

TEST_F(EffectSimplifier, TheSettingsComeFromTheGlobalConfigurationAndAreFalseWhereMissing)
{
    // A reference to the shared configuration, so each Set below is seen by the next reading of
    // the settings.
    Value& global = ApplicationStreamingAssetsLoader::Config::Get("Global", false);
    const std::tuple<Value, bool, bool> cases[] = {
        {Value(), false, false},
        {Value::Map{{"enable", true}}, true, false},
        {Value::Map{{"dynamic_sorting_order", true}}, false, true},
        {Value::Map{{"enable", true}, {"dynamic_sorting_order", false}}, true, false},
    };
    for (const auto& [section, enabled, dynamic] : cases) {
        global.Set("vfx_particle_pool_settings", section);
        // The settings are kept once read. Without this call the second and later cases would
        // still see the answer of the first.
        VFXffectSimplifier::ForgetSettings();
        EXPECT_EQ(VFXffectSimplifier::cfgEnabled(), enabled);
        EXPECT_EQ(VFXffectSimplifier::cfgSettings().dynamic_sorting_order, dynamic);
    }
    // The last case left "enable" true in the kept settings, so changing the configuration to
    // false without forgetting must still answer true.
    global.Set("vfx_particle_pool_settings", Value::Map{{"enable", false}});
    EXPECT_TRUE(VFXffectSimplifier::cfgEnabled()) << "read once";
    // Drops the kept answer, so that it does not reach whoever reads the settings next.
    VFXffectSimplifier::ForgetSettings();
}

TEST_F(EffectSimplifier, ARebuiltCopyWakesOnlyWhatWasAwakeAndKeepsTheSystemsThatStartOthers)
{
    const Ref<SceneObject> root = SceneObject::Create("hit");
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    const Ref<ParticleSystem> flash = AddSystem("flash", root->transform());
    const Ref<Transform> burst = SceneObject::Create("burst", root->transform())->transform();
    // Switched off before the capture, so that the record holds the inactive state which the
    // rebuilt system must show again.
    AddSystem("sparks", burst)->sceneObject()->SetActive(false);
    AddSystem("", burst); // named as nothing, which finds the node it lies in
    // The starter refers to "flash" directly. It stays on the template and is cloned with it,
    // while "flash" itself goes to the pool and comes back through Build.
    AddSystem("starter", root->transform())->subEmitters = {{flash}};
    data->CacheComponents();
    root->AddComponent<VFXffect>();
    const Ref<VFXffectSimplifier> simplifier = root->AddComponent<VFXffectSimplifier>();
    simplifier->CaptureFrom(*data);
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    EXPECT_FALSE(HasPart(simplifier, "flash"));
    EXPECT_TRUE(HasPart(simplifier, "starter")) << "a system that starts others is not rebuilt";
    ASSERT_TRUE(simplifier->Expire());
    // The handle refers to this very component, so following it blindly would make the template
    // rebuild from itself.
    EXPECT_FALSE(simplifier->templateSimplifier()) << "a template is not its own";

    const Ref<SceneObject> copy = root->CloneUnder(nullptr);
    const Ref<VFXffectSimplifier> copied = copy->GetComponent<VFXffectSimplifier>();
    copied->Build();
    ASSERT_TRUE(HasPart(copied, "flash") && HasPart(copied, "burst/sparks"));
    EXPECT_TRUE(copy->transform()->Find("flash")->sceneObject()->activeSelf());
    EXPECT_FALSE(copy->transform()->Find("burst/sparks")->sceneObject()->activeSelf());

    // The unnamed system has the path "burst/", which resolves to "burst". Removing systems by
    // looking up their paths would take the node along with them.
    copied->RemoveAllPurePS(PoolingType::Recycled);
    EXPECT_TRUE(HasPart(copied, "burst")) << "the node stays, whatever its systems are called";
}

TEST_F(EffectSimplifier, ARebuiltCopysAnimatorMovesItsNewSystems)
{
    const Ref<VFXffectSimplifier> simplifier = Template();
    const Ref<AnimationClip> slide = Create<AnimationClip>();
    slide->length = 1;
    // The curve climbs from 0 to 2 over one second, so x is 1 at half a second. The track finds
    // its target by name, which has no match until the copy is rebuilt.
    slide->tracks = {
        {.target = "flash", .property = "Transform.localPosition.x", .curves = {Curve::Linear(0, 0, 1, 2)}}};
    simplifier->sceneObject()->AddComponent<Animator>()->layers = {
        {.name = "Base", .states = {{.name = "slide", .clip = slide}}}};
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    ASSERT_TRUE(simplifier->Expire());

    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    const Ref<Animator> animator = copy->GetComponent<Animator>();
    animator->Advance(0); // it has run, with no system to move, before the copy is rebuilt
    copy->GetComponent<VFXffectSimplifier>()->Build();
    // Time goes from 0 to 0.5, where the curve gives 2 * 0.5 = 1. An animator that kept the empty
    // binding of its first run would leave the new "flash" at x = 0.
    animator->Advance(0.5F);
    ASSERT_TRUE(HasPart(copy->GetComponent<VFXffectSimplifier>(), "flash"));
    EXPECT_FLOAT_EQ(copy->transform()->Find("flash")->localPosition().x, 1);
}

TEST_F(EffectSimplifier, ARebuiltCopyKeepsTheRenderersOfItsTimelineThatAreNoneOfItsSystems)
{
    const Ref<VFXffectSimplifier> simplifier = Template();
    SceneObject::Create("late", simplifier->transform())->AddComponent<SpriteRenderer>()->SetEnabled(false);
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    ASSERT_TRUE(simplifier->Expire());

    // The copy is filled as authored: a place for each system, and "late" switched on at half a second.
    VFXBase::awakeHook() = [](VFXBase& base) {
        // The cast relies on what wakes here being a VFXffect. The hook is set after the template
        // was built and before it is cloned, so the template's own effect is not filled by it.
        auto& effect = static_cast<VFXffect&>(base);
        VFXffect::Parts parts;
        parts.particleSystems.resize(2);
        const Ref<Renderer> late = effect.transform()->Find("late")->GetComponent<Renderer>();
        // The entry has component index 0, the place of "flash", but names the renderer of "late".
        // Build fills the places with new systems and must not replace this renderer or drop the
        // entry.
        parts.particleSystemTimeline.push_back({.componentIndex = 0, .timeInMS = 500, .renderer = late});
        effect.SetParts(std::move(parts));
        effect.InitSerializeFields(effect.transform(), 1, false, false, AxisMask::None, std::nullopt, 0, std::nullopt);
    };
    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    copy->GetComponent<VFXffectSimplifier>()->Build();
    const Ref<VFXffect> effect = copy->GetComponent<VFXffect>();
    ASSERT_TRUE(effect->Play(-1, true));
    // Half a second is 500 ms, exactly the time of the entry, so it has to fire on reaching its
    // time and not just after passing it.
    effect->Tick(0.5F);
    EXPECT_TRUE(copy->transform()->Find("late")->GetComponent<Renderer>()->enabled());
}

TEST_F(EffectSimplifier, AnOwnerPoolsItsSystemsUnlessToldNotToAndACopyLeavesTheTemplatesHandleAlone)
{
    const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::sharedInstance();
    for (const PoolingType pooling : {PoolingType::No, PoolingType::New}) {
        const Ref<VFXffectSimplifier> simplifier = Template();
        simplifier->AsDataOwner();
        // Measured for each round, because the round with PoolingType::New leaves two more systems
        // in the pool than it found.
        const int32_t before = pool->freeCount();
        simplifier->RemoveAllPurePS(pooling);
        EXPECT_EQ(pool->freeCount() - before, pooling == PoolingType::No ? 0 : 2) << static_cast<int>(pooling);
        DestroyNow(simplifier->sceneObject());
    }

    const Ref<VFXffectSimplifier> simplifier = Template();
    simplifier->AsDataOwner();
    simplifier->RemoveAllPurePS(PoolingType::New);
    ASSERT_TRUE(simplifier->Expire());
    const Ref<SceneObject> copy = simplifier->sceneObject()->CloneUnder(nullptr);
    // The copy holds the same handle as the template but does not own it. Giving it back here
    // would cut the template off from every other copy.
    DestroyNow(copy);
    ASSERT_TRUE(simplifier->source);
    EXPECT_EQ(simplifier->source->reference, simplifier.get()) << "a copy's end gives back no handle of the template's";
}

} // namespace

/*
 * Builds small object trees and checks what the effect data gathers from them. CacheComponents
 * walks the tree below its object, drops what cannot be drawn, sorts systems and trails by level
 * and works out the groups, the duration and the looping flag. The tree must therefore be complete
 * before that call, and CopyTo afterwards hands the stored result to an effect. Levels come from
 * node names such as "level_2", so the paths given to the helpers decide most of the expected
 * results.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/Clocks.h"
#include "engine/render/materials/Material.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/presentation/VFXffectData.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace OrvenKit;

namespace {

// Holds one root object, and helpers that add nodes below it by path. Asking for a path twice
// gives the same node, which lets tests name an expected group by its path.
class EffectData : public Testing::KitTest {
protected:
    EffectData() { root = SceneObject::Create("fx"); }

    Ref<ParticleSystem> System(std::string_view path, int32_t maxParticles)
    {
        const Ref<SceneObject> object = Node(path);
        const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
        system->main.maxParticles = maxParticles;
        // The material matters: a system whose renderer has none is left out when the data
        // gathers.
        object->GetOrAddComponent<ParticleSystemRenderer>()->SetSharedMaterial(Create<Material>());
        return system;
    }

    /// Makes the nodes of a path below the root that are missing.
    Ref<SceneObject> Node(std::string_view path)
    {
        Ref<Transform> at = root->transform();
        size_t start = 0;
        while (start <= path.size()) {
            // A missing slash is clamped to the path's length, so the last part is handled like
            // the others. For "a/b" the parts start at 0 and 2, and the next start, 4, ends the
            // loop.
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string_view part = path.substr(start, end - start);
            const Ref<Transform> found = at->Find(part);
            at = found ? found : SceneObject::Create(part, at)->transform();
            start = end + 1;
        }
        return at->sceneObject();
    }

    Ref<SceneObject> root;
};

TEST_F(EffectData, SortsItsSystemsByLevelAndGroupsThemUnderTheLevelNodes)
{
    // The systems are made out of order on purpose: sorting puts level 1 first and, within level
    // 2, the larger particle limit first, giving p10, p200, p50.
    const Ref<ParticleSystem> p50 = System("level_2/p50", 50);
    const Ref<ParticleSystem> p10 = System("level_1/p10", 10);
    const Ref<ParticleSystem> p200 = System("level_2/p200", 200);
    Node("level_3/trail")->AddComponent<TrailRenderer>();
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    data->m_complexRenderPassCount = 2;
    data->CacheComponents();

    EXPECT_EQ(data->version(), VFXffectData::Version);
    ASSERT_EQ(data->particleSystems(), (std::vector<Ref<ParticleSystem>>{p10, p200, p50}));
    for (int16_t i = 0; i < 3; ++i) {
        // The stored index must be the place in the sorted list, because readers use it to find
        // the system an entry describes.
        EXPECT_EQ(data->particleSystemsInfo()[static_cast<size_t>(i)].index, i);
    }
    const VFXLOD_Groups& groups = data->lodGroups();
    ASSERT_TRUE(groups.valid);
    EXPECT_EQ(groups[VFXLOD::_1].group, Node("level_1"));
    EXPECT_EQ(groups[VFXLOD::_1].particleCount, 1);
    // Sorting makes each level a contiguous slice of the list. One system of level 1 comes first,
    // so level 2 starts at 1 and holds 2 entries.
    EXPECT_EQ(groups[VFXLOD::_2].particleOffset, 1);
    EXPECT_EQ(groups[VFXLOD::_2].particleCount, 2);
    EXPECT_EQ(groups[VFXLOD::_2].childCount, 2);
    EXPECT_EQ(groups[VFXLOD::_3].group, Node("level_3"));
    // The trail counts as a child of the level but not as a particle system, so the slice is empty
    // although the group exists.
    EXPECT_EQ(groups[VFXLOD::_3].particleCount, 0);
    EXPECT_EQ(groups[VFXLOD::_3].childCount, 1) << "the trail";
    EXPECT_EQ(groups[VFXLOD::_1].complexRenderPassCount, 2) << "the effect's own, drawn at every level";
    EXPECT_EQ(groups[VFXLOD::_2].complexRenderPassCount + groups[VFXLOD::_3].complexRenderPassCount, 0);
}

TEST_F(EffectData, GroupsItsSystemsByLevelOnceOneIsOfTheSecondLevel)
{
    // A system outside any level node is of level 1; the single one under "level_2" is what makes
    // the groups valid.
    System("low", 10);
    System("level_2/high", 10);
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    data->CacheComponents();
    ASSERT_TRUE(data->lodGroups().valid);
    EXPECT_EQ(data->lodGroups()[VFXLOD::_2].group, Node("level_2"));
}

TEST_F(EffectData, FillsTheEffectSoThatItGathersNothingItself)
{
    const Ref<ParticleSystem> burst = System("burst", 30);
    burst->main.duration = 1;
    burst->main.loop = false;
    burst->main.startDelay = 0.5F;
    // The longest lifetime of the range counts, so the duration comes to 1 + 0.5 delay + 2 = 3.5
    // s.
    burst->main.startLifetime = ParticleCurve(1, 2);
    const Ref<ParticleSystem> bare = System("bare", 5);
    // Without a material the system cannot be drawn, so gathering leaves it out and switches its
    // renderer off.
    bare->sceneObject()->GetComponent<ParticleSystemRenderer>()->SetSharedMaterial(nullptr);

    const Ref<Animator> driven = Node("driven")->AddComponent<Animator>();
    driven->layers = {{.name = "Base"}};
    Node("idle")->AddComponent<Animator>();
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    data->CacheComponents();
    EXPECT_EQ(data->ToParts().animators, std::vector<Ref<Animator>>{driven}) << "only an animator with layers";
    EXPECT_FALSE(data->lodGroups().valid) << "every system is of level 1";
    EXPECT_EQ(data->particleSystems(), (std::vector<Ref<ParticleSystem>>{burst}));
    EXPECT_FALSE(bare->sceneObject()->GetComponent<ParticleSystemRenderer>()->enabled());
    EXPECT_FLOAT_EQ(data->duration(), 3.5F);
    EXPECT_FALSE(data->isLoop());

    // The hook runs as the effect wakes and fills it from the data, before it would gather its
    // components itself.
    VFXBase::awakeHook() = [](VFXBase& effect) { effect.sceneObject()->GetComponent<VFXffectData>()->CopyTo(effect); };
    // Switching the root off delays the waking of the new effect, which leaves time to make the
    // bare system drawable again. If the effect gathered for itself after all, that system would
    // show up in its list.
    root->SetActive(false);
    const Ref<VFXffect> effect = root->AddComponent<VFXffect>();
    // Gathering would find the bare system's object again; the data leaves it out.
    bare->sceneObject()->GetComponent<ParticleSystemRenderer>()->SetSharedMaterial(Create<Material>());
    bare->sceneObject()->GetComponent<ParticleSystemRenderer>()->SetEnabled(true);
    root->SetActive(true);
    EXPECT_EQ(effect->particleSystems(), (std::vector<Ref<ParticleSystem>>{burst}));
    EXPECT_FLOAT_EQ(effect->duration(), 3.5F);
    EXPECT_FALSE(effect->isLoop());
}

TEST_F(EffectData, ReadsItsLevelFromTheFirstPartOfThePathWhoseNumberParses)
{
    // Results stay within 1 to 3, so 7 becomes 3 and 0 becomes 1. Spaces around a part are
    // ignored, and the part nearest the root wins. A "level_" without a usable number is passed
    // over, even within one name, as is a number too large to fit; if nothing parses, the level is
    // 1.
    const struct {
        std::string_view path;
        int32_t level;
    } cases[] = {
        {"a/level_7/b", 3},       {"level_x", 1},           {"level_0", 1},
        {" level_2 /level_3", 2}, {"level_x_level_2/a", 2}, {"b/level_99999999999/level_2", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gfx::VFXInfo_Utils::ParseLOD(Node(c.path)->transform(), root->transform()), c.level) << c.path;
    }
}

TEST_F(EffectData, ANestedSystemTakesTheHigherLevelOfTheSystemAboveIt)
{
    System("level_2/outer", 10);
    System("level_2/outer/inner", 10);
    System("plain", 10);
    // The system above is of level 1, but the path gives this one level 3, and the higher of the
    // two is kept.
    System("plain/level_3/deep", 10);
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    data->CacheComponents();
    std::string levels;
    for (const Gfx::VFXInfo_PS& info : data->particleSystemsInfo()) {
        // Name and level go into one string, so the comparison checks the sorted order together
        // with the levels.
        levels += fmt::format(
            "{} {}, ", data->particleSystems().at(static_cast<size_t>(info.index))->sceneObject()->name(), info.lod);
    }
    EXPECT_EQ(levels, "plain 1, outer 2, inner 2, deep 3, ") << "never lowered by the one above";
}

TEST_F(EffectData, DropsTheTimeControlsOfItsOwnObjectWhenItGathers)
{
    root->AddComponent<Timeline>();
    root->AddComponent<TimelineChild>();
    root->AddComponent<LocalClock>();
    const Ref<NamedClock> named = root->AddComponent<NamedClock>();
    const Ref<LocalClock> below = Node("spark")->AddComponent<LocalClock>();
    root->AddComponent<VFXffectData>()->CacheComponents();
    EXPECT_FALSE(root->GetComponent<Timeline>());
    EXPECT_FALSE(root->GetComponent<TimelineChild>());
    // The named clock is also found as a LocalClock, so this shows that gathering removes the
    // plain type only and spares the one derived from it.
    EXPECT_EQ(root->GetComponents<LocalClock>(), (std::vector<Ref<LocalClock>>{named}));
    EXPECT_TRUE(below) << "only the data's own object";
}

TEST_F(EffectData, DropsHiddenSystemsOrdersTrailsByLevelAndKeepsThemFromDestroyingThemselves)
{
    root->SetName("  PlaceHolder_fx");
    const Ref<ParticleSystem> shown = System("shown", 10);
    const Ref<ParticleSystemRenderer> hidden = System("hidden", 10)->GetComponent<ParticleSystemRenderer>();
    hidden->SetEnabled(false);
    // The trail of level 3 is created first, so the expected order can only come from sorting by
    // level.
    const Ref<TrailRenderer> high = Node("level_3/high")->AddComponent<TrailRenderer>();
    const Ref<TrailRenderer> low = Node("level_1/low")->AddComponent<TrailRenderer>();
    high->autodestruct = true;
    const Ref<VFXffectData> data = root->AddComponent<VFXffectData>();
    data->CacheComponents();

    EXPECT_EQ(data->particleSystems(), std::vector<Ref<ParticleSystem>>{shown})
        << "a switched-off renderer draws nothing";
    EXPECT_FALSE(hidden->sharedMaterial()) << "and lets its material go";
    EXPECT_EQ(data->trailRenderers(), (std::vector<Ref<TrailRenderer>>{low, high}));
    EXPECT_FALSE(high->autodestruct);
    // One message is expected because only one of the two trails had the flag set.
    EXPECT_EQ(log.Take("TrailRenderer.autodestruct is disabled for VFXffect"), 1);

    // The object has an ordinary name, so the placeholder mark can only have come from the data,
    // which took it from the name of its own root.
    const Ref<VFXffect> effect = SceneObject::Create("copy")->AddComponent<VFXffect>();
    data->CopyTo(*effect);
    EXPECT_TRUE(effect->isPlaceholder()) << "by its name, whatever spaces lead it";
}

} // namespace

/*
 * Checks that a particle system survives being flattened into a record and rebuilt on a pooled
 * template. CopyFrom reads a system or renderer into the record, the test gives a template values
 * that the record should replace or spare, and ApplyTo writes the record onto it. The bool passed
 * with a system picks between the full record and a wiring record of sub-emitter links alone.
 * Those links are stored as positions in a list of systems, so copying and applying need the same
 * list in the same order.
 */
#include "engine/physics/Colliders.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/particles/ParticleSystemData.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/presentation/VFXffectData.h"
#include "support/kit/KitTest.h"

#include <vector>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class ParticleRecords : public Testing::KitTest {
protected:
    /// An effect root with a system two levels below it, at "glow/sparks".
    Ref<ParticleSystem> Authored()
    {
        const Ref<SceneObject> root = SceneObject::Create("hit");
        root->AddComponent<VFXffectData>();
        const Ref<SceneObject> glow = SceneObject::Create("glow", root->transform());
        const Ref<SceneObject> sparks = SceneObject::Create("sparks", glow->transform());
        sparks->SetTag("Effect");
        sparks->SetLayer(5);
        sparks->transform()->SetLocalPlacement({1, 2, 0}, Quaternion::Euler(0, 0, 30), {2, 2, 1});
        const Ref<ParticleSystem> system = sparks->AddComponent<ParticleSystem>();
        system->SetRandomSeed(7);
        system->main.maxParticles = 12;
        system->emission.bursts.assign(17, Engine::ParticleBurst{}); // one past the limit
        system->colorOverLifetime.enabled = true;
        system->sizeBySpeed.enabled = true;
        return system;
    }
};

TEST_F(ParticleRecords, RebuildASystemOnABarePooledOneWithOnlyTheModulesThatWereOn)
{
    ParticleSystemData record;
    record.CopyFrom(Authored(), false, {});
    // The path leaves out both the effect root "hit" and the system's own object "sparks".
    EXPECT_EQ(record.parentHierarchyPath, "glow");
    EXPECT_EQ(record.tag, "Effect");
    EXPECT_TRUE(record.emissionModule && record.colorOverLifetimeModule && record.renderer);
    EXPECT_FALSE(record.shapeModule) << "a module that is off is not recorded";

    const Ref<ParticleSystem> bare = VFXParticleSystemPool::CreateTemplate();
    // The template gets a shape module and a tag that the record lacks. Without them the checks
    // below could pass even if ApplyTo wrote only what is present and left the rest alone.
    bare->shape.enabled = true;
    bare->sceneObject()->SetTag("Other");
    // Empty is the stored form of "Untagged", so ApplyTo has to turn it back into that tag name
    // and not skip it.
    record.tag.clear();
    record.ApplyTo(bare, false, {});
    const Ref<SceneObject> object = bare->sceneObject();
    EXPECT_EQ(object->name(), "sparks");
    EXPECT_EQ(object->layer(), 5);
    EXPECT_EQ(object->tag(), "Untagged") << "an empty tag clears another";
    EXPECT_EQ(bare->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(bare->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(bare->randomSeed(), std::optional<uint32_t>(7));
    EXPECT_EQ(bare->main.maxParticles, 12);
    EXPECT_FALSE(bare->shape.enabled);
    EXPECT_TRUE(bare->colorOverLifetime.enabled);
    EXPECT_TRUE(bare->sizeBySpeed.enabled);
    EXPECT_FALSE(bare->sizeOverLifetime.enabled);
    EXPECT_EQ(bare->emission.bursts.size(), ParticleSystemData::MaxBursts) << "bursts beyond 16 are dropped";

    ParticleSystemData untagged;
    untagged.CopyFrom(bare, false, {});
    EXPECT_EQ(untagged.tag, "") << "Untagged is stored as empty";
}

TEST_F(ParticleRecords, KeepTheRecordedSortingLayerWhateverOrderTheMaterialGives)
{
    const Ref<Material> material = BuiltinMaterial(BuiltinShader::Additive);
    // The mask keeps the low 15 bits, so the order lies between 0 and 32767 whatever the id: 40000
    // gives 7232 and -2 gives 32766.
    const int32_t byMaterial = material->instanceId() & 0x7FFF;
    const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::sharedInstance();
    // Dynamic sorting, materials: the layer and order that follow.
    const std::tuple<bool, bool, int32_t> cases[] = {{false, true, 5}, {true, true, byMaterial}, {true, false, 5}};
    // The material decides the order only when dynamic sorting is on and a material is present;
    // otherwise the recorded 5 stays. The layer is 3 in all three cases.
    for (const auto& [dynamic, withMaterial, order] : cases) {
        const Ref<ParticleSystemRenderer> from =
            VFXParticleSystemPool::CreateTemplate()->sceneObject()->AddComponent<ParticleSystemRenderer>();
        from->SetSortingLayerId(3);
        from->SetSortingOrder(5);
        from->SetSharedMaterials(withMaterial ? std::vector{material} : std::vector<Ref<Material>>{});
        ParticleSystemRendererData record;
        ASSERT_TRUE(record.CopyFrom(from));

        // The switch lives on the shared pool and not in the record, so it has to be set before
        // ApplyTo.
        pool->SetDynamicSortingOrder(dynamic);
        const Ref<ParticleSystemRenderer> to =
            VFXParticleSystemPool::CreateTemplate()->sceneObject()->AddComponent<ParticleSystemRenderer>();
        record.ApplyTo(to);
        EXPECT_EQ(to->sortingLayerId(), 3) << dynamic << withMaterial;
        EXPECT_EQ(to->sortingOrder(), order) << dynamic << withMaterial;
    }
    EXPECT_FALSE(ParticleSystemRendererData().CopyFrom(nullptr));
}

TEST_F(ParticleRecords, CollisionPlanesAndTriggerCollidersGoOnlyOntoThoseARebuiltSystemHas)
{
    const Ref<ParticleSystem> authored = Authored();
    std::vector<Ref<Transform>> planes;
    for (const char* name : {"floor", "wall", "roof", "door"}) {
        planes.push_back(SceneObject::Create(name)->transform());
    }
    authored->collision.enabled = true;
    authored->collision.bounce = 0.25F;
    // Nulls sit before and between the real planes, so the record has to close both gaps: slots 1
    // and 3 become entries 0 and 1.
    authored->collision.planes = {nullptr, planes[0], nullptr, planes[1]};
    ParticleSystemData record;
    record.CopyFrom(authored, false, {});
    ASSERT_TRUE(record.collisionModule);
    EXPECT_EQ(record.collisionModule->planes, (std::vector{planes[0], planes[1]})) << "the missing ones are left out";

    const Ref<ParticleSystem> bare = VFXParticleSystemPool::CreateTemplate();
    // ApplyTo fills the plane slots the target already has and does not lengthen the list. This
    // template has none, so neither plane arrives, while the rest of the module, such as the
    // bounce, still does.
    record.ApplyTo(bare, false, {});
    EXPECT_TRUE(bare->collision.enabled);
    EXPECT_FLOAT_EQ(bare->collision.bounce.constantMax, 0.25F);
    EXPECT_TRUE(bare->collision.planes.empty()) << "none are added";

    const Ref<ParticleSystem> fourPlanes = VFXParticleSystemPool::CreateTemplate();
    // Four occupied slots meet two recorded planes: floor and wall go into the first two, roof and
    // door give way to null, and the length stays four.
    fourPlanes->collision.planes = planes;
    record.ApplyTo(fourPlanes, false, {});
    EXPECT_EQ(fourPlanes->collision.planes, (std::vector<Ref<Transform>>{planes[0], planes[1], nullptr, nullptr}));

    ParticleSystemData().ApplyTo(fourPlanes, false, {});
    EXPECT_FALSE(fourPlanes->collision.enabled) << "a record without the module turns it off";

    // The trigger's colliders alike; its actions go with them, but not the particles' reach.
    const Ref<Engine::SphereCollider> ball = SceneObject::Create("ball")->AddComponent<Engine::SphereCollider>();
    authored->trigger = {
        .enabled = true, .colliders = {nullptr, ball}, .enter = Engine::ParticleTriggerAction::Kill, .radiusScale = 3};
    record.CopyFrom(authored, false, {});
    ASSERT_TRUE(record.triggerModule);
    EXPECT_EQ(record.triggerModule->colliders, std::vector<Ref<Engine::Collider>>{ball});
    // The source has 3 here, but the record holds 1 and the target keeps its own 0.5 after
    // ApplyTo.
    EXPECT_FLOAT_EQ(record.triggerModule->radiusScale, 1);
    // A null entry counts as a slot: the ball takes the first of the two and the second stays
    // null.
    fourPlanes->trigger.colliders.assign(2, nullptr);
    fourPlanes->trigger.radiusScale = 0.5F;
    record.ApplyTo(fourPlanes, false, {});
    EXPECT_EQ(fourPlanes->trigger.colliders, (std::vector<Ref<Engine::Collider>>{ball, nullptr}));
    EXPECT_EQ(fourPlanes->trigger.enter, Engine::ParticleTriggerAction::Kill);
    EXPECT_FLOAT_EQ(fourPlanes->trigger.radiusScale, 0.5F);
}

TEST_F(ParticleRecords, WireSubEmittersByTheirPlaceInTheEffect)
{
    std::vector<Ref<ParticleSystem>> systems;
    for (int index = 0; index < 4; ++index) {
        systems.push_back(VFXParticleSystemPool::CreateTemplate());
    }
    const Ref<ParticleSystem> parent = systems[0];
    const Ref<ParticleSystem> stranger = VFXParticleSystemPool::CreateTemplate();
    // Looked up in systems, these become positions 1, -1 and 3. The stranger's entry is kept as -1
    // so that the third stays third.
    parent->subEmitters = {{systems[1]}, {stranger}, {systems[3], Engine::SubEmitterType::Birth, 0.5F}};

    ParticleSystemData wiring;
    wiring.CopyFrom(parent, true, systems);
    ASSERT_TRUE(wiring.subEmittersModule);
    EXPECT_FALSE(wiring.mainModule) << "a wiring record holds nothing else";
    ASSERT_EQ(wiring.subEmittersModule->size(), 3);
    EXPECT_EQ((*wiring.subEmittersModule)[1].subEmitter, -1) << "a system outside the effect";

    // Onto three entries: the first and last overwritten, the unknown one left as it was.
    const Ref<ParticleSystem> rebuilt = VFXParticleSystemPool::CreateTemplate();
    // Filling each entry with the stranger makes an untouched one recognisable afterwards.
    rebuilt->subEmitters = {{stranger}, {stranger}, {stranger}};
    wiring.ApplyTo(rebuilt, true, systems);
    ASSERT_EQ(rebuilt->subEmitters.size(), 3);
    EXPECT_EQ(rebuilt->subEmitters[0].system, systems[1]);
    EXPECT_EQ(rebuilt->subEmitters[1].system, stranger);
    EXPECT_EQ(rebuilt->subEmitters[2].system, systems[3]);
    EXPECT_EQ(rebuilt->subEmitters[2].type, Engine::SubEmitterType::Birth);

    // Two stored onto three leave two.
    wiring.subEmittersModule->pop_back();
    // Spare plane and collider slots are nulled but kept, whereas surplus sub-emitter entries are
    // removed.
    wiring.ApplyTo(rebuilt, true, systems);
    EXPECT_EQ(rebuilt->subEmitters.size(), 2);

    // A sub-emitter whose system is gone is wired to nothing, even where the effect's list has a gap.
    const Ref<ParticleSystem> holder = VFXParticleSystemPool::CreateTemplate();
    holder->subEmitters = {{Ref<ParticleSystem>()}};
    ParticleSystemData gapWiring;
    // Position 1 of this list is null, so a plain search for the holder's null system would match
    // it and record 1. The answer must still be -1.
    gapWiring.CopyFrom(holder, true, std::vector<Ref<ParticleSystem>>{parent, nullptr});
    ASSERT_TRUE(gapWiring.subEmittersModule);
    EXPECT_EQ((*gapWiring.subEmittersModule)[0].subEmitter, -1);
}

} // namespace

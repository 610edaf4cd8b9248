/*
 * Checks how authored model data reaches the runtime record, and how skinned mesh information is
 * written, copied and switched between two renderers. Waking a data component calls an init hook
 * that adds the runtime component, whose own awake hook copies the data over. The mesh tests share
 * one small two-part mesh whose 14 written bytes serve as the reference size.
 */
#include "engine/animation/Clocks.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/data/FastBinaryStreams.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/ModelInfoData.h"
#include "support/kit/KitTest.h"

#include <sstream>

using namespace OrvenKit;

namespace {

using ModelData = Testing::KitTest;

TEST_F(ModelData, FillsTheModelInformationAsItWakes)
{
    // The order matters: the object is switched off so that the new component does not wake as it
    // is added, the binder gets its instance, and only then does switching on wake the component
    // and run the awake hook.
    ModelInfoData::initHook() = [](Ref<BaseBehaviourBinder> binder) {
        const Ref<SceneObject> object = binder->sceneObject();
        object->SetActive(false);
        binder->SetInstance(object->AddComponent<ModelInfoCache>());
        object->SetActive(true);
        return binder->instance();
    };
    // Both components sit on the same object, so the record finds its data there.
    ModelInfoCache::awakeHook() = [](ModelInfoCache& cache) {
        cache.sceneObject()->GetComponent<ModelInfoData>()->CopyTo(cache);
    };
    const Ref<SceneObject> model = SceneObject::Create("hero");
    // Stays inactive until every field of the data is filled, because activation at once copies
    // them.
    model->SetActive(false);
    const Ref<SpriteRenderer> body = SceneObject::Create("body", model->transform())->AddComponent<SpriteRenderer>();
    const Ref<Transform> hand = SceneObject::Create("Hand", model->transform())->transform();
    const Ref<Transform> back = SceneObject::Create("Back", model->transform())->transform();
    const Ref<ModelInfoData> data = model->AddComponent<ModelInfoData>();
    data->m_modelHeight = 2.5F;
    data->m_mainRenderers = {body};
    data->m_subSlots = {hand, back};
    data->m_rotateMask = AxisMask::Y;
    data->m_skinnedMeshInfos = {MakeShared<Gfx::SkinnedMeshInfo>()};
    data->m_timelineChildren = {model->AddComponent<TimelineChild>()};
    // Starts the whole chain: the data wakes, the init hook adds the record, and the record copies
    // the data.
    model->SetActive(true);

    const Ref<ModelInfoCache> cache = model->GetComponent<ModelInfoCache>();
    ASSERT_TRUE(cache);
    EXPECT_EQ(data->instance(), cache);
    EXPECT_FLOAT_EQ(cache->m_modelHeight, 2.5F);
    ASSERT_EQ(cache->mainRenderers().size(), 1U);
    EXPECT_EQ(cache->mainRenderers()[0].renderer, body);
    EXPECT_EQ(cache->m_rotateMask, AxisMask::Y);
    EXPECT_EQ(cache->GetSlot("Hand"), hand) << "the slots are found by name";
    EXPECT_EQ(cache->GetSlot("Back"), back);
    EXPECT_EQ(cache->m_skinnedMeshInfos, data->m_skinnedMeshInfos) << "the records are shared";
    EXPECT_EQ(cache->m_timelineChildren, data->m_timelineChildren);
}

/// A mesh of two parts, its palette sizes 1 to 4.
Gfx::SkinnedMeshInfo TwoPartMesh()
{
    Gfx::SkinnedMeshInfo mesh;
    mesh.bonePaletteSize = 1;
    mesh.boneNum = 2;
    mesh.maxPaletteSize = 3;
    mesh.maxVertexInfluences = 4;
    // The second table is present but empty, which is not the same as a table without ids: it is
    // written as a length of 0.
    mesh.bones = std::vector<Gfx::SkinnedMeshBones>{{Bytes{7, 8}}, {Bytes{}}};
    return mesh;
}

TEST_F(ModelData, SkinnedMeshInformationWritesItselfAndSwitchesBetweenItsTwoForms)
{
    Gfx::SkinnedMeshInfo mesh = TwoPartMesh();
    std::ostringstream stream;
    FastBinaryWriter writer(stream);
    mesh.Save(writer);
    // Four single bytes for the sizes, the table count 2 in four bytes with the low byte first,
    // then each table as a two-byte length and its ids: 4 + 4 + (2 + 2) + 2 = 14.
    EXPECT_EQ(ToBytes(stream.str()), (Bytes{1, 2, 3, 4, 2, 0, 0, 0, 2, 0, 7, 8, 0, 0}));

    const Ref<SceneObject> object = SceneObject::Create("mesh");
    mesh.skinnedMeshRenderer = object->AddComponent<SpriteRenderer>();
    mesh.staticMeshRenderer = object->AddComponent<MeshRenderer>();
    // Exactly one of the two renderers is enabled at a time, and the flag follows the switch.
    ASSERT_TRUE(mesh.EnableSMesh(true));
    EXPECT_TRUE(mesh.staticFormEnabled());
    EXPECT_FALSE(mesh.skinnedMeshRenderer->enabled());
    EXPECT_TRUE(mesh.staticMeshRenderer->enabled());

    const Gfx::SkinnedMeshInfo copy = mesh.Clone();
    EXPECT_FALSE(copy.staticFormEnabled()) << "a copy starts in the skinned form";
    EXPECT_EQ(copy.staticMeshRenderer, mesh.staticMeshRenderer);
    ASSERT_TRUE(copy.bones && copy.bones->size() == 2);
    EXPECT_EQ((*copy.bones)[0].boneIds, (Bytes{7, 8}));
    EXPECT_FALSE((*copy.bones)[1].boneIds) << "an empty table is not copied";
    // Puts the filled table last, after an empty one, so a copy loop that ends one short or stops
    // at the empty table would be caught.
    mesh.bones = std::vector<Gfx::SkinnedMeshBones>{{Bytes{}}, {Bytes{9}}};
    EXPECT_EQ((*mesh.Clone().bones)[1].boneIds, Bytes{9}) << "the last table is copied too";

    EXPECT_TRUE(mesh.EnableSMesh(false));
    EXPECT_TRUE(mesh.skinnedMeshRenderer->enabled());
    EXPECT_FALSE(mesh.staticMeshRenderer->enabled());
    // Without a static renderer the switch is refused before anything changes, so the mesh does
    // not vanish by losing its skinned renderer.
    mesh.staticMeshRenderer = nullptr;
    EXPECT_FALSE(mesh.EnableSMesh(true)) << "no static form to switch to";
    EXPECT_TRUE(mesh.skinnedMeshRenderer->enabled());
    EXPECT_FALSE(mesh.staticFormEnabled());
}

TEST_F(ModelData, SkinnedMeshDataTakesOnlyItsOwnKindAndWritesWhatItHolds)
{
    const Ref<SkinnedMeshInfoData> data = SceneObject::Create("mesh")->AddComponent<SkinnedMeshInfoData>();
    EXPECT_FALSE(data->instance()) << "the client gives it no hook";
    // The byte already in the buffer shows whether writing without data touches it.
    Bytes out{9};
    EXPECT_EQ(data->SerializeToBin(out), 0);
    EXPECT_EQ(out, Bytes{9});

    const auto mesh = MakeShared<Gfx::SkinnedMeshInfo>(TwoPartMesh());
    data->SetSimpleInternalData(mesh);
    // Returns only the bytes it added, 14, while the buffer holds 15 with the earlier 9 at its
    // front.
    EXPECT_EQ(data->SerializeToBin(out), 14);
    EXPECT_EQ(out.size(), 15U) << "appended";
    DataTableEx table;
    data->SerializeToTable(table);
    // The table holds the same shared record, not a copy of it.
    EXPECT_EQ(table.Get<Shared<Gfx::SkinnedMeshInfo>>(0), mesh);

    // A table without ids stops the writing where it is, and the bytes before it count.
    mesh->bones->push_back({});
    out.clear();
    // The data shares the mesh, so it sees the new entry. The sizes, the count and the first two
    // tables still make 14 bytes; the third adds none and is logged.
    EXPECT_EQ(data->SerializeToBin(out), 14);
    EXPECT_EQ(log.Take("a bone table without ids"), 1);

    // A value of another type does not leave the old mesh in place: it clears the held data.
    data->SetSimpleInternalData(std::string("mesh"));
    EXPECT_FALSE(data->m_data);
    EXPECT_FALSE(data->IsPrefabRootScript());
}

} // namespace

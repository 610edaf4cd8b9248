#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/ModelInfoData.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;

namespace {

using ModelData = Testing::KitTest;

TEST_F(ModelData, FillsTheModelInformationAsItWakes)
{
    ModelInfoData::initHook() = [](Ref<BaseBehaviourBinder> binder) {
        const Ref<SceneObject> object = binder->sceneObject();
        object->SetActive(false);
        binder->SetInstance(object->AddComponent<ModelInfoCache>());
        object->SetActive(true);
        return binder->instance();
    };
    ModelInfoCache::awakeHook() = [](ModelInfoCache& cache) {
        cache.sceneObject()->GetComponent<ModelInfoData>()->CopyTo(cache);
    };
    const Ref<SceneObject> model = SceneObject::Create("hero");
    model->SetActive(false);
    const Ref<SpriteRenderer> body = SceneObject::Create("body", model->transform())->AddComponent<SpriteRenderer>();
    const Ref<Transform> hand = SceneObject::Create("Hand", model->transform())->transform();
    const Ref<Transform> back = SceneObject::Create("Back", model->transform())->transform();
    const Ref<ModelInfoData> data = model->AddComponent<ModelInfoData>();
    data->m_modelHeight = 2.5F;
    data->m_mainRenderers = {body};
    data->m_subSlots = {hand, back};
    data->m_rotateMask = AxisMask::Y;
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
}

} // namespace

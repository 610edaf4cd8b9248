#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class GlobalCameraShakes : public Testing::KitTest {
protected:
    GlobalCameraShakes()
    {
        const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }

    Ref<GlobalCameraShakerManager> manager = GlobalCameraShakerManager::Create();
};

TEST_F(GlobalCameraShakes, TheListenerFollowsTheMainCameraUnderTheManager)
{
    const Ref<GOU_CameraImpulseListener> listener = manager->Get();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->transform()->parent(), manager->transform());
    EXPECT_EQ(listener->cameraTarget()->sceneObject()->name(), "Main Camera");
    EXPECT_FALSE(manager->Get(GlobalCameraTypeId::_Count));
}

TEST_F(GlobalCameraShakes, ASenderWithoutGainPostsNothing)
{
    const Ref<SceneObject> prop = SceneObject::Create("prop");
    const Ref<GlobalCameraImpulseEventSender> sender = prop->AddComponent<GlobalCameraImpulseEventSender>();
    sender->m_amplitudeGain = 0;
    EXPECT_EQ(sender->Post(), 0);
    EXPECT_FALSE(manager->Get()->listener()->isPlaying());
}

} // namespace

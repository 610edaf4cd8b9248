#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/kit/KitTest.h"

#include <string_view>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

/// Moves along +X by as much as the time, for a second.
class ShakeRamp final : public OrvenKit::MotionImpulse::SignalSourceAsset {
    ENGINE_TYPE(ShakeRamp, OrvenKit::MotionImpulse::SignalSourceAsset);

public:
    float SignalDuration() const override { return 1; }
    void GetSignal(float t, Vector3& position, Quaternion& rotation) const override
    {
        position = {t, 0, 0};
        rotation = Quaternion::Identity();
    }
};

} // namespace

ENGINE_REGISTER(ShakeRamp) {}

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

TEST_F(GlobalCameraShakes, AShakeLastsItsLengthAndGrowsWithItsPower)
{
    // Every preset is the ramp.
    const Ref<ShakeRamp> ramp = Create<ShakeRamp>();
    OrvenKit::GlobalAssetHandle preset;
    preset.assetRef = OrvenKit::AssetReference::New(OrvenKit::AssetReferenceType::Generic);
    preset.asset = ramp;
    OrvenKit::AssetLoader::hooks().LoadGlobalAssetHookFunc = [&](std::string_view, const Type*, std::string_view,
                                                                 std::string_view) { return preset; };
    const Ref<GOU_MotionImpulseListener> listener = manager->Get()->listener();
    std::vector<float> strengths;
    for (const float power : {1.0F, 2.0F}) {
        SCOPED_TRACE(power);
        ASSERT_NE(manager->Shake(GlobalCameraShakerManager::SignalPreset::_Y, 2, power), 0);
        RunSeconds(0.2);
        strengths.push_back(Length(listener->curPositionResult()));
        RunSeconds(1.6);
        EXPECT_TRUE(listener->isPlaying()) << "a shake of two seconds";
        RunSeconds(1);
        EXPECT_FALSE(listener->isPlaying());
    }
    EXPECT_GT(strengths[0], 0);
    EXPECT_NEAR(strengths[1], 2 * strengths[0], 1e-4F);
    OrvenKit::AssetLoader::hooks().LoadGlobalAssetHookFunc = nullptr;
    OrvenKit::AssetLoader::ReleaseAssetHandle(preset.assetRef);
}

} // namespace

/*
 * Checks how a shaker displaces cameras while they render and puts them back afterwards. A shake
 * produces one output for each camera found, and a proxy component on the camera's object tells
 * the shaker when to apply it and when to undo it. The proxy is a CameraCallbackProxy without a
 * render pipeline and a GOU_SRPCameraCallbackProxy with one. Tests run a frame after making a
 * shaker so that it has its cameras and proxies, then watch positions during rendering or raise
 * the proxy's notifications by hand.
 */
#include "engine/assets/TextAsset.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "kit/core/lua/UConfig.h"
#include "objects/actions/GOA_CameraShaker.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GOU_RenderHelpers.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace GOUtility;
using OrvenKit::Gfx::CameraCallbackProxy;

namespace {

/// Two main cameras, the one of depth 1 in front and the other turned a quarter about the up axis, and a shaker on an
/// object of its own. Curve 1 holds a steady 1, curve 2 is not configured.
class CameraShakes : public Testing::KitTest, public Engine::EventTarget {
protected:
    CameraShakes()
    {
        // Flat at 1, so the curve does not weaken the shake at whatever moment a test samples it.
        OrvenKit::UConfig::sharedInstance()->SetValue("Camera_Shake_Curve1", Curve({{0, 1}, {1, 1}}));
        front->SetDepth(1);
        // Turned and moved away from the origin, this camera tells its own space from the world's:
        // an offset along its local z appears along the world's x.
        side->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
        side->transform()->SetPosition({5, 0, 0});
    }

    static Ref<Camera> MainCamera(std::string_view name)
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->SetTag("MainCamera");
        return object->AddComponent<Camera>();
    }

    Ref<GOA_CameraShaker> Shaker()
    {
        // It looks for the cameras of its own object's tag.
        const Ref<SceneObject> object = SceneObject::Create("shaker");
        object->SetTag("MainCamera");
        const Ref<GOA_CameraShaker> shaker = object->AddComponent<GOA_CameraShaker>();
        // Ten seconds outlast the few frames that a test runs. A test that checks the length sets
        // its own.
        shaker->m_time = 10;
        return shaker;
    }

    /// Where the camera stands while it renders, heard between the shaker's moves.
    void Watch(const Ref<Camera>& camera, Vector3& seen)
    {
        // The shaker has to have attached the proxy already, so call this after the shaker's first
        // frame.
        const Ref<CameraCallbackProxy> proxy = camera->sceneObject()->GetComponent<CameraCallbackProxy>();
        ASSERT_TRUE(proxy);
        // onPreRender falls after the move at onPreCull and before the return at onPostRender.
        // `seen` is captured by reference and must outlive the frames that follow.
        subscriptions.push_back(proxy->onPreRender.Subscribe(
            this, [&seen, camera](CameraCallbackProxy&) { seen = camera->transform()->position(); }));
    }

    // Created before `front`, so finding `front` first among the outputs is due to its depth and
    // not to the order of creation.
    Ref<Camera> side = MainCamera("side");
    Ref<Camera> front = MainCamera("front");
    std::vector<Subscription> subscriptions;
};

TEST_F(CameraShakes, EachCameraMovesOnlyWhileItRendersTheFrontOneByTheOffsetAndTheOtherInItsOwnSpace)
{
    const Ref<GOA_CameraShaker> shaker = Shaker();
    RunFrames(1);
    ASSERT_TRUE(shaker->awaked());
    ASSERT_TRUE(shaker->outputs());
    ASSERT_EQ(shaker->outputs()->size(), 2U);
    EXPECT_EQ(shaker->outputs()->front().camera, front) << "the deepest camera comes first";
    EXPECT_TRUE(shaker->proxy());
    EXPECT_FALSE(shaker->proxySRP());

    Vector3 frontSeen, sideSeen;
    Watch(front, frontSeen);
    Watch(side, sideSeen);
    shaker->CameraShake(1);
    RunFrames(3);
    ASSERT_TRUE(shaker->shaker()->isPlaying());
    // These are the outputs of the last frame run, the same values the two watchers saw applied.
    const Vector3 offset = *shaker->outputs()->at(0).value.Find<Vector3>();
    const Vector3 sideOffset = *shaker->outputs()->at(1).value.Find<Vector3>();
    EXPECT_GT(Length(offset), 0.1F);
    EXPECT_GT(std::min({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}), 1e-4F)
        << "along a direction drawn at random, not along an axis of the world's";
    EXPECT_LT(Length(frontSeen - offset), 1e-5F);
    // The front camera stands unturned at the origin, so its position is the offset itself. The
    // side camera's offset is turned by its rotation and added to its place: a local (0, 0, 1)
    // would put it at (6, 0, 0).
    const Vector3 turned = Quaternion::Euler({0, 90, 0}) * sideOffset;
    EXPECT_LT(Length(sideSeen - (Vector3{5, 0, 0} + turned)), 1e-4F);
    EXPECT_EQ(front->transform()->position(), Vector3()) << "outside its rendering the camera stands still";
    EXPECT_EQ(side->transform()->position(), Vector3(5, 0, 0));

    // A rendering that begins twice without ending moves the camera once.
    const Ref<CameraCallbackProxy> proxy = shaker->proxy();
    // If each begin added the offset, the camera would stand at twice the offset here, and the
    // single end below would have to undo both.
    proxy->onPreCull.Raise(*proxy);
    proxy->onPreCull.Raise(*proxy);
    EXPECT_LT(Length(front->transform()->position() - offset), 1e-5F);
    proxy->onPostRender.Raise(*proxy);
    EXPECT_EQ(front->transform()->position(), Vector3());
}

TEST_F(CameraShakes, AShakeLastsItsTimeAndACameraMovedForARenderingGoesBackThoughTheShakerStoppedMeanwhile)
{
    const Ref<GOA_CameraShaker> shaker = Shaker();
    shaker->m_time = 0.5F;
    RunFrames(1);
    shaker->CameraShake(1);
    RunSeconds(0.25);
    ASSERT_TRUE(shaker->shaker()->isPlaying());
    const Ref<CameraCallbackProxy> proxy = shaker->proxy();
    // Raised by hand to stop between the move and the return, so that the shaker is disabled while
    // the camera is displaced.
    proxy->onPreCull.Raise(*proxy);
    ASSERT_NE(front->transform()->position(), Vector3());
    shaker->SetEnabled(false);
    proxy->onPostRender.Raise(*proxy);
    EXPECT_EQ(front->transform()->position(), Vector3());

    shaker->SetEnabled(true);
    // Together with the 0.25 seconds run earlier this makes 0.75, past the m_time of 0.5.
    RunSeconds(0.5);
    EXPECT_FALSE(shaker->shaker()->isPlaying()) << "over after its half second";
}

TEST_F(CameraShakes, ADisabledShakerStillShakesButMovesNoCameraAndShakeAlwaysTakesTheFirstCurve)
{
    const Ref<GOA_CameraShaker> shaker = Shaker();
    RunFrames(1);
    Vector3 seen;
    Watch(front, seen);
    // Curve 2 has no configured value, so the shake is accepted but its offset stays zero.
    shaker->CameraShake(2);
    RunFrames(2);
    EXPECT_EQ(seen, Vector3()) << "an unconfigured curve is flat";

    shaker->Shake(2);
    shaker->SetEnabled(false);
    RunFrames(2);
    EXPECT_TRUE(shaker->shaker()->isPlaying());
    EXPECT_GT(Length(*shaker->outputs()->front().value.Find<Vector3>()), 0.1F) << "curve 1, whatever the id";
    // The position stays at zero while the output is above 0.1. A disabled shaker goes on
    // computing and stops only the moving, which resumes in the next frame after it is enabled.
    EXPECT_EQ(seen, Vector3());
    shaker->SetEnabled(true);
    RunFrames(1);
    EXPECT_GT(Length(seen), 0.1F);
}

TEST_F(CameraShakes, UnderARenderPipelineThePipelinesNotificationsBracketTheMove)
{
    // Set before the shaker is made, because the kind of proxy it attaches depends on whether
    // there is a pipeline.
    CameraRendering::SetPipeline(Create<TextAsset>(ByteView()));
    const Ref<GOA_CameraShaker> shaker = Shaker();
    RunFrames(1);
    ASSERT_TRUE(shaker->proxySRP());
    EXPECT_FALSE(front->sceneObject()->GetComponent<CameraCallbackProxy>());
    Vector3 seen;
    const Ref<GOU_SRPCameraCallbackProxy> proxy = shaker->proxySRP();
    // Subscribed after the shaker, so it hears the begin once the camera has moved.
    subscriptions.push_back(proxy->onBeginCameraRendering.Subscribe(
        this, [&](GOU_SRPCameraCallbackProxy&, const RenderContext&, Camera& camera) {
            // The handler is told which camera is rendering, and the comparison keeps `seen` to
            // the front one.
            if (&camera == front.get()) {
                seen = camera.transform()->position();
            }
        }));
    shaker->CameraShake(1);
    RunFrames(2);
    EXPECT_GT(Length(seen), 0.1F);
    EXPECT_EQ(front->transform()->position(), Vector3());
    EXPECT_EQ(side->transform()->position(), Vector3(5, 0, 0));

    Destroy(shaker->sceneObject());
    RunFrames(1);
    EXPECT_FALSE(front->sceneObject()->GetComponent<GOU_SRPCameraCallbackProxy>()) << "the last user removes it";
}

// Shaker and listener must use one proxy on the camera's object, and it may go only when neither
// needs it. Both passes work on the same two cameras, so each removes its shaker and listener
// before the next begins.
TEST_F(CameraShakes, AnImpulseListenerOnTheSameCamerasSharesTheirProxiesUnderEitherPipeline)
{
    for (const bool pipeline : {false, true}) {
        SCOPED_TRACE(pipeline);
        CameraRendering::SetPipeline(pipeline ? Ref<Object>(Create<TextAsset>(ByteView())) : nullptr);
        const Ref<GOA_CameraShaker> shaker = Shaker();
        const Ref<SceneObject> impulses = SceneObject::Create("impulses");
        impulses->SetTag("MainCamera");
        const Ref<GOU_CameraImpulseListener> listener = impulses->AddComponent<GOU_CameraImpulseListener>();
        RunFrames(1);
        // Looks the component up again on each call, so a proxy that has been removed shows as
        // null and one that was replaced differs from the first.
        const auto proxyOf = [&]() -> Ref<Object> {
            if (pipeline) {
                return front->sceneObject()->GetComponent<GOU_SRPCameraCallbackProxy>();
            }
            return front->sceneObject()->GetComponent<CameraCallbackProxy>();
        };
        const Ref<Object> proxy = proxyOf();
        ASSERT_TRUE(proxy);
        EXPECT_EQ(pipeline ? Ref<Object>(listener->proxySRP()) : Ref<Object>(listener->proxy()), proxy);

        Destroy(impulses);
        RunFrames(1);
        EXPECT_EQ(proxyOf(), proxy) << "the shaker still holds it";
        Destroy(shaker->sceneObject());
        RunFrames(1);
        EXPECT_FALSE(proxyOf()) << "the last user removes it";
    }
}

TEST_F(CameraShakes, WithoutACameraTheShakeIsRefused)
{
    Destroy(front->sceneObject());
    Destroy(side->sceneObject());
    // The cameras are gone before the shaker exists, so its very first search comes up empty.
    RunFrames(1);
    const Ref<GOA_CameraShaker> shaker = Shaker();
    RunFrames(1);
    // The refusal leaves one logged message, which ends with the name of the shaker's object, and
    // no shake playing.
    shaker->CameraShake(1);
    EXPECT_EQ(log.Take("GOA_CameraShaker: Shaker not found. shaker"), 1);
    EXPECT_FALSE(shaker->shaker()->isPlaying());
}

TEST_F(CameraShakes, AShakeOfNoPowerShakesAtOneAndTheShakersDefaultsBecomeTheLastShakes)
{
    const Ref<GOA_CameraShaker> shaker = Shaker();
    shaker->m_power = 0;
    RunFrames(1);
    shaker->CameraShake(1);
    RunFrames(2);
    EXPECT_GT(Length(*shaker->outputs()->front().value.Find<Vector3>()), 0.1F) << "a power of nothing shakes at one";

    // Other shakes of the same object, which name no power or length of their own, take the camera's.
    shaker->m_power = 3;
    shaker->m_time = 0.75F;
    // Power and time are read at each CameraShake, so values changed after the first frame count
    // from the next shake on. They are also passed to the inner shaker as its defaults, here 3 and
    // 0.75.
    shaker->CameraShake(1);
    EXPECT_FLOAT_EQ(shaker->shaker()->defaultShakePower(), 3);
    EXPECT_FLOAT_EQ(shaker->shaker()->defaultShakeTime(), 0.75F);
}

} // namespace

/*
 * Checks how long queued debug shapes live and how a length in pixels converts to world units.
 * Durations are in milliseconds, while the clock advances in seconds.
 */
#include "engine/core/Clock.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/DynamicGizmos.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class Gizmos : public Testing::KitTest {
protected:
    Gizmos()
    {
        // The tag makes this the main camera, which the pixel conversion falls back on when no
        // camera is passed.
        camera->SetTag(Camera::kMainTag);
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        RunFrames(1);
    }

    Ref<SceneObject> camera = SceneObject::Create("Main Camera");
    Ref<DynamicGizmos> gizmos = DynamicGizmos::sharedInstance();
};

TEST_F(Gizmos, StayForTheirTimeAndAreDrawnAtLeastOnce)
{
    gizmos->DrawLine({}, {1, 1, 0}, 0);
    // Its 50 ms outlast the first frame; the 0.06 s added afterwards exceed them, so the next pass
    // removes it.
    gizmos->DrawWireSphere({}, 2, 50);
    EXPECT_EQ(gizmos->queued(), 2);
    RunFrames(1);
    EXPECT_EQ(gizmos->queued(), 1) << "a shape of 0 ms goes after one pass";
    Engine::Clock::Advance(0.06);
    RunFrames(1);
    EXPECT_EQ(gizmos->queued(), 0);

    gizmos->SetEnabled(false);
    gizmos->DrawCube({}, {1, 1, 1}, 1000);
    EXPECT_EQ(gizmos->queued(), 0) << "a request while disabled is dropped";
}

TEST_F(Gizmos, MeasurePixelsInTheWorld)
{
    // An explicit null camera gives a fixed result, unlike leaving the argument out.
    EXPECT_EQ(DynamicGizmos::PixelToWorld({}, 10, nullptr), 0.1F);
    // An orthographic camera of size 5 shows 10 units over the screen's height.
    const Ref<Camera> lens = camera->GetComponent<Camera>();
    const float perPixel = 10.0F / static_cast<float>(lens->pixelRect().height);
    EXPECT_NEAR(DynamicGizmos::PixelToWorld({}, 100), 100 * perPixel, 1e-4F);
}

} // namespace

/*
 * Checks the components that shape a camera's picture or pose a node, and the rules for clip time.
 * The lens components do their work during a frame, so those checks set fields, run one frame and
 * then read the camera. The modifiers and the player helpers are called directly and judged by the
 * transform, time or return value they leave behind.
 */
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/AnimationPlayer.h"
#include "kit/core/presentation/CameraLenses.h"
#include "kit/core/presentation/TransformModifiers.h"
#include "support/engine/EngineTest.h"

namespace OrvenKit {
namespace {

using namespace Engine;

using CameraLenses = Testing::EngineTest;

TEST_F(CameraLenses, TheAspectFollowsTheScreenAndAnOffCentreFrustumTakesItsEdges)
{
    const Ref<SceneObject> object = SceneObject::Create("camera");
    const Ref<Camera> camera = object->AddComponent<Camera>();
    // The camera draws to half the screen's width, so the two sources of aspect differ: the
    // component uses the whole screen, 800 / 400 = 2, while a reset uses the camera's own 400 by
    // 400 area, which gives 1.
    camera->SetRect({0, 0, 0.5F, 1});
    object->AddComponent<CameraAutoAspector>();
    Screen::SetSize(800, 400);
    RunFrames(1);
    EXPECT_EQ(camera->aspect(), 2);
    camera->ResetAspect();
    EXPECT_EQ(camera->aspect(), 1);

    // Symmetric edges give the plain perspective of that width; moved edges shift the picture.
    const Matrix4x4 symmetric = PerspectiveOffCenterCamera::PerspectiveOffCenter(-0.2F, 0.2F, -0.2F, 0.2F, 0.5F, 10);
    // Twice the near distance over the width: 2 * 0.5 / (0.2 + 0.2) = 2.5.
    EXPECT_FLOAT_EQ(symmetric(0, 0), 2.5F);
    EXPECT_FLOAT_EQ(symmetric(1, 1), 2.5F);
    EXPECT_EQ(symmetric(0, 2), 0);
    EXPECT_EQ(symmetric(3, 2), -1);
    EXPECT_FLOAT_EQ(symmetric(2, 3), -10.0F / 9.5F);
    const Ref<PerspectiveOffCenterCamera> lens = object->AddComponent<PerspectiveOffCenterCamera>();
    // With the left edge at 0 and the right one still at 0.2, the shift term (right + left) /
    // (right - left) is 1 and the width falls to 0.2.
    lens->left = 0;
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->projection()(0, 2), 1);
    EXPECT_FLOAT_EQ(camera->projection()(0, 0), 2 * camera->nearClip() / 0.2F);
}

TEST_F(CameraLenses, ModifiersPlaceTheCameraNodeFromTheirSource)
{
    const Ref<Transform> from = SceneObject::Create("from")->transform();
    from->SetPosition({10, 0, 0});
    from->SetRotation(Quaternion::Euler({0, 90, 0}));
    const Ref<SceneObject> holder = SceneObject::Create("modifiers");
    const Ref<TransformModifier_Lerp> lerp = holder->AddComponent<TransformModifier_Lerp>();
    // Progress is held to 0..1, so 1.5 lands exactly on the source and -1 leaves the target at the
    // origin. Each case gets a new target, so no earlier result can feed the next.
    for (const auto& [progress, x, yaw] : {std::tuple{0.5F, 5.0F, 45.0F}, {1.5F, 10.0F, 90.0F}, {-1.0F, 0.0F, 0.0F}}) {
        const Ref<Transform> to = SceneObject::Create("to")->transform();
        lerp->m_progress = progress;
        EXPECT_TRUE(lerp->PerformTransformModify(nullptr, from, to, 0.1F));
        EXPECT_NEAR(to->position().x, x, 1e-4) << progress;
        EXPECT_NEAR(to->eulerAngles().y, yaw, 1e-3) << progress;
    }

    const Ref<TransformModifier_Simple> simple = holder->AddComponent<TransformModifier_Simple>();
    const Ref<Transform> to = SceneObject::Create("to")->transform();
    // The source passed in is not enough for this modifier: until its constant source is set it
    // returns false and leaves the target alone. Once set, that source is used even when the
    // argument is null.
    EXPECT_FALSE(simple->PerformTransformModify(nullptr, from, to, 0.1F));
    EXPECT_EQ(to->position().x, 0);
    simple->m_constantSource = from;
    EXPECT_TRUE(simple->PerformTransformModify(nullptr, nullptr, to, 0.1F));
    EXPECT_EQ(to->position().x, 10);
    EXPECT_NEAR(to->eulerAngles().y, 90, 1e-3) << "turned as its source";
}

TEST_F(CameraLenses, ATimeIsKeptWithinAClipThatDoesNotLoop)
{
    const Ref<SceneObject> object = SceneObject::Create("animated");
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->length = 2;
    struct Case {
        ClipWrap wrap;
        float length, set, stored;
    };
    // Once and Hold clamp the time to the clip, so 5 becomes 2 and -1 becomes 0. Loop stores 5 as
    // given, and so does a clip of length 0, which has no range to clamp to.
    for (const Case c : {Case{ClipWrap::Once, 2, 5, 2}, Case{ClipWrap::Hold, 2, -1, 0}, Case{ClipWrap::Loop, 2, 5, 5},
                         Case{ClipWrap::Once, 0, 5, 5}}) {
        clip->wrap = c.wrap;
        clip->length = c.length;
        ClipPlayback playback(clip, object);
        AnimationPlayer::SetNewTimeToAnimStateSafe(playback, c.set);
        EXPECT_EQ(playback.time(), c.stored) << static_cast<int>(c.wrap) << " " << c.length;
    }
    float length = 0;
    // Without a state the wrap mode falls back to Once, and the length is overwritten with -1, so
    // a caller can tell it from a real length of 0.
    EXPECT_EQ(AnimationPlayer::FixWrapMode(nullptr, length), ClipWrap::Once);
    EXPECT_EQ(length, -1);
}

} // namespace
} // namespace OrvenKit

/*
 * Checks cameras from the outside: their conversions, the order and effects of their callbacks,
 * clearing, render textures, following, culling groups and the notifications about rendering. Most
 * tests set up the fixture's camera, run frames or capture the screen, and compare single pixels.
 * In the fixture's view one world unit covers one pixel, so world positions can be read as pixel
 * positions until a test changes the view. Several tests depend on callbacks running at a certain
 * point of the frame.
 */
#include "RenderTest.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/render/cameras/CullingGroup.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/RenderTexture.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;
using namespace Testing;
using CameraTest = RenderTest;

TEST_F(CameraTest, ConvertsBetweenWorldAndScreen)
{
    // The right half of the screen is half as wide as it is high, so it shows world x from 16 to
    // 48 on pixels 32 to 64. World x 40 then lands on 32 + 24 = 56. The third number is the
    // distance from the camera.
    camera->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_LT(Distance(camera->WorldToScreenPoint({40, 8, 0}), {56, 8, 10}), 1e-3f);
    EXPECT_LT(Distance(camera->ScreenToWorldPoint({56, 8, 10}), {40, 8, 0}), 1e-3f);

    // At 90 degrees the top edge is as high as it is far. Turned to look along +X, the right is -Z.
    camera->SetRect({0, 0, 1, 1});
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);
    // The camera now stands at the origin. The point is 10 ahead, 10 up and 5 to the right, and at
    // that distance the view reaches 10 each way. Up gives the top edge, 64, and right gives 32 +
    // 5 / 10 * 32 = 48.
    camera->transform()->SetLocalPlacement({}, Quaternion::Euler(0, 90, 0), Vector3::One());
    EXPECT_LT(Distance(camera->WorldToScreenPoint({10, 10, -5}), {48, 64, 10}), 1e-3f);
    EXPECT_LT(Distance(camera->ScreenToWorldPoint({48, 64, 10}), {10, 10, -5}), 1e-3f);
    // The point lies sqrt(100 + 100 + 25) = 15 away, which makes the divided vector a unit
    // direction.
    EXPECT_LT(Distance(camera->ScreenPointToRay({48, 64}).direction, Vector3(10, 10, -5) / 15), 1e-3f);
}

TEST_F(CameraTest, AnUndrawnFrameRaisesTheCallbacksByDepth)
{
    const Ref<Camera> earlier = SceneObject::Create("Earlier")->AddComponent<Camera>();
    // The lower depth puts this camera first although it was created later. It has no callbacks of
    // its own, so it shows only through the event shared by all cameras.
    earlier->SetDepth(-1);
    std::string calls;
    Camera::onAnyPreCull().Add([&](Camera& eye) { calls += eye.name() + ":"; });
    camera->onPreRender.Add([&] { calls += "pre,"; });
    camera->onPostRender.Add([&] { calls += "post,"; });
    camera->onRenderImage.Add([&](Ref<RenderTexture> source, Ref<RenderTexture> destination) {
        Drawing::Copy(source, destination);
        calls += "image";
    });
    RunFrames();
    EXPECT_EQ(calls, "Earlier:Camera:pre,post,image");
    // No device was opened, so the callbacks ran without anything being drawn.
    EXPECT_EQ(Service<Display>().device(), nullptr);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraTest, ACallbackMayDestroyCameras)
{
    // Each round takes another of the three events, so cameras vanish before culling, before
    // rendering and after it.
    for (Event<> Camera::* event : {&Camera::onPreCull, &Camera::onPreRender, &Camera::onPostRender}) {
        const Ref<Camera> first = SceneObject::Create("First")->AddComponent<Camera>();
        const Ref<Camera> second = SceneObject::Create("Second")->AddComponent<Camera>();
        ((*first).*event).Add([=] {
            // This destroys the camera whose event is being raised, and then one still waiting for
            // its turn. The lambda reads its second reference after the first camera is gone, so
            // it holds copies, and the event must keep the callback alive until it returns.
            DestroyNow(first->sceneObject());
            DestroyNow(second->sceneObject());
        });
        CaptureScreen();
        EXPECT_FALSE(first);
    }
}

TEST_F(CameraTest, ACallbackCannotDrawTheScreenAgain)
{
    // Hides the fixture's camera of the same name, which stays in the scene.
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    bool refused = false;
    camera->onPreRender.Add([&] {
        try {
            // The inner capture has to throw while the outer one is under way. The exception is
            // caught within the callback, so the outer capture can finish.
            CaptureScreen();
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    CaptureScreen();
    EXPECT_TRUE(refused);
}

TEST_F(CameraTest, AShakeBeforeCullingShowsAndLinesLieOnTop)
{
    Show(Solid(kRed), {0, 0, 8, 64});
    const Vector3 rest = camera->transform()->position();
    // The view moves 20 to the left just before culling, so the bar at x 0 to 8 appears at 20 to
    // 28: pixel 4 is black and pixel 24 is red.
    camera->onPreCull.Add([&] { camera->transform()->SetPosition(rest + Vector3(-20, 0, 0)); });
    camera->onPostRender.Add([&] {
        // The camera is put back before the lines are drawn, yet they still go through the view
        // the frame was rendered with. World x 4.5 lands on 24.5, hence green at pixel 24, over
        // the red bar.
        camera->transform()->SetPosition(rest);
        Drawing::DrawLineStrip(std::array{Vector3(-20, 40.5f), Vector3(4.5f, 40.5f), Vector3(4.5f, 64)},
                               Color::Green());
    });
    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(At(picture, 4, 10), kBlack);
    EXPECT_EQ(At(picture, 24, 10), kRed);
    EXPECT_EQ(At(picture, 22, 40), kGreen);
    EXPECT_EQ(At(picture, 24, 50), kGreen);
}

TEST_F(CameraTest, LaterCamerasDrawOverEarlierOnesWithinTheirRect)
{
    camera->SetBackgroundColor(Color::Blue());
    const Ref<Camera> inset = Clone(camera);
    // The inset covers pixels from 32 up in both directions, so (40, 40) lies in it and (40, 20)
    // below it.
    inset->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    inset->SetBackgroundColor(Color::Green());
    EXPECT_EQ(Pixel(40, 40), kGreen);
    EXPECT_EQ(Pixel(40, 20), kBlue);
    // Without a clear of its own the inset leaves the blue that the camera before it put there.
    inset->SetClearMode(ClearMode::Nothing);
    EXPECT_EQ(Pixel(40, 40), kBlue);
}

TEST_F(CameraTest, ARenderTextureIsDrawnIntoAndWithTheRightWayUp)
{
    const Ref<RenderTexture> target = Create<RenderTexture>(16, 16);
    const Ref<Camera> spy = Clone(camera);
    // Drawn first, the spy fills the texture before the main camera shows it in the same frame.
    spy->SetDepth(-1);
    spy->SetTargetTexture(target);
    // The masks are bits by layer: the spy sees only layer 1, where the four colours are, and the
    // main camera sees only layer 0. Otherwise the colours would also cover pixel (4, 60), which
    // is expected to be black.
    spy->SetCullingMask(1 << 1);
    camera->SetCullingMask(1);
    Show(FourColors(), {0, 0, 64, 64})->sceneObject()->SetLayer(1);
    Show(target, {0, 0, 32, 32});
    // The texture is shown on pixels 0 to 32, so row 28 is near its top. Red at the upper left and
    // green at the lower right together rule out a flipped picture.
    EXPECT_EQ(Pixel(4, 28), kRed);
    EXPECT_EQ(Pixel(4, 60), kBlack);
    EXPECT_EQ(target->ReadPixels().At(15, 0), kGreen);
}

TEST_F(CameraTest, TheImageHookFillsTheScreen)
{
    Show(FourColors(), {0, 0, 64, 64});
    Ref<RenderTexture> borrowed;
    const ListenerId hook = camera->onRenderImage.Add([&](Ref<RenderTexture> source, Ref<RenderTexture> destination) {
        borrowed = source;
        Drawing::Copy(source, destination, BuiltinMaterial(BuiltinShader::Grey));
    });
    // The upper left quarter is red, and red weighs 0.299 in the grey: 0.299 * 255 is about 76.
    EXPECT_THAT(Pixel(4, 60), IsAbout(Color32(76, 76, 76)));
    const Ref<RenderTexture> first = borrowed;
    RunFrames(20);
    // The same texture is lent again frame after frame, not made anew each time.
    EXPECT_EQ(borrowed, first);
    camera->onRenderImage.Remove(hook);
    RunFrames(20);
    // Once no hook needs it the texture is destroyed within these frames. The references held here
    // do not keep it alive; they turn false.
    EXPECT_FALSE(borrowed);
}

TEST_F(CameraTest, TheFollowCameraCutsToItsTargetAndThenTrailsIt)
{
    const Ref<Transform> hero = SceneObject::Create("Hero")->transform();
    const Ref<FollowCamera> rig = SceneObject::Create("Rig")->AddComponent<FollowCamera>();
    hero->SetPosition({5, 0, 0});
    rig->SetFollow(hero);
    rig->SetLookAt(hero);
    rig->SetDamping(0.5f);
    rig->SetLensSize(7);
    // The first frame has no earlier target to trail from, so the camera jumps to x 5 at once and
    // keeps its distance of 10 in z.
    RunFrames();
    EXPECT_EQ(camera->transform()->position(), Vector3(5, 0, -10));
    EXPECT_EQ(camera->orthographicSize(), 7);

    hero->SetPosition({105, 0, 0});
    // The target is 100 away, and after 15 frames a tenth of that is left: 105 - 10 = 95.
    RunFrames(15);
    EXPECT_NEAR(camera->transform()->position().x, 95, 0.01);
    EXPECT_EQ(camera->transform()->rotation(), Quaternion());

    // Given a new target twice before the next frame, it still cuts to it.
    const Ref<Transform> boss = SceneObject::Create("Boss")->transform();
    boss->SetPosition({-50, 0, 0});
    rig->SetFollow(boss);
    // Setting the same target again must not cancel the cut that the first call asked for.
    rig->SetFollow(boss);
    RunFrames();
    EXPECT_EQ(camera->transform()->position(), Vector3(-50, 0, -10));

    // Without damping it keeps to its target, even while time stands still.
    rig->SetDamping(0);
    // With no time passing, a damped camera would not move at all, so this shows that zero damping
    // takes the target's place directly.
    Time::SetScale(0);
    boss->SetPosition({-60, 0, 0});
    RunFrames();
    EXPECT_EQ(camera->transform()->position(), Vector3(-60, 0, -10));
}

TEST_F(CameraTest, ALineAloneIsDrawnAndACameraClearsAsItsModeSays)
{
    // Nothing else is in the scene, so the frame must be drawn for the line's sake alone. Height
    // 20.5 is the middle of pixel row 20.
    camera->onPostRender.Add([] { Drawing::DrawLine({0, 20.5f, 0}, {64, 20.5f, 0}, Color::Green()); });
    camera->SetBackgroundColor(Color::Blue());
    camera->SetClearMode(ClearMode::Skybox);
    EXPECT_EQ(Pixel(30, 20), kGreen);
    EXPECT_EQ(Pixel(30, 40), kBlue);

    // A camera that clears nothing, seen through its image hook, shows nothing left in the texture it borrowed.
    camera->SetClearMode(ClearMode::Nothing);
    camera->onRenderImage.Add([](Ref<RenderTexture> source, Ref<RenderTexture> destination) {
        Drawing::Copy(source, destination, BuiltinMaterial(BuiltinShader::Copy));
    });
    const Ref<SpriteRenderer> block = Show(Solid(kRed), {0, 40, 8, 8});
    EXPECT_EQ(Pixel(4, 44), kRed);
    block->transform()->SetPosition({32, 40, 0});
    EXPECT_EQ(Pixel(36, 44), kRed);
    // The borrowed texture is used again in later frames. Had it kept its content, the block's old
    // place would still be red.
    EXPECT_EQ(Pixel(4, 44), kBlack);
}

TEST_F(CameraTest, ACullingGroupTellsEachSpheresSightAndBandOfDistanceAndEachChangeOfEither)
{
    CullingGroup group;
    group.SetTargetCamera(camera);
    group.SetBoundingDistances({10, 20});
    const Ref<Transform> node = SceneObject::Create("Hero")->transform();
    node->SetPosition({0, 0, 0});
    group.SetDistanceReferencePoint(node);
    // The later call replaces the node as reference, so distances count from the middle of the
    // view.
    group.SetDistanceReferencePoint(Vector3(32, 32, 0));
    // Seen and near; seen, its edge at 10 and so in the second band; touching the view's left side; its edge at 19;
    // seen and far; far and out of sight.
    const std::vector<BoundingSphere> spheres = {{{32, 32, 0}, 1}, {{43, 32, 0}, 1}, {{-5, 32, 0}, 6},
                                                 {{53, 32, 0}, 2}, {{10, 10, 0}, 1}, {{200, 32, 0}, 1}};
    group.SetBoundingSpheres(spheres);
    // A band is found from the distance to the centre less the radius, and a limit belongs to the
    // band beyond it: 11 - 1 = 10 gives band 1, 21 - 2 = 19 also band 1, and 37 - 6 = 31 band 2.
    group.SetBoundingSphereCount(6);
    std::vector<CullingGroupEvent> events;
    group.onStateChanged = [&](const CullingGroupEvent& event) { events.push_back(event); };
    group.Update();
    const bool seen[] = {true, true, true, true, true, false};
    const int32_t bands[] = {0, 1, 2, 1, 2, 2};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(group.IsVisible(i), seen[i]) << i;
        EXPECT_EQ(group.GetDistance(i), bands[i]) << i;
    }
    // The first update reports every sphere, the one out of sight too.
    EXPECT_EQ(events.size(), 6u);

    // The reference moves on: the first sphere only changes its band, and is told of.
    events.clear();
    // The first sphere is now 16 - 1 = 15 from the reference, which moves it from band 0 to band 1
    // while it stays in sight.
    group.SetDistanceReferencePoint(Vector3(32, 48, 0));
    group.Update();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].index, 0);
    EXPECT_EQ(events[0].currentDistance, 1);
    EXPECT_TRUE(events[0].isVisible && events[0].wasVisible);

    // An index at or past the count reads as unseen with band -1, although its sphere was set
    // before.
    group.SetBoundingSphereCount(4);
    EXPECT_FALSE(group.IsVisible(4));
    EXPECT_EQ(group.GetDistance(4), -1);
}

TEST_F(CameraTest, EachCamerasRenderingIsBracketedByNotificationsOfItsFrame)
{
    std::vector<std::string> heard;
    const auto note = [&](std::string_view what) {
        return [&heard, what](const RenderContext& context, Camera&) {
            // The frame is written as its difference from the current count, so 0 means that the
            // notification belongs to the frame being run.
            heard.push_back(fmt::format("{} {} {}", what, context.frame - Time::frameCount(), context.isDrawn));
        };
    };
    const Subscription begin = CameraRendering::onBegin().Subscribe(note("begin"));
    const Subscription end = CameraRendering::onEnd().Subscribe(note("end"));
    camera->onPostRender.Add([&] { heard.emplace_back("render"); });
    // A frame that is not drawn still raises both notifications around the camera's callbacks, and
    // tells so through its flag.
    runtime->RunFrame(Draw::No);
    Service<Display>().Open({.size = {64, 64}, .offscreen = true});
    runtime->RunFrame(Draw::Yes);
    EXPECT_THAT(heard,
                testing::ElementsAre("begin 0 false", "render", "end 0 false", "begin 0 true", "render", "end 0 true"));

    // What a render pipeline's settings are, for those who change a camera for it.
    EXPECT_FALSE(CameraRendering::pipeline());
    const Ref<Object> settings = Create<Material>();
    CameraRendering::SetPipeline(settings);
    EXPECT_EQ(CameraRendering::pipeline(), settings);
}

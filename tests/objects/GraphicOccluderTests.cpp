/*
 * Builds a scene with a main camera, a target and two walls, then checks the component that swaps
 * a wall's material while the wall stands between camera and target, and the component that
 * publishes the camera-to-target band as shader globals. The checker tests move the target, the
 * camera or a setting, run frames, and read the active list, the wall's shared material and its
 * property block. The dissolver tests use the same camera and target but read their results
 * through ShaderGlobals, so values left there by one step are still seen by the next.
 */
#include "engine/core/math/Scalar.h"
#include "engine/physics/Colliders.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "objects/materials/GOU_GraphicOccluderChecker.h"
#include "objects/materials/GOU_GraphicOccluderDissolver.h"
#include "objects/materials/SceneObjectCache.h"
#include "objects/utilities/GOU_RenderHelpers.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;
using State = GOU_GraphicOccluderChecker::OccluderInstance::State;

namespace {

/// A main camera at z -10 looking along z, a target at z 10, and a level whose cache binds two walls to their
/// see-through materials: one at the origin, between the two, and one further along the camera's view behind the
/// target.
class GraphicOccluders : public Testing::KitTest {
protected:
    // The members declared below are initialised before this body runs, so the objects, both
    // materials and the checker already exist here. The setup must finish before the first frame,
    // because the checker does its first check in that frame.
    GraphicOccluders()
    {
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        eye->transform()->SetPosition({0, 0, -10});
        target->SetPosition({0, 0, 10});
        cache = level->AddComponent<SceneObjectCache>();
        // A braced list is evaluated left to right, so walls[0] is the wall at the origin and
        // walls[1] the far one. The tests index the walls by that order, and each id equals the
        // position of its binding in the list.
        cache->m_graphicOccluders = {Bind(Wall("wall", {0, 0, 0}), 0), Bind(Wall("far wall", {0, 0, 30}), 1)};
        checker->m_target = target;
    }

    // The box is 4 wide, 4 high and 1 thick, so a line along the z axis meets both walls, while a
    // line that leaves the camera sideways at z -10 meets neither.
    Ref<MeshRenderer> Wall(std::string_view name, Vector3 position)
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(solid);
        walls.push_back(renderer);
        return renderer;
    }

    // The two ids also choose two ways of linking: wall 0 names its renderer directly, wall 1
    // names the object that carries it. The fixture thereby covers both forms of reference, and
    // both walls must be able to fade.
    MaterialDynamicBinding Bind(const Ref<MeshRenderer>& renderer, int32_t id)
    {
        const Ref<GOU_ObjectsLinker> linker = renderer->sceneObject()->AddComponent<GOU_ObjectsLinker>();
        linker->m_id = id;
        // A template names the renderer by its object.
        linker->m_link.reference = id == 0 ? Ref<Object>(renderer) : Ref<Object>(renderer->sceneObject());
        return {.renderer = renderer, .matIndex = 0, .srcMaterial = solid, .dstMaterial = clear};
    }

    /// The cross-fade in a wall's block, or nothing while it has none.
    std::optional<float> CrossFade(size_t wall) const
    {
        const PropertyBlock& block = walls[wall]->properties();
        // A missing block has to be told apart from a stored 0, since 0 is the value a completely
        // faded wall holds.
        return block.empty() ? std::nullopt : std::optional(block.GetFloat(PropertyIdOf("_GFXOccluder_CrossFade")));
    }

    // Looks the wall up by its box collider and gives null when there is no list yet or the wall
    // is not in it. The pointer leads into the checker's own list, so the tests ask again after
    // running frames instead of keeping it.
    const GOU_GraphicOccluderChecker::OccluderInstance* Faded(size_t wall) const
    {
        const auto& list = checker->activeList();
        const Ref<Collider> collider = walls[wall]->sceneObject()->GetComponent<BoxCollider>();
        return list ? list->Find(collider) : nullptr;
    }

    Ref<SceneObject> eye = SceneObject::Create("eye");
    // Each binding swaps solid for clear, so the shared material alone tells whether a wall is
    // being treated as an occluder.
    Ref<Material> solid = Create<Material>();
    Ref<Material> clear = Create<Material>();
    Ref<SceneObject> level = SceneObject::Create("level");
    Ref<SceneObjectCache> cache;
    std::vector<Ref<MeshRenderer>> walls;
    Ref<Transform> target = SceneObject::Create("hero")->transform();
    Ref<GOU_GraphicOccluderChecker> checker =
        SceneObject::Create("checker")->AddComponent<GOU_GraphicOccluderChecker>();
};

TEST_F(GraphicOccluders, AWallInTheWayFadesWhileItIsHitAndComesBackASecondAfterItsLastHit)
{
    RunFrames(1);
    ASSERT_TRUE(Faded(0)) << "the first frame checks at once";
    EXPECT_FALSE(Faded(1)) << "what lies behind the target is not in the way";
    EXPECT_EQ(walls[0]->sharedMaterial(), clear);
    // The weight is about half after a quarter of a second, so the fade-in lasts about half a
    // second. The further 0.3 brings the total to 0.55, just past its end, where the cross-fade
    // has run down to 0.
    RunSeconds(0.25);
    EXPECT_NEAR(Faded(0)->weight, 0.5F, 0.05F);
    EXPECT_NEAR(*CrossFade(0), 0.5F, 0.05F);
    RunSeconds(0.3);
    EXPECT_EQ(Faded(0)->state, State::Normal);
    EXPECT_EQ(*CrossFade(0), 0);
    // This is longer than the second after which an unhit wall starts to fade out, so the wall can
    // stay Normal only if later checks renew its hit.
    RunSeconds(1.5);
    EXPECT_EQ(Faded(0)->state, State::Normal) << "each check hits it again";

    // The target now stands beside the camera at the same depth. The line between them runs along
    // x at z -10 and misses the wall at z 0.
    target->SetPosition({20, 0, -10});
    RunSeconds(1);
    ASSERT_TRUE(Faded(0));
    EXPECT_EQ(Faded(0)->state, State::FadeOut) << "at the first check at which its last hit is a second old";
    RunSeconds(1.1);
    EXPECT_FALSE(Faded(0));
    EXPECT_EQ(walls[0]->sharedMaterial(), solid);
    EXPECT_FALSE(CrossFade(0)) << "the block goes with the fade";
}

// The wall is still hit and its binding is still in the cache. Only the link disagrees with the
// renderer on the object, and that alone must keep the material from being swapped.
TEST_F(GraphicOccluders, AWallWhoseLinkNamesAnotherRendererIsNotFaded)
{
    walls[0]->sceneObject()->GetComponent<GOU_ObjectsLinker>()->m_link.reference = Ref<Object>(walls[1]);
    RunFrames(1);
    EXPECT_FALSE(Faded(0));
    EXPECT_EQ(walls[0]->sharedMaterial(), solid);
}

TEST_F(GraphicOccluders, ARendererWhoseBlockAnotherComponentFillsIsNeverFaded)
{
    // Written before the first frame, because that frame already checks. A fade ends by removing
    // the block, which would take this value with it, so a renderer whose block is in use has to
    // be left out.
    walls[0]->properties().SetFloat(PropertyIdOf("_Rate"), 1);
    RunFrames(1);
    EXPECT_FALSE(Faded(0));
    EXPECT_EQ(walls[0]->sharedMaterial(), solid);
    EXPECT_EQ(walls[0]->properties().GetFloat(PropertyIdOf("_Rate")), 1);
}

TEST_F(GraphicOccluders, ATargetAtTheCameraLooksAlongItsViewAndALostTargetStopsTheCheckerOnceAllIsBack)
{
    checker->m_easyInTime = 0;
    checker->m_easyOutTime = 0;
    checker->m_disableWhenTargetLost = true;
    // With the target at the camera's own position there is no direction from one to the other, so
    // the cast follows the camera's forward instead. It then reaches the far wall, 40 from the
    // camera.
    target->SetPosition({0, 0, -10});
    RunFrames(1);
    ASSERT_TRUE(Faded(1)) << "along the camera's forward over the longest cast";
    EXPECT_EQ(Faded(1)->state, State::Normal) << "without a fade-in time it is faded in the next frame";

    Destroy(target->sceneObject());
    // Turned to look along x, the camera's forward no longer meets a wall, so nothing can be hit
    // again whichever way the cast is aimed.
    eye->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    RunFrames(1);
    EXPECT_TRUE(checker->isActiveAndEnabled()) << "while something is faded it goes on";
    // Long enough for the last hit to become a second old. With no fade-out time the walls then
    // leave the list, and only the empty list lets the checker disable itself.
    RunSeconds(2.1);
    EXPECT_FALSE(Faded(0) || Faded(1));
    EXPECT_FALSE(checker->enabled());
}

TEST_F(GraphicOccluders, TheDissolverPublishesTheBandFromTheCameraToTheTarget)
{
    const Ref<GOU_GraphicOccluderDissolver> dissolver =
        SceneObject::Create("dissolver")->AddComponent<GOU_GraphicOccluderDissolver>();
    dissolver->m_enableCrossFade = true;
    dissolver->m_crossFade = 0.25F;
    dissolver->m_worldClipFadeSize = 0.999F;
    target->SetPosition({6, 2, -2});
    const auto global = [](std::string_view name) { return ShaderGlobals::Get().GetVector(PropertyIdOf(name)); };
    RunFrames(1);
    EXPECT_EQ(global(GOU_GraphicOccluderDissolver::kWorldClipSizeRadiusScale), Vector4(1, 0, 1, 1))
        << "without a target nothing is measured";
    EXPECT_EQ(global(GOU_GraphicOccluderDissolver::kWorldClipSpace), Vector4());

    dissolver->m_target = target;
    RunFrames(1);
    // Across the ground the camera at (0, -10) sees the target at (6, -2): 10 away along (0.6, 0.8).
    const Vector4 space = global(GOU_GraphicOccluderDissolver::kWorldClipSpace);
    // The first two values are the midpoint on the ground: (0 + 6) / 2 = 3 and (-10 - 2) / 2 = -6.
    // The last two are the direction, (6, 8) / 10.
    EXPECT_NEAR(space.x, 3, 1e-5F);
    EXPECT_NEAR(space.y, -6, 1e-5F);
    EXPECT_NEAR(space.z, 0.6F, 1e-5F);
    EXPECT_NEAR(space.w, 0.8F, 1e-5F);
    // Half of the distance of 10, measured from the midpoint to either end.
    EXPECT_NEAR(global(GOU_GraphicOccluderDissolver::kWorldClipSizeRadiusScale).y, 5, 1e-5F);
    const Vector4 heights = global(GOU_GraphicOccluderDissolver::kYNClipScale);
    EXPECT_NEAR(heights.x, 2 + 1 + 1, 1e-5F) << "the target's height, its radius and the offset";
    EXPECT_NEAR(heights.z, 0.7F, 1e-5F) << "from the camera's near clip at 0.3";
    // The published value is the inverse of the authored one: 1 - 0.25 = 0.75.
    EXPECT_NEAR(ShaderGlobals::Get().GetFloat(PropertyIdOf(GOU_GraphicOccluderDissolver::kCrossFade)), 0.75F, 1e-6F);
    EXPECT_GT(global(GOU_GraphicOccluderDissolver::kScreenFocusCenter).z, 0) << "the target's radius on the screen";
    EXPECT_FLOAT_EQ(global(GOU_GraphicOccluderDissolver::kScreenFocusCenter).w, 1.0F / 64) << "over the fade's width";

    GOU_GraphicOccluderDissolver::ResetToDefault();
    EXPECT_EQ(global(GOU_GraphicOccluderDissolver::kWorldClipSpace), Vector4());
    EXPECT_EQ(ShaderGlobals::Get().GetFloat(PropertyIdOf(GOU_GraphicOccluderDissolver::kCrossFade)), 0);

    // Left enabled, this dissolver would go on publishing its own 0.75, and the result could not
    // be put down to the plain one.
    dissolver->SetEnabled(false);
    const Ref<GOU_GraphicOccluderDissolver> plain =
        SceneObject::Create("plain")->AddComponent<GOU_GraphicOccluderDissolver>();
    plain->m_enableCrossFade = true;
    plain->m_target = target;
    // The reset has already left 0 here, so another value is planted first. Reading 0 afterwards
    // then proves that the plain dissolver wrote it.
    ShaderGlobals::Get().SetFloat(PropertyIdOf(GOU_GraphicOccluderDissolver::kCrossFade), 0.5F);
    RunFrames(1);
    EXPECT_EQ(ShaderGlobals::Get().GetFloat(PropertyIdOf(GOU_GraphicOccluderDissolver::kCrossFade)), 0)
        << "unless authored otherwise the whole model shows";
}

TEST_F(GraphicOccluders, ChecksComeEachIntervalToTheFrameAndAWallFadingOutThatIsHitAgainFadesBackIn)
{
    checker->m_checkInterval = 0.5F;
    // A slow fade-out keeps the wall in the list until the next check: half a second uses up only
    // a twentieth of the ten seconds.
    checker->m_easyOutTime = 10;
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Frames of 0.25 make a check fall on every second frame when the interval is 0.5.
            // Both numbers are exact in binary, so adding them brings in no rounding that could
            // move a check by a frame.
            runtime->RunFrame(0.25);
        }
    };
    step(1);
    ASSERT_TRUE(Faded(0));
    const float firstHit = Faded(0)->activeTime;
    step(2);
    EXPECT_EQ(Faded(0)->activeTime, firstHit + 0.5F) << "checked again on the frame its interval ends";

    target->SetPosition({20, 0, -10});
    step(2);
    EXPECT_EQ(Faded(0)->state, State::Normal) << "its last hit is half a second old";
    step(2);
    EXPECT_EQ(Faded(0)->state, State::FadeOut) << "its last hit is a second old";
    target->SetPosition({0, 0, 10});
    step(2);
    ASSERT_TRUE(Faded(0));
    EXPECT_EQ(Faded(0)->state, State::Normal) << "hit again, it is faded in again";
}

TEST_F(GraphicOccluders, NothingFartherThanTheLongestCastIsFaded)
{
    // The target is 20 away, so it is this limit and not the target that ends the cast before the
    // wall.
    checker->m_maxDistance = 5;
    RunFrames(1);
    EXPECT_FALSE(Faded(0)) << "the wall is ten from the camera";
    EXPECT_EQ(walls[0]->sharedMaterial(), solid);
}

TEST_F(GraphicOccluders, TheDissolverPutsItsTargetOnTheGroundOnlyWhenAskedToFollowIt)
{
    const Ref<SceneObject> ground = SceneObject::Create("ground");
    ground->SetLayer(8);
    // The box is 1 high and centred at -0.5, which puts its top at y 0, the height a following
    // target must land on.
    ground->transform()->SetPosition({0, -0.5F, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    const Ref<GOU_GraphicOccluderDissolver> dissolver =
        SceneObject::Create("dissolver")->AddComponent<GOU_GraphicOccluderDissolver>();
    dissolver->m_target = target;
    // The dissolver takes a bit mask while SetLayer takes an index, so layer 8 becomes 1 << 8.
    dissolver->m_targetGroundLayer = 1U << 8;
    target->SetPosition({6, 5, -2});
    // The pass without following has to come first, as it leaves the target at height 5 for the
    // second pass to bring down. In the other order the target would already be at 0.
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        dissolver->m_autoUpdate = follow;
        RunFrames(2);
        EXPECT_EQ(target->position(), Vector3(6, follow ? 0 : 5, -2));
    }
}

TEST_F(GraphicOccluders, TheDissolversNearBandIsItsDistanceFromTheCamerasNearClipEitherWay)
{
    const Ref<GOU_GraphicOccluderDissolver> dissolver =
        SceneObject::Create("dissolver")->AddComponent<GOU_GraphicOccluderDissolver>();
    dissolver->m_target = target;
    // This puts the value below the camera's near clip, where the band test above has it beyond.
    // The sign is dropped: |0.1 - 0.3| = 0.2.
    dissolver->m_viewNearClip = 0.1F;
    RunFrames(1);
    const Vector4 heights = ShaderGlobals::Get().GetVector(PropertyIdOf(GOU_GraphicOccluderDissolver::kYNClipScale));
    EXPECT_NEAR(heights.z, 0.2F, 1e-5F) << "0.1 inside the near clip at 0.3";
}

} // namespace

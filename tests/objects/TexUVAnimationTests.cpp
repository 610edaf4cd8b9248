/*
 * Exercises a component that shows one named image of an atlas through a renderer's properties,
 * and a second one that loops over such images by time. The fixture builds an inactive door with
 * four images, and each test chooses the material and then activates it. The loop names an image,
 * the image component resolves it with its prefix and group, and the result lands in the
 * renderer's _MainTex_ST. Shown() reads it back from there.
 */
#include "engine/core/Clock.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "objects/materials/GOU_TexUVAnimation.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using testing::ElementsAre;
using TexUV = GOU_TexUVAnimation::TexUV;

namespace {

// Declaring _MainTex_UVBounds is what makes a material take atlas images here. On a default
// material the same component leaves the renderer's properties empty.
const std::string kAtlasShader = R"(@name Test/Atlas
@property sampler2D _MainTex
@property vec4 _MainTex_UVBounds 0 0 1 1
@fragment
void main()
{
    outColor = texture(_MainTex, uv);
}
)";

class TexUVAnimations : public Testing::KitTest {
protected:
    TexUVAnimations()
    {
        const Ref<SceneObject> door = SceneObject::Create("door");
        // Kept inactive so that the images, prefix and first id are in place before the components
        // wake. The tests activate the door themselves.
        door->SetActive(false);
        renderer = door->AddComponent<MeshRenderer>();
        images = door->AddComponent<GOU_TexUVAnimation>();
        images->m_atlas = {Create<Texture>()};
        // Sorted by name, as authored.
        for (const char* name : {"door-red_01", "door_01", "door_02", "door_03"}) {
            // The first number of the last vector is the list's size before the push, so it equals
            // the image's index: door-red_01 has 0, door_01 has 1, door_02 has 2 and door_03 has
            // 3. That number is how Shown() tells which image is on.
            images->m_texUVs.push_back(
                {0, name, {0, 0, 0.5F, 0.5F}, {static_cast<float>(images->m_texUVs.size()), 1, 0, 0}});
        }
        images->m_imagePrefix = "door";
        images->m_imageId = "door_01";
    }

    float Shown() const { return renderer->properties().GetVector(PropertyIdOf("_MainTex_ST")).x; }

    /// The door shown through a loop of these frames, on a material that takes an atlas.
    Ref<GOA_LoopSimpleTexUVAnimation> StartLoop(std::vector<GOA_LoopSimpleTexUVAnimation::Frame> frames)
    {
        // Material and frames are both set before the door is activated, so the first step of the
        // loop already finds them.
        renderer->SetSharedMaterial(Create<Material>(Shader::FromText(kAtlasShader)));
        const Ref<GOA_LoopSimpleTexUVAnimation> loop =
            renderer->sceneObject()->AddComponent<GOA_LoopSimpleTexUVAnimation>();
        loop->m_frames = std::move(frames);
        renderer->sceneObject()->SetActive(true);
        return loop;
    }

    Ref<MeshRenderer> renderer;
    Ref<GOU_TexUVAnimation> images;
};

TEST_F(TexUVAnimations, NamesSortByTheirNumberUnlessOneHasNone)
{
    std::vector<std::string> list{"icon_2", "icon_10", "icon_1"};
    EXPECT_TRUE(GOU_TexUVAnimation::SortStringListWithNumberSuffix(list));
    EXPECT_THAT(list, ElementsAre("icon_1", "icon_2", "icon_10"));
    // One name without a number makes the whole list fall back to plain text order, where icon_10
    // comes before icon_2 because '1' sorts before '2'. The list is still sorted although the
    // result is false.
    list.push_back("icon_x");
    EXPECT_FALSE(GOU_TexUVAnimation::SortStringListWithNumberSuffix(list));
    EXPECT_THAT(list, ElementsAre("icon_1", "icon_10", "icon_2", "icon_x"));
    // The 23 digits do not fit into 64 bits, yet the parse still succeeds. The number it yields is
    // not checked.
    int64_t number = 0;
    EXPECT_TRUE(GOU_TexUVAnimation::TryParseSuffixNumber("icon_99999999999999999999999", number)) << "no overflow";

    EXPECT_EQ(GOU_TexUVAnimation::GroupedName("door_01", "red"), "door-red_01");
    // A group already in the name is replaced and not added to, so blue gives way to red.
    EXPECT_EQ(GOU_TexUVAnimation::GroupedName("door-blue_01", "red"), "door-red_01");
    EXPECT_EQ(GOU_TexUVAnimation::ToUniqueNamePrefix("door-red_01"), "door");
    EXPECT_EQ(GOU_TexUVAnimation::ToUniqueNamePrefix("plain"), "");
}

TEST_F(TexUVAnimations, AnImageShowsByNameAndByGroupOnMaterialsThatReadBounds)
{
    renderer->SetSharedMaterial(Create<Material>(Shader::FromText(kAtlasShader)));
    renderer->sceneObject()->SetActive(true);
    RunFrames();
    EXPECT_THAT(images->GetImageList(), ElementsAre("door-red_01", "door_01", "door_02", "door_03"));
    EXPECT_EQ(images->curActiveImageId(), "door_01");
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(renderer->sharedMaterial()->IsKeywordEnabled(GOU_TexUVAnimation::ShaderKeyword_UVBounds));

    images->SetImageGroup("red");
    RunFrames();
    EXPECT_EQ(Shown(), 0) << "door-red_01";
    // The group is still red, but the list has no door-red_02, so door_02 with index 2 is shown.
    // Passing true makes the change visible without running a frame.
    images->SetImageId("door_02", true);
    EXPECT_EQ(Shown(), 2) << "no red variant: the plain one";

    // The properties are emptied behind the component's back. Had it written the unchanged image
    // again, they would not be empty after the frame.
    renderer->properties().Clear();
    RunFrames();
    EXPECT_TRUE(renderer->properties().empty()) << "asked again for what it shows, it touches nothing";
}

TEST_F(TexUVAnimations, MaterialsWithoutBoundsAreLeftAlone)
{
    renderer->SetSharedMaterial(Create<Material>());
    renderer->sceneObject()->SetActive(true);
    RunFrames();
    // The image still counts as active although nothing was written for it.
    EXPECT_EQ(images->curActiveImageId(), "door_01");
    EXPECT_TRUE(renderer->properties().empty());
}

TEST_F(TexUVAnimations, ALoopShowsEachFrameForItsTime)
{
    const Ref<GOA_LoopSimpleTexUVAnimation> loop = StartLoop({{"door_02", {100, 0}}, {"door_03", {30, 60}}});
    RunFrames(2);
    EXPECT_EQ(loop->curFrameImage(), "door_02");
    EXPECT_EQ(images->curActiveImageId(), "door_02");
    RunSeconds(0.08);
    EXPECT_EQ(loop->curFrameImage(), "door_02") << "100 ms, counted from the step after it was entered";
    ASSERT_TRUE(RunUntil([&] { return loop->curFrameImage() == "door_03"; }, 0.1));
    ASSERT_TRUE(RunUntil([&] { return loop->curFrameImage() == "door_02"; }, 1)) << "round again";

    // A time given by the caller is held to the frame's pair of numbers. For {100, 0} the 500 ends
    // at 0, even though the loop itself shows that frame for 100 ms.
    EXPECT_TRUE(loop->SkipToFrame("door_02", 500));
    EXPECT_EQ(loop->GetFrameInfo("door_02")->curDelayMS, 0) << "held within its range";
    EXPECT_FALSE(loop->SkipToFrame("window"));
}

TEST_F(TexUVAnimations, WithoutAPrefixEveryImageIsListedAndAnIndexPastTheListChangesNothing)
{
    images->m_imagePrefix.clear();
    images->m_texUVs.push_back({0, "window_01", {0, 0, 0.5F, 0.5F}, {4, 1, 0, 0}});
    renderer->sceneObject()->SetActive(true);
    RunFrames();
    // The number decides before the rest of the name does, so window_01 stands ahead of door_02
    // although it was added last.
    EXPECT_THAT(images->GetImageList(), ElementsAre("door-red_01", "door_01", "window_01", "door_02", "door_03"));
    // The list has five images with indices 0 to 4, so 5 is the first one past its end.
    images->OnImageIndexChanged(5);
    RunFrames();
    EXPECT_EQ(images->curActiveImageId(), "door_01");
}

TEST_F(TexUVAnimations, ALoopLeavesAFrameOnTheStepItsTimeRunsOutAndASkipIsHeldToTheFramesRange)
{
    const Ref<GOA_LoopSimpleTexUVAnimation> loop = StartLoop({{"door_02", {500, 0}}, {"door_03", {30, 60}}});
    // Each step is 250 ms, so two of them use up the 500 ms of door_02. One step is also longer
    // than the 60 ms that door_03 can have at most, yet door_03 is still current after the fourth.
    for (int step = 0; step < 4; ++step) {
        runtime->RunFrame(0.25);
    }
    EXPECT_EQ(loop->curFrameImage(), "door_03") << "shown at the first step, left at the third";

    EXPECT_TRUE(loop->SkipToFrame("door_03", 10));
    EXPECT_EQ(loop->GetFrameInfo("door_03")->curDelayMS, 30) << "no shorter than its range";
    EXPECT_TRUE(loop->SkipToFrame("door_02", 500));
    ASSERT_EQ(loop->GetFrameInfo("door_02")->curDelayMS, 0);
    EXPECT_EQ(loop->curFrameImage(), "door_02") << "a frame with no time left is still the loop's";
}

// A skip that names no time draws the frame's time anew, less the time that its image has been shown already, and
// never less than nothing. The caller shows the image.
TEST_F(TexUVAnimations, ASkipWithoutATimeTakesOffWhatItsImageHasShownAlready)
{
    const Ref<GOA_LoopSimpleTexUVAnimation> loop = StartLoop({{"door_02", {1000, 0}}, {"door_03", {300, 0}}});
    RunFrames();
    for (const auto [shown, left] : {std::pair{0.12, 180}, std::pair{0.4, 0}}) {
        SCOPED_TRACE(shown);
        images->SetImageId("door_03", true);
        // Only the clock moves and no frame is run, so the loop takes no step of its own. Of 300
        // ms, 120 shown leave 180, and 400 shown would leave less than nothing and give 0.
        Clock::Advance(shown);
        EXPECT_TRUE(loop->SkipToFrame("door_03"));
        EXPECT_NEAR(loop->GetFrameInfo("door_03")->curDelayMS, left, 1);
        // Going back to door_02 makes the next round's door_03 a fresh showing, with its time
        // counted anew.
        images->SetImageId("door_02", true);
    }
}

TEST_F(TexUVAnimations, AnEmptyIdIsRefusedSoTheImageKeepsTakingItsGroup)
{
    renderer->SetSharedMaterial(Create<Material>(Shader::FromText(kAtlasShader)));
    renderer->sceneObject()->SetActive(true);
    RunFrames();
    images->SetImageId("", true);
    images->SetImageGroup("red", true);
    EXPECT_EQ(Shown(), 0) << "door-red_01";
}

} // namespace

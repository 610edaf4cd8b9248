#include "engine/animation/Animator.h"
#include "engine/core/types/Member.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/facial/AutoBlinker.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace OrvenKit::Modules::FacialSystem {
namespace {

using Engine::Animator;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Value;

class Blinking : public Testing::KitTest {
protected:
    Blinking()
    {
        options.drivenFrameSeconds = 0.05;
        Restart();
    }

    /// A character whose animator has these layers, each in a state of the name given; its blinker not yet awake.
    Ref<AutoBlinker> Character(std::vector<std::pair<std::string, std::string>> layers, Value fields = Value::Map{})
    {
        const Ref<SceneObject> character = SceneObject::Create("Hero");
        character->SetActive(false);
        animator = character->AddComponent<Animator>();
        for (const auto& [name, state] : layers) {
            animator->layers.push_back({.name = name, .states = {{.name = state}}});
        }
        const Ref<AutoBlinker> blinker = character->AddComponent<AutoBlinker>();
        Engine::WriteFields(Engine::Instance(*blinker), fields);
        character->SetActive(true);
        return blinker;
    }

    /// The parameter after each of so many frames.
    std::vector<float> Frames(int32_t count)
    {
        std::vector<float> seen;
        for (int32_t i = 0; i < count; ++i) {
            RunFrames();
            seen.push_back(animator->Parameter("blinker"));
        }
        return seen;
    }

    Ref<Animator> animator;
};

/// A blink of fixed timings: half a second open, 0.1 s closing, no pause closed, 0.1 s opening; all linear.
Value FixedStyle(std::string_view name = {})
{
    Value style = Value::Map{};
    style.Set("name", name);
    style.Set("openPauseDuration", Value::List{Value(0.5), Value(0.5)});
    style.Set("closeDuration", Value::List{Value(0.1), Value(0.1)});
    style.Set("closeEasingType", "None");
    style.Set("closePauseDuration", Value::List{Value(-1), Value(-1)});
    style.Set("openDuration", Value::List{Value(0.1), Value(0.1)});
    style.Set("openEasingType", "Linear");
    return style;
}

void ExpectFrames(const std::vector<float>& seen, const std::vector<float>& expected)
{
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5) << "frame " << i + 1;
    }
}

TEST_F(Blinking, AttachesToTheFirstEyesLayerInItsBlinkingState)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> layers;
        int32_t attached;
    };
    for (const Case& c :
         {Case{{{"Base", "idle"}, {"EYES", "blinking"}}, 1}, Case{{{"eyes", "staring"}, {"Eyes", "blinking"}}, 1},
          Case{{{"Base", "blinking"}}, -1}, Case{{}, -1}}) {
        SCOPED_TRACE(c.layers.size());
        const Ref<AutoBlinker> blinker = Character(c.layers);
        EXPECT_EQ(blinker->attachedLayer(), c.attached);
        EXPECT_EQ(blinker->enabled(), c.attached >= 0);
    }
}

TEST_F(Blinking, ClosesAndOpensOnTheFramesThatItsStyleGives)
{
    const Ref<AutoBlinker> blinker = Character({{"eyes", "blinking"}}, Value::Map{{"m_defaultStyle", FixedStyle()}});
    // Enabled, it waits one frame; then the eyes close over two frames, stay shut for none, and open over two.
    ExpectFrames(Frames(9), {0, 0, 0, 0.5F, 1, 1, 1, 0.5F, 0});
    EXPECT_EQ(blinker->state(), AutoBlinker::State::OpenPause);
    EXPECT_FLOAT_EQ(animator->layers[0].weight, 0.9F) << "the layer fades in at 2 a second";

    blinker->SetEnabled(false);
    EXPECT_EQ(animator->layers[0].weight, 0);
    blinker->SetEnabled(true);
    // A new cycle blinks at once.
    ExpectFrames(Frames(4), {0, 0, 0, 0.5F});
}

// An animator that loses the blinker's layer keeps the rest as they are, its last layer too.
TEST_F(Blinking, LeavesAloneTheLayersOfAnAnimatorThatLostItsOwn)
{
    const Ref<AutoBlinker> blinker =
        Character({{"Base", "idle"}, {"eyes", "blinking"}}, Value::Map{{"m_defaultStyle", FixedStyle()}});
    ASSERT_EQ(blinker->attachedLayer(), 1);
    RunFrames();
    animator->layers = {animator->layers.front()};
    animator->layers.front().weight = 0.25F;
    RunFrames(3);
    blinker->SetEnabled(false);
    blinker->SetEnabled(true);
    RunFrames();
    ASSERT_EQ(animator->layers.size(), 1U);
    EXPECT_EQ(animator->layers.front().weight, 0.25F);
}

TEST_F(Blinking, ANamedStyleIsChosenWithoutRegardToCase)
{
    Value slow = FixedStyle("Slow");
    slow.Set("closeDuration", Value::List{Value(0.2), Value(0.2)});
    const Ref<AutoBlinker> blinker = Character(
        {{"eyes", "blinking"}}, Value::Map{{"m_defaultStyle", FixedStyle()}, {"m_extraStyles", Value::List{slow}}});
    blinker->SetStyleName("slow");
    ExpectFrames(Frames(5), {0, 0, 0, 0.25F, 0.5F});
    blinker->SetStyleName("");
    EXPECT_EQ(blinker->styleName(), "slow") << "an empty name keeps the style";
    blinker->SetStyleName("none such");
    // An unknown name falls back to the default, in mid-phase.
    ExpectFrames(Frames(3), {0.75F, 1, 1});
}

TEST_F(Blinking, EachPhaseTakesItsOwnTimeAndEasing)
{
    // Open for 0.1 s, closing linearly over 0.125 s, shut for no time, opening over 0.2 s as the square of what is
    // left; each frame 0.05 s.
    Value style = FixedStyle();
    style.Set("openPauseDuration", Value::List{Value(0.1), Value(0.1)});
    style.Set("closeDuration", Value::List{Value(0.125), Value(0.125)});
    style.Set("openDuration", Value::List{Value(0.2), Value(0.2)});
    style.Set("openEasingType", "EaseInQuad");
    Character({{"eyes", "blinking"}}, Value::Map{{"m_defaultStyle", style}});
    EXPECT_EQ(animator->layers[0].weight, 0) << "the layer fades in from nothing";
    ExpectFrames(Frames(15), {0, 0, 0, 0.4F, 1, 1, 1, 0.5625F, 0.25F, 0.0625F, 0, 0, 0, 0, 0.4F});
    EXPECT_EQ(animator->layers[0].weight, 1) << "and stops at full";
}

} // namespace
} // namespace OrvenKit::Modules::FacialSystem

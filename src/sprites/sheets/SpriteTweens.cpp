/*
 * Advances the tweens that sit on sprites and writes their current values into the sprite's colour
 * or scale. The three systems share one scheme: skip a tween that has ended, compute the value
 * from currentTime, and close the cycle once the duration is reached. They differ in whether time
 * moves before or after the value is taken. EaseCurve gives the shape between the two ends.
 */
#include "sprites/sheets/SpriteTweens.h"

#include "engine/animation/EaseShapes.h"
#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntityWorld.h"

namespace SSR {

namespace {

constexpr int32_t kEndless = -1;

bool IsActive(const auto& tween)
{
    return tween.times == kEndless || tween.currentTimes < tween.times;
}

void EndCycle(auto& tween)
{
    // Time past the end is dropped: a cycle of 0.5 s that reached 0.52 restarts at 0, not at 0.02.
    // An endless tween is not counted, so its counter cannot overflow.
    tween.currentTime = 0;
    tween.currentTimes += tween.times != kEndless;
}

auto ValueNow(const auto& tween)
{
    // A duration of 0 avoids the division and gives `to` at once.
    return EaseBetween(tween.easeType, tween.from, tween.to,
                       tween.duration > 0 ? tween.currentTime / tween.duration : 1);
}

} // namespace

// The table follows the order of EaseType, which starts at 1, so a new curve needs its entry at
// the same place in both.
float EaseCurve(EaseType type, float t)
{
    using namespace EaseShapes;
    // clang-format off
    static constexpr std::array<Function, 31> kCurves = {
        Power<1>,
        Power<2>, Out<Power<2>>, InOut<Power<2>>,
        Power<4>, Out<Power<4>>, InOut<Power<4>>,
        Power<5>, Out<Power<5>>, InOut<Power<5>>,
        Power<3>, Out<Power<3>>, InOut<Power<3>>,
        Expo, Out<Expo>, InOut<Expo>,
        Circ, Out<Circ>, InOut<Circ>,
        Sine, Out<Sine>, SineInOut,
        Elastic, Out<Elastic>, InOut<Elastic>,
        Out<BounceOut>, BounceOut, InOut<Out<BounceOut>>,
        Back, Out<Back>, InOut<DeepBack>,
    };
    // clang-format on
    const size_t index = static_cast<size_t>(type) - 1;
    // An unset type of 0 wraps to the largest size_t in the subtraction and fails this test like
    // any other unknown value.
    return index < kCurves.size() ? kCurves[index](t) : 0;
}

void TweenColorSystem::OnUpdate()
{
    world().Query<>().ForEach([dt = deltaTime()](TweenColorData& tween, SpriteSheetColor& tint) {
        if (!IsActive(tween)) {
            return;
        }
        tint.color = ValueNow(tween);
        if (tween.currentTime >= tween.duration) {
            EndCycle(tween);
        } else {
            tween.currentTime += dt;
        }
    });
}

void SpriteTweenScaleSystem::OnUpdate()
{
    world().Query<>().ParallelForEach([dt = deltaTime()](TweenScale& tween, SpriteSheetScale& scale) {
        if (!IsActive(tween)) {
            return;
        }
        tween.currentTime += dt;
        const Vector2 size = ValueNow(tween);
        // The sign of x holds the facing: a sprite at -1 with a size of 1.2 gets -1.2.
        scale.value.x = scale.value.x < 0 ? -size.x : size.x;
        scale.value.y = size.y;
        if (tween.currentTime >= tween.duration) {
            EndCycle(tween);
        }
    });
}

void SpriteTweenDistanceWithShadowSystem::OnUpdate()
{
    world().Query<>().ParallelForEach([dt = deltaTime()](TweenDistanceWithShadow& tween, SpriteSheetScale& scale) {
        // While w is negative the clock stands still too, so the tween later resumes where it was.
        if (scale.value.w < 0 || !IsActive(tween)) {
            return;
        }
        tween.currentTime += dt;
        scale.value.w = ValueNow(tween);
        if (tween.currentTime >= tween.duration) {
            EndCycle(tween);
            tween.from = tween.pingPong ? tween.to : tween.from;
        }
    });
}

} // namespace SSR

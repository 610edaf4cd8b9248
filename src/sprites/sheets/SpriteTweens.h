#pragma once

#include "engine/entities/EntitySystem.h"
#include "sprites/sheets/SpriteComponents.h"

namespace SSR {

// clang-format off
enum class EaseType : int32_t {
    Linear = 1,
    QuadraticIn, QuadraticOut, QuadraticInOut,
    QuarticIn, QuarticOut, QuarticInOut,
    QuinticIn, QuinticOut, QuinticInOut,
    CubicIn, CubicOut, CubicInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    CircularIn, CircularOut, CircularInOut,
    SinusoidalIn, SinusoidalOut, SinusoidalInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
    BackIn, BackOut, BackInOut
};
// clang-format on

/// The curve's value for a `t` between 0 and 1; 0 for an unknown curve.
float EaseCurve(EaseType type, float t);

template <class T>
T EaseBetween(EaseType type, T from, T to, float t)
{
    if (t <= 0 || t >= 1) {
        return t <= 0 ? from : to;
    }
    return from + (to - from) * EaseCurve(type, t);
}

// A tween runs `times` cycles of `duration` seconds, or for ever when that is -1. When it has ended it stays on its
// entity without effect. `back` is for the caller, to remember a resting value.

/// Moves SpriteSheetColor. It shows the time before the frame, so a cycle lasts one frame longer than its duration.
struct TweenColorData {
    Vector4 from;
    Vector4 to;
    float duration = 0;
    float currentTime = 0;
    int16_t times = 0;
    int16_t currentTimes = 0;
    EaseType easeType{};
};

/// Moves the size, and keeps the facing.
struct TweenScale {
    Vector2 from;
    Vector2 to;
    Vector2 back;
    EaseType easeType{};
    float duration = 0;
    float currentTime = 0;
    int32_t times = 0;
    int32_t currentTimes = 0;
};

/// Moves the lift above the shadow, and waits while the sprite has none. With `pingPong`, later cycles stay at `to`.
struct TweenDistanceWithShadow {
    float from = 0;
    float to = 0;
    float back = 0;
    EaseType easeType{};
    float duration = 0;
    float currentTime = 0;
    int32_t times = 0;
    int32_t currentTimes = 0;
    bool pingPong = false;
};

/// For the battle's own systems.
struct TweenRatation {
    EaseType easeType{};
    float from = 0;
    float to = 0;
    float duration = 0;
    float currentTime = 0;
    int32_t times = 0;
    int32_t currentTimes = 0;
};

class TweenColorSystem final : public EntitySystem {
    void OnUpdate() override;
};

class SpriteTweenScaleSystem final : public EntitySystem {
    void OnUpdate() override;
};

class SpriteTweenDistanceWithShadowSystem final : public EntitySystem {
    void OnUpdate() override;
};

} // namespace SSR

#pragma once

#include <cstdint>

namespace Engine {

/// The time of the current frame, in seconds. All but realNow() stands still while a frame runs. Main thread only.
class Time {
public:
    /// 0 before the first frame.
    static int32_t frameCount() { return s_state.frameCount; }

    /// Scaled time. Inside a fixed step these give the step's time and length.
    static float now() { return static_cast<float>(preciseNow()); }
    static double preciseNow() { return s_state.inFixedStep ? s_state.fixedNow : s_state.now; }
    static float delta() { return s_state.inFixedStep ? s_state.fixedDelta : s_state.delta; }

    /// delta(), averaged over the last few frames.
    static float smoothDelta() { return s_state.smoothDelta; }

    /// The clock at the start of the frame, and how far it moved since the last one.
    static float unscaledNow() { return static_cast<float>(s_state.unscaledNow); }
    static float unscaledDelta() { return s_state.unscaledDelta; }

    /// The clock at this instant.
    static float realNow();

    static float scale() { return s_state.scale; }
    static void SetScale(float scale);

    /// A longer frame counts as this long in scaled time, so that a stall does not become a leap.
    static float maxDelta() { return s_state.maxDelta; }

    static float fixedDelta() { return s_state.fixedDelta; }
    static float fixedNow() { return static_cast<float>(s_state.fixedNow); }
    static bool inFixedStep() { return s_state.inFixedStep; }

    /// How far the frame lies past the last fixed step, from 0 to 1 step.
    static float fixedFraction() { return static_cast<float>(s_state.now - s_state.fixedNow) / s_state.fixedDelta; }

private:
    friend class Runtime;

    struct State {
        int32_t frameCount = 0;
        double now = 0;
        double fixedNow = 0;
        double unscaledNow = 0;
        float delta = 0;
        float smoothDelta = 0;
        float unscaledDelta = 0;
        float scale = 1;
        float maxDelta = 1.0F / 3;
        float fixedDelta = 0.02F;
        bool inFixedStep = false;
    };

    static void Reset();
    static void BeginFrame();

    /// Enters the next fixed step if one is due; otherwise leaves the last one and returns false.
    static bool NextFixedStep();

    static State s_state;
};

} // namespace Engine

#pragma once

#include "engine/animation/Animated.h"
#include "engine/animation/ClipPlayback.h"

#include <map>

namespace Engine {

/// A way out of a state. Without a parameter it is taken when the clip has played through once.
struct AnimatorTransition {
    ENGINE_STRUCT(AnimatorTransition);

    std::string to;

    /// Taken while this parameter lies from `least` to `most`: by default, while it is true or triggered.
    std::string parameter;
    float least = 1;
    float most = 1;
};

struct AnimatorState {
    ENGINE_STRUCT(AnimatorState);

    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;

    /// If given, this parameter is the normalised time, which then does not move by itself.
    std::string timeParameter;
    std::vector<AnimatorTransition> transitions;
};

/// Starts in its first state. Later layers pose the object over earlier ones, unless their weight is 0.
struct AnimatorLayer {
    ENGINE_STRUCT(AnimatorLayer);

    std::string name;
    float weight = 1;
    std::vector<AnimatorState> states;
};

/// A state machine of clips, steered by name or by parameters. States cut from one to the next, as befits sprites. It
/// starts over each time it is enabled.
class Animator : public Animated {
    ENGINE_TYPE(Animator, Animated);

public:
    /// Enters a state, in the given layer or else in the first that has it. False when there is no such state.
    bool Play(std::string_view state, std::optional<int32_t> layer = {}, float normalizedTime = 0);

    /// Throws for a layer that does not exist or is empty, as does the next.
    const AnimatorState& CurrentState(int32_t layer = 0);
    ClipPlayback& CurrentPlayback(int32_t layer = 0);

    /// Truths and integers are numbers too. A parameter that was never set is 0.
    float Parameter(std::string_view name) const;

    /// Sets a parameter to 1 until a transition takes it.
    void Trigger(std::string_view name);

    /// The number that stands for a parameter's name, for a caller that sets it every frame. Never 0.
    static int32_t ParameterId(std::string_view name);
    void SetFloat(std::string_view name, float value) { SetFloat(ParameterId(name), value); }
    void SetFloat(int32_t id, float value);

    void Advance(float seconds) override;
    /// Finds the clips' targets again, as after parts of the object were replaced. Every layer starts over.
    void Rebind() { m_running.clear(); }
    /// Finds the clips' targets now, where its first step would: for an object copied ahead of its use.
    void Bind() { running(); }

    /// Only the weights may change after the first use.
    std::vector<AnimatorLayer> layers;
    float speed = 1;

private:
    struct RunningLayer {
        std::vector<ClipPlayback> playbacks;
        size_t current = 0;
    };

    struct ParameterValue {
        float value = 0;
        bool isTrigger = false;
    };

    void OnDisabled() override;

    std::vector<RunningLayer>& running();
    ParameterValue& Store(std::string_view name) { return m_parameters[ParameterId(name)]; }
    bool Takes(const AnimatorTransition& transition, const ClipPlayback& playback);
    void AdvanceLayer(int32_t layer, float seconds);

    std::vector<RunningLayer> m_running;
    /// By the id of their names.
    std::map<int32_t, ParameterValue> m_parameters;
};

} // namespace Engine

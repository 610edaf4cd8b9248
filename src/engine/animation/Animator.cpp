/*
 * Runs one state machine per layer, with a ClipPlayback for each state that running() builds on
 * first use. Advance goes through the layers in order; each first tries the transitions of its
 * current state, then moves or places the clip it ends up in. Parameters are shared by all layers
 * and kept under a hash of their name, so a trigger taken by an earlier layer is gone for later
 * ones.
 */
#include "engine/animation/Animator.h"

#include "engine/core/types/Register.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(AnimatorTransition)
{
    type.Field("to", &AnimatorTransition::to);
    type.Field("parameter", &AnimatorTransition::parameter);
    type.Field("least", &AnimatorTransition::least);
    type.Field("most", &AnimatorTransition::most);
}

ENGINE_REGISTER(AnimatorState)
{
    type.Field("name", &AnimatorState::name);
    // A state without a clip acts as one second of nothing, so a transition without a parameter
    // leaves it after a second at normal speed.
    type.Field("clip", &AnimatorState::clip).Optional();
    type.Field("speed", &AnimatorState::speed);
    type.Field("timeParameter", &AnimatorState::timeParameter);
    type.Field("transitions", &AnimatorState::transitions);
}

ENGINE_REGISTER(AnimatorLayer)
{
    type.Field("name", &AnimatorLayer::name);
    type.Field("weight", &AnimatorLayer::weight);
    type.Field("states", &AnimatorLayer::states);
}

ENGINE_REGISTER(Animator)
{
    type.Field("layers", &Animator::layers);
    type.Field("speed", &Animator::speed);
}

bool Animator::Play(std::string_view state, std::optional<int32_t> layer, float normalizedTime)
{
    for (int32_t index = 0; index < std::ssize(layers); ++index) {
        const std::vector<AnimatorState>& states = layers[index].states;
        const auto found = std::ranges::find(states, state, &AnimatorState::name);
        // Without a layer each index equals itself, so the first layer that has the state is
        // taken.
        if (found != states.end() && layer.value_or(index) == index) {
            running().at(index).current = found - states.begin();
            ClipPlayback& playback = CurrentPlayback(index);
            // A normalised time of 0.5 in a clip of 2 seconds starts at 1 second. Playing the
            // current state again also restarts it.
            playback.SetTime(normalizedTime * playback.length());
            return true;
        }
    }
    return false;
}

const AnimatorState& Animator::CurrentState(int32_t layer)
{
    return layers.at(layer).states.at(running().at(layer).current);
}

ClipPlayback& Animator::CurrentPlayback(int32_t layer)
{
    RunningLayer& state = running().at(layer);
    return state.playbacks.at(state.current);
}

float Animator::Parameter(std::string_view name) const
{
    const auto found = m_parameters.find(ParameterId(name));
    return found != m_parameters.end() ? found->second.value : 0;
}

int32_t Animator::ParameterId(std::string_view name)
{
    // 32-bit FNV-1a.
    uint32_t hash = 2166136261U;
    for (const char character : name) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        hash = (hash ^ static_cast<uint8_t>(character)) * 16777619U;
    }
    return hash == 0 ? 1 : static_cast<int32_t>(hash);
}

void Animator::SetFloat(int32_t id, float value)
{
    // This also clears the trigger mark, so the value stays until it is set again or the animator
    // is disabled.
    m_parameters[id] = {value, false};
}

void Animator::Trigger(std::string_view name)
{
    Store(name) = {1, true};
}

void Animator::Advance(float seconds)
{
    // Events sent by one layer may destroy this component, hence the test before each. The weight
    // is only a switch: 0.3 poses as fully as 1.
    for (int32_t layer = 0; layer < std::ssize(layers) && isAlive(); ++layer) {
        if (layers[layer].weight > 0 && !layers[layer].states.empty()) {
            AdvanceLayer(layer, seconds * speed);
        }
    }
}

void Animator::OnDisabled()
{
    // The playbacks are rewound, not dropped, so enabling again need not find the targets anew.
    m_parameters.clear();
    for (RunningLayer& layer : m_running) {
        layer.current = 0;
        for (ClipPlayback& playback : layer.playbacks) {
            playback.SetTime(0);
        }
    }
}

std::vector<Animator::RunningLayer>& Animator::running()
{
    // Only layers not built yet are added, which makes repeated calls cheap. The clip and speed of
    // each state are copied now, so later changes to them have no effect until Rebind.
    for (size_t index = m_running.size(); index < layers.size(); ++index) {
        RunningLayer& layer = m_running.emplace_back();
        for (const AnimatorState& state : layers[index].states) {
            layer.playbacks.emplace_back(state.clip, sceneObject()).speed = state.speed;
        }
    }
    return m_running;
}

bool Animator::Takes(const AnimatorTransition& transition, const ClipPlayback& playback)
{
    if (transition.parameter.empty()) {
        return playback.normalizedTime() >= 1;
    }
    ParameterValue& parameter = Store(transition.parameter);
    const bool holds = parameter.value >= transition.least && parameter.value <= transition.most;
    if (holds && parameter.isTrigger) {
        // Used up as soon as it matches, so one trigger cannot carry the layer through two
        // transitions.
        parameter = {};
    }
    return holds;
}

void Animator::AdvanceLayer(int32_t layer, float seconds)
{
    for (const AnimatorTransition& transition : CurrentState(layer).transitions) {
        // The first transition that succeeds ends the loop. Going on would test the old state's
        // transitions against the new state's clip.
        if (Takes(transition, CurrentPlayback(layer)) && Play(transition.to, layer)) {
            break;
        }
    }
    ClipPlayback& playback = CurrentPlayback(layer);
    // Here the parameter sets the place: 0.25 in a clip of 2 seconds shows 0.5 seconds. Since only
    // ClipPlayback::Advance sends events, such a state sends none.
    if (const std::string& parameter = CurrentState(layer).timeParameter; !parameter.empty()) {
        playback.SetTime(Parameter(parameter) * playback.length());
        playback.Sample();
    } else {
        playback.Advance(seconds);
    }
}

} // namespace Engine

/*
 * Runs a repeating blink cycle by writing one float parameter of an animator and fading in the
 * layer it was attached to. OnCreate has to find that layer first, since without its index
 * OnEnabled and OnFrame switch the component off. After that OnFrame counts m_stateTime down and
 * steps through open pause, close, closed pause and open, drawing a new duration at each change.
 * The timings come from the style last looked up by name, which CurrentStyle reads again each
 * frame.
 */
#include "kit/core/facial/AutoBlinker.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace OrvenKit::Modules::FacialSystem {

using Engine::Animator;
using Engine::Vector2;

ENGINE_REGISTER(AutoBlinker::Style)
{
    type.Field("name", &Style::name);
    type.Field("openPauseDuration", &Style::openPauseDuration);
    type.Field("closeDuration", &Style::closeDuration);
    type.Field("closeEasingType", &Style::closeEasingType);
    type.Field("closePauseDuration", &Style::closePauseDuration);
    type.Field("openDuration", &Style::openDuration);
    type.Field("openEasingType", &Style::openEasingType);
}

ENGINE_REGISTER(AutoBlinker)
{
    type.Field("m_animator", &AutoBlinker::m_animator).Optional();
    type.Field("m_machineLayerName", &AutoBlinker::m_machineLayerName);
    type.Field("m_stateName", &AutoBlinker::m_stateName);
    type.Field("m_styleName", &AutoBlinker::m_styleName);
    type.Field("m_defaultStyle", &AutoBlinker::m_defaultStyle);
    type.Field("m_extraStyles", &AutoBlinker::m_extraStyles);
    // Setting the style through this property runs SetStyleName and so repeats the lookup, which a
    // plain write to m_styleName does not.
    type.Property("styleName", &AutoBlinker::styleName, &AutoBlinker::SetStyleName);
}

namespace {

float Draw(Vector2 bounds)
{
    return Engine::Random::Cosmetic().Range(bounds.x, bounds.y);
}

/// From 0 to 1 at the progress, clamped; no easing counts as linear.
float Eased(Easing::Type type, float progress)
{
    const Easing::Type used = type == Easing::Type::None ? Easing::Type::Linear : type;
    // The outer clamp matters for curves that overshoot: a result of 1.1 is returned as 1.
    return std::clamp(Easing::Get(used)(0, 1, std::clamp(progress, 0.0F, 1.0F)), 0.0F, 1.0F);
}

} // namespace

void AutoBlinker::SetStyleName(std::string_view name)
{
    if (name.empty() || name == m_styleName) {
        return;
    }
    m_styleName = name;
    SelectStyle();
}

void AutoBlinker::OnCreate()
{
    if (!m_animator) {
        m_animator = sceneObject()->GetComponent<Animator>();
    }
    if (m_animator) {
        const std::string_view layerName =
            m_machineLayerName.empty() ? DefaultStateMachineLayerName : m_machineLayerName;
        const std::string_view stateName = m_stateName.empty() ? DefaultStateName : m_stateName;
        for (int32_t index = 0; index < std::ssize(m_animator->layers); ++index) {
            Engine::AnimatorLayer& layer = m_animator->layers[index];
            // The check for empty states comes before CurrentState, so a layer without states is
            // not asked for one. The layer name ignores case, the state name must match exactly,
            // and the first layer that passes is taken.
            if (!Engine::Text::EqualsIgnoreCase(layer.name, layerName) || layer.states.empty() ||
                m_animator->CurrentState(index).name != stateName) {
                continue;
            }
            layer.weight = 1;
            m_attachLayer = index;
            SelectStyle();
            return;
        }
    }
    SetEnabled(false);
}

void AutoBlinker::OnEnabled()
{
    m_state = State::None;
    m_stateTime = 0;
    m_stateDuration = 0;
    if (m_attachLayer < 0) {
        SetEnabled(false);
        return;
    }
    if (m_parameterId == 0) {
        m_parameterId = Animator::ParameterId(DefaultParameterName);
    }
    if (isAttached()) {
        // The weight that OnCreate set to 1 drops to 0 here, so that OnFrame can fade it in: at 2
        // a second, full weight takes half a second.
        m_layerWeight = 0;
        m_animator->layers[m_attachLayer].weight = 0;
        Show(0);
    }
}

void AutoBlinker::OnDisabled()
{
    if (isAttached()) {
        m_animator->layers[m_attachLayer].weight = 0;
    }
}

void AutoBlinker::OnFrame()
{
    if (m_attachLayer < 0) {
        SetEnabled(false);
        return;
    }
    const float dt = Engine::Time::delta();
    if (m_layerWeight < 1 && isAttached()) {
        m_layerWeight = std::min(m_layerWeight + DefaultLayerWeightFadeSpeed * dt, 1.0F);
        m_animator->layers[m_attachLayer].weight = m_layerWeight;
    }
    const Style& style = CurrentStyle();
    switch (m_state) {
    case State::None:
        // Starting from zero leaves no time to count down, so the first close begins on the next
        // frame instead of after a whole pause.
        Enter(State::OpenPause, style.openPauseDuration, true);
        Show(0);
        break;
    case State::OpenPause:
        m_stateTime -= dt;
        if (m_stateTime <= 0) {
            Enter(State::Close, style.closeDuration);
        }
        break;
    case State::Close:
        // A duration of zero or less skips the curve and with it the division. With 0.08 drawn and
        // frames of 0.03, progress runs 0, 0.375, 0.75; then the time falls to -0.01 and Show(1)
        // replaces the last value in the same frame.
        if (m_stateDuration > 0) {
            Show(Eased(style.closeEasingType, 1 - m_stateTime / m_stateDuration));
        }
        m_stateTime -= dt;
        if (m_stateTime < 0) {
            Enter(State::ClosePause, style.closePauseDuration);
            Show(1);
        }
        break;
    case State::ClosePause:
        m_stateTime -= dt;
        if (m_stateTime <= 0) {
            Enter(State::Open, style.openDuration);
            Show(1);
        }
        break;
    case State::Open:
        // Here the ratio is not subtracted from 1, so it falls from 1 to 0 and the curve is run
        // backwards.
        if (m_stateDuration > 0) {
            Show(Eased(style.openEasingType, m_stateTime / m_stateDuration));
        }
        m_stateTime -= dt;
        if (m_stateTime < 0) {
            Enter(State::OpenPause, style.openPauseDuration);
            Show(0);
        }
        break;
    }
}

void AutoBlinker::SelectStyle()
{
    // With no name or no match the index stays -1, for which CurrentStyle returns the default
    // style.
    m_styleIndex = -1;
    if (m_styleName.empty()) {
        return;
    }
    const auto found = std::ranges::find_if(
        m_extraStyles, [&](const Style& style) { return Engine::Text::EqualsIgnoreCase(style.name, m_styleName); });
    if (found != m_extraStyles.end()) {
        m_styleIndex = static_cast<int32_t>(found - m_extraStyles.begin());
    }
}

const AutoBlinker::Style& AutoBlinker::CurrentStyle() const
{
    return m_styleIndex >= 0 && m_styleIndex < std::ssize(m_extraStyles) ? m_extraStyles[m_styleIndex] : m_defaultStyle;
}

void AutoBlinker::Show(float closed)
{
    if (m_animator) {
        m_animator->SetFloat(m_parameterId, closed);
    }
}

void AutoBlinker::Enter(State state, Vector2 duration, bool fromZero)
{
    m_state = state;
    // The length is fixed on entry, so a style change in mid-state alters the easing at once but
    // the durations only from the next state on.
    m_stateDuration = Draw(duration);
    m_stateTime = fromZero ? 0 : m_stateDuration;
}

bool AutoBlinker::isAttached() const
{
    return m_animator && m_attachLayer >= 0 && m_attachLayer < std::ssize(m_animator->layers);
}

} // namespace OrvenKit::Modules::FacialSystem

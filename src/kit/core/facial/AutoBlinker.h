#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/math/Easing.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
}

namespace OrvenKit::Modules::FacialSystem {

/// Makes a character blink: it drives the float parameter "blinker" of one layer of the character's animator (by
/// default "eyes", in its state "blinking") from 0, open, to 1, closed, and back, with random pauses between. Without
/// such a layer it switches itself off for good.
class AutoBlinker final : public Engine::Behaviour {
    ENGINE_TYPE(AutoBlinker, Behaviour);

public:
    static constexpr std::string_view DefaultStateMachineLayerName = "eyes";
    static constexpr std::string_view DefaultStateName = "blinking";
    static constexpr std::string_view DefaultParameterName = "blinker";
    /// Layer weight a second.
    static constexpr float DefaultLayerWeightFadeSpeed = 2.0F;

    /// The timings of a blink, each duration drawn between its two bounds (in seconds).
    struct Style {
        ENGINE_STRUCT(Style);

        std::string name;
        Engine::Vector2 openPauseDuration{1.5F, 2.0F};
        Engine::Vector2 closeDuration{0.05F, 0.1F};
        Easing::Type closeEasingType = Easing::Type::EaseOutCubic;
        /// A pause drawn at or below 0 ends at the next frame.
        Engine::Vector2 closePauseDuration{-0.6F, 0.3F};
        Engine::Vector2 openDuration{0.1F, 0.2F};
        Easing::Type openEasingType = Easing::Type::EaseInCubic;
    };

    enum class State : int32_t { None, OpenPause, Close, ClosePause, Open };

    /// Never null.
    const std::string& styleName() const { return m_styleName; }
    /// An empty name, or the current one, changes nothing.
    void SetStyleName(std::string_view name);
    /// Selects the style again, after the list of styles has changed.
    void OnStyleChanged() { SelectStyle(); }

    State state() const { return m_state; }
    int32_t attachedLayer() const { return m_attachLayer; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void SelectStyle();
    const Style& CurrentStyle() const;
    /// Writes the parameter.
    void Show(float closed);
    void Enter(State state, Engine::Vector2 duration, bool fromZero = false);
    bool isAttached() const;

    Engine::Ref<Engine::Animator> m_animator;
    std::string m_machineLayerName;
    std::string m_stateName;
    std::string m_styleName;
    Style m_defaultStyle;
    std::vector<Style> m_extraStyles;

    int32_t m_attachLayer = -1;
    int32_t m_styleIndex = -1;
    float m_layerWeight = 0;
    State m_state = State::None;
    float m_stateTime = 0;
    float m_stateDuration = 0;
    int32_t m_parameterId = 0;
};

ENGINE_ENUM(AutoBlinker::State, None, OpenPause, Close, ClosePause, Open);

} // namespace OrvenKit::Modules::FacialSystem

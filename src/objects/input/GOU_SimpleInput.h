#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"

#include <string>

namespace GOUtility {

/// What the simple key input reports. Both masks hold what is held in bits 0 to 7, what went down this frame in bits 8
/// to 15 and what came up this frame in bits 16 to 23, each byte in the flags below.
namespace SimpleInput {

enum class Direction : int32_t { None = 0, Up = 1, Down = 2, Left = 4, Right = 8, Foward = 16, Back = 32 };
enum class Button : int32_t { None = 0, A = 1, B = 2, X = 4, Y = 8 };

using EngineEvent_OnDirectionChanged = Engine::DesignerEvent<Direction>;
using EngineEvent_OnButtonChanged = Engine::DesignerEvent<Button>;

/// Bits of one part of a mask.
constexpr int32_t kHeldShift = 0;
constexpr int32_t kPressedShift = 8;
constexpr int32_t kReleasedShift = 16;

} // namespace SimpleInput

/// Reads six direction keys and two buttons each frame, and raises an event when a mask changes. Of two opposite
/// directions only the one pressed last counts as held.
class GOU_SimpleInput final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SimpleInput, Engine::Behaviour);

public:
    /// A key by its codes (letters and space by their lower-case ASCII codes; 273, 274, 275 and 276 the up, down,
    /// right and left arrows) or by the first character of `character`, in any case.
    struct Key {
        ENGINE_STRUCT(Key);

        std::string character;
        int32_t code = 0;
        int32_t code2 = 0;
        std::string webEventKey;
        std::string webEventKey2;

        bool isValid() const { return code != 0 || code2 != 0 || !character.empty(); }
        bool IsTriggered() const;
        bool IsUntriggered() const;
        bool IsPressed() const;
    };

    /// Right minus left, up minus down, forward minus back, of what is held.
    Engine::Vector3Int direction() const;
    SimpleInput::Direction directionMask() const { return m_directionMask; }
    SimpleInput::Button buttonMask() const { return m_buttonMask; }
    /// The masks in binary digits.
    std::string _directionMask() const;
    std::string _buttonMask() const;

    void ResetKeys();

    Key m_up, m_down, m_left, m_right, m_forward, m_back, m_a, m_b;
    SimpleInput::EngineEvent_OnDirectionChanged m_onDirectionChanged;
    SimpleInput::EngineEvent_OnButtonChanged m_onButtonChanged;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    bool m_rightFirst = false;
    bool m_bottomFirst = false;
    bool m_forwardFirst = false;
    SimpleInput::Direction m_directionMask = SimpleInput::Direction::None;
    SimpleInput::Button m_buttonMask = SimpleInput::Button::None;
};

/// Prints the bits of each mask that it is given, for wiring up the input in a scene.
class GOU_SimpleInputListener : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SimpleInputListener, Engine::Behaviour);

public:
    virtual void OnDirectionChanged(SimpleInput::Direction directionMask);
    virtual void OnButtonChanged(SimpleInput::Button buttonMask);

    bool m_debugLog = false;
};

} // namespace GOUtility

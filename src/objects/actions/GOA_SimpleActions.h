#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"

#include <string>

namespace GOUtility {

/// Runs what designers bound to it when invoked.
class GOA_SimpleAction final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_SimpleAction, Engine::Behaviour);

public:
    void Invoke();

    Engine::DesignerEvent<> m_targetMethod;
};

/// Runs one of two bound events, by whether a text matches its value. An empty text, or an empty value, always runs the
/// first. The numbered kinds are the same, so that one object can carry several.
class GOA_StringCompareCall : public Engine::Behaviour {
    ENGINE_TYPE(GOA_StringCompareCall, Engine::Behaviour);

public:
    void Call(std::string value);

    std::string m_value;
    bool m_ignoreCase = true;
    /// Runs the first event when the texts differ instead.
    bool m_reverse = false;
    Engine::DesignerEvent<> m_targetMethod;
    Engine::DesignerEvent<> m_else;

private:
    bool ApplyReverse(bool value) const { return value != m_reverse; }
};

class GOA_StringCompareCall2 final : public GOA_StringCompareCall {
    ENGINE_TYPE(GOA_StringCompareCall2, GOA_StringCompareCall);
};

class GOA_StringCompareCall3 final : public GOA_StringCompareCall {
    ENGINE_TYPE(GOA_StringCompareCall3, GOA_StringCompareCall);
};

class GOA_StringCompareCall4 final : public GOA_StringCompareCall {
    ENGINE_TYPE(GOA_StringCompareCall4, GOA_StringCompareCall);
};

/// Lets an animation event run the simple actions of the objects tagged "AnimEvent_Receiver" with the event's flags:
/// one flag, or several parted by '|', of which any will do.
class GOA_AnimEventSender final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_AnimEventSender, Engine::Behaviour);

public:
    static constexpr std::string_view kReceiverTag = "AnimEvent_Receiver";

    void AnimEvent_Broadcast(std::string flag);
};

} // namespace GOUtility

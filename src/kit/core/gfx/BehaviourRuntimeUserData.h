#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/values/AnyObject.h"

namespace OrvenKit {

/// Holds one object of any kind for the scene object that it sits on, set by code while the game runs; a template
/// does not carry it.
class BehaviourRuntimeUserData final : public Engine::Behaviour {
    ENGINE_TYPE(BehaviourRuntimeUserData, Engine::Behaviour);

public:
    const AnyObject& UserData() const { return m_userData; }
    void SetUserData(AnyObject userData) { m_userData = std::move(userData); }

private:
    AnyObject m_userData;
};

} // namespace OrvenKit

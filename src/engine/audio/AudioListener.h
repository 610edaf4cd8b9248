#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

/// The place from which spatial sounds are heard. Of several, the one enabled last counts; without any, every sound is
/// heard as if it were not spatial.
class AudioListener final : public Behaviour {
    ENGINE_TYPE(AudioListener, Behaviour);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace Engine

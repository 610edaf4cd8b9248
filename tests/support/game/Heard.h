#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <set>
#include <string>

namespace OrvenKit {
class UniSoundSystem;
} // namespace OrvenKit

namespace Testing {

/// The sounds that start while it lives, by name, but for the controls' own clicks, which every tap plays.
class Heard {
public:
    Heard();
    ~Heard();

    std::multiset<std::string> Take();

private:
    Engine::Ref<OrvenKit::UniSoundSystem> m_sounds;
    std::multiset<std::string> m_started;
    Engine::Subscription m_heard;
};

} // namespace Testing

#pragma once

#include "engine/scene/Component.h"

namespace GOUtility {

/// Points at another component, for inspection; the clock manager puts one beside each of its clocks.
class GOU_ComponentShortcut final : public Engine::Component {
    ENGINE_TYPE(GOU_ComponentShortcut, Engine::Component);

public:
    Engine::Ref<Engine::Component> m_component;
    /// Whether the component may be edited through the shortcut.
    bool m_editable = true;
};

} // namespace GOUtility

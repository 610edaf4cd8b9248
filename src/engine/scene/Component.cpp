/*
 * Turns the flags of a component into callbacks. Changes of the enabled flag or of the object's
 * state end in Refresh, which compares what should run with m_isRunning and makes the callbacks
 * that close the gap. Dismantle goes through Teardown, whose own Refresh puts OnDisabled ahead of
 * OnTeardown, and then takes the component off its object and retires it.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(Component)
{
    type.Field("enabled", &Component::m_enabled);
}

const std::string& Component::name() const
{
    return m_object ? m_object->name() : Object::name();
}

void Component::SetName(std::string_view name)
{
    sceneObject()->SetName(name);
}

void Component::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Refresh();
}

void Component::Refresh()
{
    const auto isActive = [this] { return m_object && m_object->activeInHierarchy() && !isDying(); };
    if (!m_isAwake && isActive()) {
        m_isAwake = true;
        m_isWaking = true;
        Guard([this] { OnCreate(); });
        m_isWaking = false;
    }
    // m_isWaking holds back OnEnabled when OnCreate itself leads to another Refresh; the outer
    // call reads the flags again here, once OnCreate has returned.
    const bool shouldRun = m_isAwake && !m_isWaking && m_enabled && isActive();
    if (shouldRun != m_isRunning) {
        // Stored before the callbacks, so that a Refresh made inside them sees no difference and
        // does not repeat them.
        m_isRunning = shouldRun;
        SceneChanges::Note();
        RunningChanged();
        Guard([&] { shouldRun ? OnEnabled() : OnDisabled(); });
    }
    if (!isActive()) {
        Suspend();
    }
}

void Component::Teardown()
{
    m_isDying = true;
    Refresh();
    // OnDisabled may have destroyed this component during the Refresh above, so the exchange lets
    // one call through to OnTeardown.
    if (std::exchange(m_isTornDown, true)) {
        return;
    }
    TearingDown();
    if (m_isAwake) {
        Guard([this] { OnTeardown(); });
    }
}

void Component::Dismantle()
{
    if (m_object && transform() == Ref(this)) {
        Log::Error("The transform of '" + name() + "' cannot be destroyed without its object");
        return;
    }
    Teardown();
    if (m_object) {
        std::erase(m_object->m_components, this);
        SceneChanges::Note();
    }
    Objects::Retire(*this);
}

Ref<Object> Component::MakeClone()
{
    return m_object->CloneFor(*this, nullptr, KeepWorld::Yes);
}

} // namespace Engine

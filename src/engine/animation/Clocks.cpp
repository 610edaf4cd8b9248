/*
 * Scales the engine's frame and fixed deltas by a factor worked out anew at each reading, so a
 * pause or a changed scale anywhere up a parent chain takes effect at the next one. Keyed clocks
 * share one service map, which Require and OnCreate fill and Find reads. A Timeline stores no
 * clock but looks its source up at each call.
 */
#include "engine/animation/Clocks.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"

namespace Engine {

namespace {

struct NamedClocks {
    std::map<std::string, Ref<NamedClock>, std::less<>> byKey;
};

} // namespace

ENGINE_REGISTER(LocalClock)
{
    type.Field("localTimeScale", &LocalClock::localTimeScale);
    type.Field("paused", &LocalClock::paused);
    type.Field("parentKey", &LocalClock::m_parentKey);
}

ENGINE_REGISTER(NamedClock)
{
    type.Field("key", &NamedClock::m_key);
}

ENGINE_REGISTER(Timeline)
{
    type.Field("clockKey", &Timeline::clockKey);
}

ENGINE_REGISTER(TimelineChild) {}

float TimeSource::deltaTime() const
{
    return Time::delta() * timeScale();
}

float TimeSource::fixedDeltaTime() const
{
    return Time::fixedDelta() * timeScale();
}

void TimeSource::OnFrame()
{
    m_time += static_cast<double>(deltaTime());
}

float LocalClock::timeScale() const
{
    // A scale of 0.5 under a parent at 0.5 gives 0.25.
    return paused ? 0 : localTimeScale * (m_parent ? m_parent->timeScale() : 1);
}

void LocalClock::SetParent(Ref<LocalClock> parent)
{
    // Runs before anything is stored, so a throw leaves the old parent in place. timeScale()
    // recurses up this chain and needs it to end.
    for (Ref<LocalClock> above = parent; above; above = above->m_parent) {
        if (above == this) {
            throw std::invalid_argument("The clock of '" + name() + "' cannot follow itself");
        }
    }
    m_parent = parent;
}

void LocalClock::OnCreate()
{
    if (!m_parentKey.empty()) {
        SetParent(NamedClock::Find(m_parentKey));
    }
}

Ref<NamedClock> NamedClock::Find(std::string_view key)
{
    const auto& clocks = Service<NamedClocks>().byKey;
    const auto found = clocks.find(key);
    return found != clocks.end() ? found->second : nullptr;
}

Ref<NamedClock> NamedClock::Require(std::string_view key, Ref<SceneObject> host)
{
    // A reference into the map, so the assignment below also registers the new clock under its
    // key.
    Ref<NamedClock>& clock = Service<NamedClocks>().byKey[std::string(key)];
    if (!clock) {
        clock = host->AddComponent<NamedClock>();
        clock->m_key = key;
    }
    return clock;
}

void NamedClock::OnCreate()
{
    if (!m_key.empty()) {
        // A later clock with the same key takes the entry over.
        Service<NamedClocks>().byKey[m_key] = this;
    }
    LocalClock::OnCreate();
}

float Timeline::timeScale() const
{
    const Ref<LocalClock> source = clock();
    return source ? source->timeScale() : 1;
}

Ref<LocalClock> Timeline::clock() const
{
    return clockKey.empty() ? GetComponent<LocalClock>() : Ref<LocalClock>(NamedClock::Find(clockKey));
}

} // namespace Engine

#include "kit/core/services/TimelineWrapper.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"

namespace OrvenKit {

TimelineWrapper::TimelineWrapper(Ref<SceneObject> object)
    : m_timeline(object->GetComponent<Timeline>()),
      m_timelineChild(m_timeline ? nullptr : object->GetComponent<TimelineChild>())
{}

float TimelineWrapper::time() const
{
    const Ref<Timeline> source = timeline();
    return source ? source->time() : Time::now();
}

float TimelineWrapper::timeScale() const
{
    const Ref<Timeline> source = timeline();
    return source ? source->timeScale() : Time::scale();
}

float TimelineWrapper::deltaTime() const
{
    const Ref<Timeline> source = timeline();
    return source ? source->deltaTime() : Time::delta();
}

float TimelineWrapper::fixedDeltaTime() const
{
    const Ref<Timeline> source = timeline();
    return source ? source->fixedDeltaTime() : Time::fixedDelta();
}

void TimelineWrapper::Reset()
{
    // A child records nothing of its own, and must not turn back the time of all who follow its parent.
    if (m_timeline) {
        m_timeline->ResetTime();
    }
}

Ref<Timeline> TimelineWrapper::timeline() const
{
    return m_timelineChild ? m_timelineChild->timeline() : m_timeline;
}

ENGINE_REGISTER(LocalClockAutoSynchronizer)
{
    type.Field("m_source", &LocalClockAutoSynchronizer::m_source).Optional();
    type.Field("m_target", &LocalClockAutoSynchronizer::m_target).Optional();
    type.Field("m_fixedUpdateSync", &LocalClockAutoSynchronizer::m_fixedUpdateSync);
    type.Method("OnDespawned", &LocalClockAutoSynchronizer::OnDespawned);
}

void LocalClockAutoSynchronizer::Bind(Ref<LocalClock> source, Ref<LocalClock> target, bool fixedSync)
{
    m_source = source;
    m_target = target;
    m_fixedUpdateSync = fixedSync;
    if (Synchronize()) {
        SetEnabled(true);
    }
}

void LocalClockAutoSynchronizer::Reset()
{
    m_source = nullptr;
    m_target = nullptr;
}

void LocalClockAutoSynchronizer::OnFrame()
{
    if (!m_fixedUpdateSync) {
        Synchronize();
    }
}

void LocalClockAutoSynchronizer::OnFixedStep()
{
    if (m_fixedUpdateSync) {
        Synchronize();
    }
}

bool LocalClockAutoSynchronizer::Synchronize()
{
    if (!m_source || !m_target || m_source == m_target) {
        Reset();
        SetEnabled(false);
        return false;
    }
    m_target->localTimeScale = m_source->timeScale();
    return true;
}

} // namespace OrvenKit

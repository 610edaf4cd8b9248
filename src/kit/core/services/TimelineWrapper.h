#pragma once

#include "engine/animation/Clocks.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/services/ITime.h"

namespace OrvenKit {

/// An object's time: that of its timeline, or of the timeline that it follows, or else the engine's. It binds once,
/// and falls back to the engine's when that component is destroyed. Small enough to keep by value.
class TimelineWrapper final : public ITime {
public:
    TimelineWrapper() = default;
    explicit TimelineWrapper(Ref<SceneObject> object);

    float time() const override;
    float timeScale() const;
    float deltaTime() const;
    float fixedDeltaTime() const;

    /// Turns the timeline's time back to zero.
    void Reset();

private:
    Ref<Timeline> timeline() const;

    Ref<Timeline> m_timeline;
    Ref<TimelineChild> m_timelineChild;
};

/// Keeps one clock's own scale at another's effective scale. It disables itself when either is gone.
class LocalClockAutoSynchronizer final : public Behaviour, public ISpawnable {
    ENGINE_TYPE(LocalClockAutoSynchronizer, Behaviour);

public:
    /// With `fixedSync` it copies at each fixed step instead of each frame.
    void Bind(Ref<LocalClock> source, Ref<LocalClock> target, bool fixedSync = false);
    void Reset();
    void OnDespawned() override { Reset(); }

private:
    void OnFrame() override;
    void OnFixedStep() override;
    bool Synchronize();

    Ref<LocalClock> m_source;
    Ref<LocalClock> m_target;
    bool m_fixedUpdateSync = false;
};

} // namespace OrvenKit

#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

/// A time of its own, which runs at a multiple of the engine's scaled time. It moves before any other behaviour's
/// frame.
class TimeSource : public Behaviour {
    ENGINE_TYPE(TimeSource, Behaviour);

public:
    static constexpr int32_t kExecutionOrder = -32000;

    virtual float timeScale() const = 0;

    /// Since it woke or was reset.
    float time() const { return static_cast<float>(m_time); }
    float deltaTime() const;
    float fixedDeltaTime() const;
    void ResetTime() { m_time = 0; }

private:
    void OnFrame() override;

    double m_time = 0;
};

/// A clock that can be slowed or paused, together with the clocks below it.
class LocalClock : public TimeSource {
    ENGINE_TYPE(LocalClock, TimeSource);

public:
    /// Its own scale times its parent's; 0 while it is paused.
    float timeScale() const override;

    Ref<LocalClock> parent() const { return m_parent; }

    /// Throws if that would make a loop.
    void SetParent(Ref<LocalClock> parent);

    float localTimeScale = 1;
    bool paused = false;

protected:
    void OnCreate() override;

private:
    Ref<LocalClock> m_parent;

    /// For templates: the NamedClock that becomes the parent when this one wakes.
    std::string m_parentKey;
};

/// A clock that anyone can find by its key.
class NamedClock : public LocalClock {
    ENGINE_TYPE(NamedClock, LocalClock);

public:
    static Ref<NamedClock> Find(std::string_view key);

    /// The clock of that key, which is added to `host` if there is none.
    static Ref<NamedClock> Require(std::string_view key, Ref<SceneObject> host);

    const std::string& key() const { return m_key; }

private:
    void OnCreate() override;

    std::string m_key;
};

/// Gives an object, and the animation below it, the time of a clock: the named one, else the LocalClock on the same
/// object, else the engine's.
class Timeline : public TimeSource {
    ENGINE_TYPE(Timeline, TimeSource);

public:
    float timeScale() const override;
    Ref<LocalClock> clock() const;

    std::string clockKey;
};

/// Marks an object as following the nearest Timeline above it.
class TimelineChild : public Component {
    ENGINE_TYPE(TimelineChild, Component);

public:
    Ref<Timeline> timeline() const { return GetComponentInParent<Timeline>(Inactive::Include); }
};

} // namespace Engine

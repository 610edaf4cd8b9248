#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class Timeline;

/// A component that is advanced in the animation phase, in the time of the nearest Timeline at or above it.
class Animated : public Component {
    ENGINE_TYPE(Animated, Component);

public:
    /// The frame loop calls it while the component runs; an owner that has disabled it may call it instead.
    virtual void Advance(float seconds) = 0;

protected:
    void OnCreate() override;

private:
    void Tick();

    Ref<Timeline> m_timeline;
    bool m_hasLookedForTimeline = false;
};

} // namespace Engine

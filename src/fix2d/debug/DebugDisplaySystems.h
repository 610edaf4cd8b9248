#pragma once

#include "engine/core/Event.h"
#include "fix2d/debug/DebugLines.h"
#include "fix2d/debug/PhysicsDebugDisplay.h"

#include <optional>

namespace Rook::Fix2D::Debugging {

/// Keeps the lines that one step records, and draws them after the main camera until the next step.
class PhysicsDebugStreamSystem final : public EntitySystem {
public:
    DebugLines& lines() { return m_lines; }

    /// The singleton as it was when the step began.
    const std::optional<PhysicsDebugDisplay>& display() const { return m_display; }

protected:
    void OnUpdate() override;
    void OnDestroy() override { m_afterCamera.reset(); }

private:
    void Draw() const;

    DebugLines m_lines;
    std::optional<PhysicsDebugDisplay> m_display;
    std::optional<Subscription> m_afterCamera;
};

/// Records one kind of lines, while there is a `PhysicsDebugDisplay`.
class DebugDisplaySystem : public EntitySystem {
protected:
    virtual void Record(const PhysicsDebugDisplay& display, DebugLines& lines) = 0;

private:
    void OnUpdate() final;
};

class DebugDisplayBroadphaseSystem final : public DebugDisplaySystem {
    void Record(const PhysicsDebugDisplay& display, DebugLines& lines) override;
};

class DebugDisplayColliderAabbSystem final : public DebugDisplaySystem {
    void Record(const PhysicsDebugDisplay& display, DebugLines& lines) override;
};

class DebugDisplayColliderSystem final : public DebugDisplaySystem {
    void Record(const PhysicsDebugDisplay& display, DebugLines& lines) override;
};

class DebugDisplayCollisionEventsSystem final : public DebugDisplaySystem {
    void Record(const PhysicsDebugDisplay& display, DebugLines& lines) override;
};

class DebugDisplayTriggerEventsSystem final : public DebugDisplaySystem {
    void Record(const PhysicsDebugDisplay& display, DebugLines& lines) override;
};

} // namespace Rook::Fix2D::Debugging

#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

/// Trails a target, and late in each frame gives the main camera its own pose and lens size. Of several, the one that
/// was enabled last decides.
class FollowCamera final : public Behaviour {
    ENGINE_TYPE(FollowCamera, Behaviour);

public:
    /// After whatever moves the target, and before what depends on the view.
    static constexpr int32_t kExecutionOrder = 50;

    Ref<Transform> follow() const { return m_follow; }
    /// The next frame cuts to a new target instead of gliding there.
    void SetFollow(Ref<Transform> target);
    /// Turns a perspective camera only: an orthographic one stays square to the ground.
    Ref<Transform> lookAt() const { return m_lookAt; }
    void SetLookAt(Ref<Transform> target) { m_lookAt = target; }

    float lensSize() const { return m_lensSize; }
    /// The camera's orthographic size.
    void SetLensSize(float size) { m_lensSize = size; }

    Vector3 offset() const { return m_offset; }
    void SetOffset(Vector3 offset) { m_offset = offset; }
    /// The seconds in which it closes all but a hundredth of the gap; 0 is rigid.
    float damping() const { return m_damping; }
    void SetDamping(float seconds) { m_damping = seconds; }

protected:
    void OnEnabled() override { m_cuts = true; }
    void OnLateFrame() override;

private:
    void Trail();

    Ref<Transform> m_follow;
    Ref<Transform> m_lookAt;
    float m_lensSize = 5;
    Vector3 m_offset{0, 0, -10};
    float m_damping = 0;
    bool m_cuts = true;
};

} // namespace Engine

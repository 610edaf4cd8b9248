/*
 * Moves its own object first and then copies that object's pose to the main camera, so the glide
 * continues even while there is no camera. Position is settled before the look rotation, which is
 * computed from it. m_cuts carries a pending jump to the next Trail.
 */
#include "engine/render/cameras/FollowCamera.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr float kGapLeftAfterDamping = 0.01f;

} // namespace

ENGINE_REGISTER(FollowCamera)
{
    type.Field("follow", &FollowCamera::m_follow).Optional();
    type.Field("lookAt", &FollowCamera::m_lookAt).Optional();
    type.Field("lensSize", &FollowCamera::m_lensSize);
    type.Field("offset", &FollowCamera::m_offset);
    type.Field("damping", &FollowCamera::m_damping);
}

void FollowCamera::SetFollow(Ref<Transform> target)
{
    m_cuts = m_cuts || target != m_follow;
    m_follow = target;
}

void FollowCamera::OnLateFrame()
{
    if (m_follow) {
        Trail();
    }
    const Ref<Camera> camera = Camera::main();
    if (!camera) {
        return;
    }
    if (m_lookAt && !camera->orthographic()) {
        transform()->SetRotation(Quaternion::LookRotation(m_lookAt->position() - transform()->position()));
    }
    camera->transform()->SetPosition(transform()->position());
    camera->transform()->SetRotation(transform()->rotation());
    camera->SetOrthographicSize(m_lensSize);
}

void FollowCamera::Trail()
{
    const bool rigid = std::exchange(m_cuts, false) || m_damping <= 0;
    // The exponent makes the glide independent of frame rate: with damping 2, one second leaves
    // 0.01^0.5 = 0.1 of the gap, whether it passes in one frame or in sixty.
    const float gapLeft = rigid ? 0 : std::pow(kGapLeftAfterDamping, Time::delta() / m_damping);
    transform()->SetPosition(Lerp(m_follow->position() + m_offset, transform()->position(), gapLeft));
}

} // namespace Engine

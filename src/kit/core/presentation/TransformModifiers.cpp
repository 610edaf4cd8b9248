/*
 * Both modifiers write a pose onto `to` and report true once it is written; neither uses the
 * context or the time step, so the lerp's share applies per call.
 */
#include "kit/core/presentation/TransformModifiers.h"

#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(TransformModifier_Lerp)
{
    type.Field("m_progress", &TransformModifier_Lerp::m_progress);
}

ENGINE_REGISTER(TransformModifier_Simple)
{
    type.Field("m_constantSource", &TransformModifier_Simple::m_constantSource).Optional();
}

bool TransformModifier_Lerp::PerformTransformModify(const void*, Ref<Transform> from, Ref<Transform> to, float)
{
    const float progress = std::clamp(m_progress, 0.0F, 1.0F);
    // Starts at `to`, so a progress of 0 leaves it alone: with x at 2 in `to`, 10 in `from` and a
    // progress of 0.25, x becomes 4.
    const Engine::Vector3 position = to->position() + (from->position() - to->position()) * progress;
    const Engine::Quaternion rotation = Engine::Slerp(to->rotation(), from->rotation(), progress);
    to->SetPosition(position);
    to->SetRotation(rotation);
    return true;
}

bool TransformModifier_Simple::PerformTransformModify(const void*, Ref<Transform>, Ref<Transform> to, float)
{
    if (!m_constantSource) {
        return false;
    }
    to->SetPosition(m_constantSource->position());
    to->SetRotation(m_constantSource->rotation());
    return true;
}

} // namespace OrvenKit

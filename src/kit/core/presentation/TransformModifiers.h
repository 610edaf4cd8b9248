#pragma once

#include "kit/core/presentation/DataPayloads.h"

namespace OrvenKit {

/// Moves the camera node part of the way toward the controller's output: all of it at 1, none at 0.
class TransformModifier_Lerp final : public TransformModifierBase {
    ENGINE_TYPE(TransformModifier_Lerp, TransformModifierBase);

public:
    bool PerformTransformModify(const void* ctx, Ref<Transform> from, Ref<Transform> to, float dt) override;

    float m_progress = 1;
};

/// Holds the camera node at a fixed pose; declines without one.
class TransformModifier_Simple final : public TransformModifierBase {
    ENGINE_TYPE(TransformModifier_Simple, TransformModifierBase);

public:
    bool PerformTransformModify(const void* ctx, Ref<Transform> from, Ref<Transform> to, float dt) override;

    Ref<Transform> m_constantSource;
};

} // namespace OrvenKit

#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace GOUtility {

/// The move of a shaken camera while it renders, for outputs that carry an offset in `value` and keep the camera's
/// own pose in `temp`; those with `value1` and `temp1` also turn. The first output is the camera of the highest depth:
/// the others get its offset re-expressed in their own frame.
namespace CameraRenderOffsets {

template <class Output>
constexpr bool kTurns = requires(Output output) {
    output.value1;
    output.temp1;
};

/// Moves the outputs of that camera by their offsets, saving their poses.
template <class Output>
void Displace(std::vector<Output>& outputs, const Engine::Ref<Engine::Transform>& target)
{
    for (size_t i = 0; i < outputs.size(); ++i) {
        Output& output = outputs[i];
        if (output.target != target) {
            continue;
        }
        // A rendering that began twice without ending must not add its offset twice.
        if (const auto saved = output.temp.template Find<Engine::Vector3>()) {
            output.target->SetPosition(*saved);
            output.temp.Reset();
        }
        Engine::Quaternion turn = Engine::Quaternion::Identity();
        if constexpr (kTurns<Output>) {
            if (const auto saved = output.temp1.template Find<Engine::Quaternion>()) {
                output.target->SetRotation(*saved);
                output.temp1.Reset();
            }
            const auto given = output.value1.template Find<Engine::Quaternion>();
            if (!given) {
                continue;
            }
            turn = *given;
        }
        const auto offset = output.value.template Find<Engine::Vector3>();
        if (!offset) {
            continue;
        }
        Engine::Vector3 move = *offset;
        if (i > 0 && outputs.front().target) {
            move = output.target->localToWorld().MultiplyVector(
                outputs.front().target->worldToLocal().MultiplyVector(move));
        }
        const Engine::Vector3 position = output.target->position();
        output.temp.Set(position);
        output.target->SetPosition(position + move);
        if constexpr (kTurns<Output>) {
            // The turn acts in the camera's own frame.
            const Engine::Quaternion rotation = output.target->rotation();
            output.temp1.Set(rotation);
            output.target->SetRotation(rotation * turn);
        }
    }
}

/// Puts the outputs of that camera back where they were before `Displace`.
template <class Output>
void Restore(std::vector<Output>& outputs, const Engine::Ref<Engine::Transform>& target)
{
    for (Output& output : outputs) {
        if (output.target != target) {
            continue;
        }
        const auto position = output.temp.template Find<Engine::Vector3>();
        if constexpr (kTurns<Output>) {
            const auto rotation = output.temp1.template Find<Engine::Quaternion>();
            if (!position || !rotation) {
                continue;
            }
            output.target->SetRotation(*rotation);
            output.temp1.Reset();
        } else if (!position) {
            continue;
        }
        output.target->SetPosition(*position);
        output.temp.Reset();
    }
}

} // namespace CameraRenderOffsets

} // namespace GOUtility

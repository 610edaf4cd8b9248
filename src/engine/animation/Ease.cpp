/*
 * Picks a curve from a table indexed by the enum's value, so the table must keep the order in
 * which Ease declares its members.
 */
#include "engine/animation/Ease.h"

#include "engine/animation/EaseShapes.h"

#include <array>

namespace Engine {

float Eased(Ease ease, float progress)
{
    using namespace EaseShapes;
    // clang-format off
    static constexpr std::array<Function, 17> kShapes = {
        Power<1>,
        Power<2>, Out<Power<2>>, InOut<Power<2>>,
        Power<3>, Out<Power<3>>, InOut<Power<3>>,
        Sine, Out<Sine>, SineInOut,
        Back, Out<Back>, InOut<DeepBack>,
        Elastic, Out<Elastic>,
        Out<BounceOut>, BounceOut,
    };
    // clang-format on
    if (progress <= 0 || progress >= 1) {
        // The ends bypass the curve, so its rounding cannot leave them slightly off.
        return progress <= 0 ? 0 : 1;
    }
    return kShapes.at(static_cast<size_t>(ease))(progress);
}

} // namespace Engine

#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <vector>

namespace OrvenKit::Gfx {

/// For an effect that spans two points: puts the nodes of its start and of its end where they are asked to be, and
/// shows one of up to three groups of nodes. Scripts and the effect's bindings call it; empty entries are skipped.
class VFXffectStretch final : public Behaviour {
    ENGINE_TYPE(VFXffectStretch, Behaviour);

public:
    /// World positions.
    void SetStartPos(Vector3 pos);
    void SetEndPos(Vector3 pos);
    /// Shows the group of that number and hides the others; any other number hides them all.
    void SetState(int32_t state);
    static void SetState(const std::vector<Ref<Transform>>& nodes, bool isShow);

    std::vector<Ref<Transform>> startTrsList;
    std::vector<Ref<Transform>> endTrsList;
    std::vector<Ref<Transform>> stateTrs_0;
    std::vector<Ref<Transform>> stateTrs_1;
    std::vector<Ref<Transform>> stateTrs_2;
};

} // namespace OrvenKit::Gfx

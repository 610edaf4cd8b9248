#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"
#include "sprites/sheets/SpriteComponents.h"

namespace SSR {

/// Lists all that sprites need in the world's late simulation and presentation.
void AddSpriteSystems(EntityWorld& world);

/// Steps the running animations.
class SpriteSheetAnimationSystem final : public EntitySystem {
public:
    /// Starts one of the entity's animations, with the hold `sample` or, for 0, its own. Returns its number of frames
    /// less one; 0, and changes nothing, when the entity lacks it.
    int32_t PlayAnimation(Entity entity, AnimationType anmi, SpriteSheetAnimation::RepetitionType repetition,
                          int32_t sample = 0);

private:
    void OnUpdate() override;
};

/// Puts sprites where their bodies are shown.
class SpriteSheetPositionSystem final : public EntitySystem {
    void OnUpdate() override;
};

/// Copies what the renderer reads of each bound sprite into the sprite's slot: its place, colour, size and frame, each
/// only from the tables in which it may have changed. One pass reads each sprite's hook once for all four.
class SpriteSlotCopySystem final : public EntitySystem {
    void OnUpdate() override;

    struct Slots {
        MatrixBuffer* matrices = nullptr;
        SpriteColorBuffer* colors = nullptr;
        SpriteScaleBuffer* scales = nullptr;
        SpriteIndexBuffer* frames = nullptr;
    };

    /// By container id.
    std::vector<Slots> m_containers;
};

} // namespace SSR

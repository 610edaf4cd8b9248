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

/// Copies one component of each bound sprite, where it may have changed, into the sprite's slot.
template <class Source, class Buffer>
class BufferCopySystem final : public EntitySystem {
    void OnUpdate() override;

    /// By container id.
    std::vector<Buffer*> m_buffers;
};

using ColorBufferSystem = BufferCopySystem<SpriteSheetColor, SpriteColorBuffer>;
using MatrixBufferSystem = BufferCopySystem<SpriteMatrix, MatrixBuffer>;
using SpriteSheetScaleSystem = BufferCopySystem<SpriteSheetScale, SpriteScaleBuffer>;
using UVBufferSystem = BufferCopySystem<SpriteIndex, SpriteIndexBuffer>;

} // namespace SSR

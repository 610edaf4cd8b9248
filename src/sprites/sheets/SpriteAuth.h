#pragma once

#include "engine/entities/EntityConversion.h"
#include "sprites/sheets/SpriteSheetCache.h"

namespace SSR {

struct AnimationData {
    ENGINE_STRUCT(AnimationData);

    /// It has frames, and none is missing.
    bool IsValid() const;

    AnimationType state = AnimationType::Idle;
    int32_t samples = 10;
    bool loop = true;
    std::vector<Ref<Sprite>> sprites;
};

/// Makes a template's entity an unbound sprite, whose sheet is the frames of its valid animations. The first animation
/// is the default one; unless that is valid, nothing is converted.
class SpriteAuth final : public EntityAuthoring {
    ENGINE_TYPE(SpriteAuth, EntityAuthoring);

public:
    static constexpr int32_t spritePixelsPerUnit = 100;

    bool CheckHasAnimation() const { return !m_animations.empty() && m_animations.front().IsValid(); }

    /// The width of the first frame in units, or 1.
    float GetSpriteScale() const;

    void Convert(Entity entity, EntityConversion& conversion) override;

    std::vector<AnimationData> m_animations;
    int32_t sortingOrder = 0;

private:
    std::string SheetName(float scale, SheetFrames frames) const;
};

} // namespace SSR

/*
 * Converts authored sprite animations into the components of a sprite entity. Convert joins the
 * frames of the valid animations into one list, records each animation's range in a table on the
 * entity, and passes the list, a sheet name and a function for the starting values to
 * SpriteSheetManager. The first animation decides the sprite scale, the starting state and the
 * stem of the sheet's name.
 */
#include "sprites/sheets/SpriteAuth.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <fmt/format.h>

namespace SSR {

ENGINE_REGISTER(AnimationData)
{
    type.Field("state", &AnimationData::state);
    type.Field("samples", &AnimationData::samples);
    type.Field("loop", &AnimationData::loop);
    type.Field("sprites", &AnimationData::sprites);
}

ENGINE_REGISTER(SpriteAuth)
{
    type.Field("m_animations", &SpriteAuth::m_animations);
    type.Field("sortingOrder", &SpriteAuth::sortingOrder);
}

namespace {

void SetInitialValues(EntityWorld& world, Entity entity, float scale, const AnimationData& first)
{
    using Repetition = SpriteSheetAnimation::RepetitionType;
    constexpr float kNoShadow = -1;
    world.Set(entity, Rook::Fix2D::Position2D());
    world.Set(entity, Scale2D{scale});
    world.Set(entity, SpriteSheetScale{{scale, scale, 0, kNoShadow}});
    world.Set(entity, SpriteSheetColor{{1, 1, 1, 1}});
    world.Set(entity, SpriteMatrix{{0, 0, 0, 1}});
    // The end index names the last frame itself, so six sprites give 5.
    world.Set(entity, SpriteSheetAnimation{.samples = static_cast<int16_t>(first.samples),
                                           .endIndex = static_cast<int16_t>(first.sprites.size() - 1),
                                           .state = first.state,
                                           .repetition = first.loop ? Repetition::Loop : Repetition::Once,
                                           .play = true});
}

} // namespace

bool AnimationData::IsValid() const
{
    // none_of is true for an empty list, so emptiness needs its own test. One missing sprite rules
    // out the whole animation.
    return !sprites.empty() && std::ranges::none_of(sprites, [](Ref<Sprite> sprite) { return !sprite; });
}

float SpriteAuth::GetSpriteScale() const
{
    // The width of the first frame in units: 128 pixels at 100 per unit give 1.28. Without an
    // animation the factor is a neutral 1.
    return CheckHasAnimation() ? m_animations.front().sprites.front()->rect().width / spritePixelsPerUnit : 1;
}

void SpriteAuth::Convert(Entity entity, EntityConversion& conversion)
{
    if (!CheckHasAnimation()) {
        return;
    }
    const float authored = transform()->localScale().x * GetSpriteScale();
    // A NaN, as from a zero width over zero pixels per unit, would otherwise reach both the
    // entity's scale and the sheet's name.
    const float scale = std::isnan(authored) ? 1 : authored;

    EntityBuffer<SpriteFramBuffer> table;
    std::vector<Ref<Sprite>> frames;
    for (const AnimationData& animation : m_animations) {
        if (animation.IsValid()) {
            // Both ends are inclusive and count through the joined list, so the row must be added
            // before the frames are. Animations of 4 and 3 frames get 0 to 3 and 4 to 6; an
            // invalid one takes up no range.
            table.Add({.start = static_cast<int16_t>(frames.size()),
                       .end = static_cast<int16_t>(frames.size() + animation.sprites.size() - 1),
                       .state = animation.state,
                       .samples = static_cast<int16_t>(animation.samples)});
            frames.insert(frames.end(), animation.sprites.begin(), animation.sprites.end());
        }
    }
    conversion.world().Add(entity, std::move(table));
    // Holds references to locals, so it may run only while Convert does. It writes to the captured
    // entity and ignores the one passed in.
    const auto fill = [&](EntityWorld& world, Entity) { SetInitialValues(world, entity, scale, m_animations.front()); };
    SpriteSheetManager::Instantiate(entity, frames, fill, SheetName(scale, frames), sortingOrder, false);
}

// Templates in different folders may have one name. They share a sheet only when they have the same frames.
std::string SpriteAuth::SheetName(float scale, SheetFrames frames) const
{
    // The scale enters as a whole number of hundredths: 1.5 becomes 150.
    const std::string stem =
        fmt::format("{0}_{1}_{2}", name(), EnumName(m_animations.front().state), ToInt32(scale * 100));
    std::string sheet = stem;
    // Tries the stem, then stem#2, stem#3 and so on, until a name is unused or its sheet holds the
    // same frames at the same sorting order. Equal frames at another sorting order therefore get a
    // sheet of their own.
    for (int32_t n = 2; SpriteSheetCache::Contains(sheet) && !SpriteSheetCache::Holds(sheet, frames, sortingOrder);
         ++n) {
        sheet = fmt::format("{}#{}", stem, n);
    }
    return sheet;
}

} // namespace SSR

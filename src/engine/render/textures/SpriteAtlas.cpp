/*
 * Registers the atlas's list and searches it in order by name, skipping null entries, so the first
 * of two equally named sprites is returned.
 */
#include "engine/render/textures/SpriteAtlas.h"

#include "engine/core/types/Register.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(SpriteAtlas)
{
    type.Field("sprites", &SpriteAtlas::m_sprites);
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(m_sprites, [&](Ref<Sprite> sprite) { return sprite && sprite->name() == name; });
    return found != m_sprites.end() ? *found : nullptr;
}

} // namespace Engine

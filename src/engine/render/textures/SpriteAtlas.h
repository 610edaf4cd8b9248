#pragma once

#include "engine/render/textures/Sprite.h"

#include <span>
#include <string_view>
#include <vector>

namespace Engine {

/// Sprites that are found by name. They usually share one texture, and are then drawn in one call.
class SpriteAtlas final : public Object {
    ENGINE_TYPE(SpriteAtlas, Object);

public:
    SpriteAtlas() = default;
    explicit SpriteAtlas(std::vector<Ref<Sprite>> sprites) : m_sprites(std::move(sprites)) {}

    std::span<const Ref<Sprite>> sprites() const { return m_sprites; }

    /// The atlas's own sprite, not a copy; null when there is none of that name.
    Ref<Sprite> GetSprite(std::string_view name) const;

private:
    std::vector<Ref<Sprite>> m_sprites;
};

} // namespace Engine
